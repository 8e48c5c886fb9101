// A level-2 scene on the headless driver, started directly (without the shell before it), with
// the level's progress as in a fresh process unless the test sets it.
#pragma once

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "app/Globals.h"
#include "eng/engine.h"
#include "eng/headless.h"
#include "playscene_fixture.h"
#include "shell/Setting_Playarea.h"

namespace fish_test {

class FishScene : public ::testing::Test {
 protected:
  // The level's progress as a test wants it before its scene is built.
  struct Progress {
    int fish = 0;
    int treated[7] = {};
    bool aquarium_cleaned = false;
  };

  void Start(eng::Scene* (*factory)(), const Progress& progress) {
    Fish_No_In_Treatment = progress.fish;
    std::fill(std::begin(Fish_No_Treatment_Complete), std::end(Fish_No_Treatment_Complete), false);
    for (int k : progress.treated) {
      if (k != 0) Fish_No_Treatment_Complete[k] = true;
    }
    IS_Fish_Aquariam_Compete = progress.aquarium_cleaned;
    IS_KeyBack_Enabled = false;
    scale_view = 1.0f;
    Is_Effect_Sound_Playing = false;
    Effect_sound = 0;
    own_.reset();
    own_ = std::make_unique<eng::Headless>(
        eng::Headless::Options{}, [] { return std::make_unique<playscene_test::BareApp>(); });
    h = own_.get();
    h->launch();
    eng::Runtime::instance()->startWith(factory());
    h->frames(1);
  }
  void Start(eng::Scene* (*factory)()) { Start(factory, Progress{}); }

  void TearDown() override {
    if (h != nullptr) {
      EXPECT_THAT(eng::PictureCatalogue::instance().undeclaredAsked(), ::testing::IsEmpty())
          << "pictures missing from assets/manifest.txt";
    }
    own_.reset();
  }

  // The running scene's layer, when it is a T.
  template <class T>
  T* Layer() const {
    eng::Scene* s = h->scene();
    if (s == nullptr) return nullptr;
    for (eng::Node* child : s->children()) {
      if (T* layer = dynamic_cast<T*>(child)) return layer;
    }
    return nullptr;
  }
  std::string Running() const { return h->runningScene(); }
  bool In_Transition() const { return eng::Runtime::instance()->inTransition(); }
  // Frames until `name` runs with no transition under way, at most `seconds`.
  bool Wait_For(const std::string& name, double seconds) {
    for (int i = 0; i <= seconds * 60; ++i) {
      if (Running() == name && !In_Transition()) return true;
      h->frames(1);
    }
    return false;
  }
  int Count_Class(const std::string& name) const {
    int count = 0;
    eng::walkTree(h->scene(), [&](eng::Node* n) { count += n->className() == name ? 1 : 0; });
    return count;
  }
  int Overlays() const { return Count_Class("PlayArea_Exit_Loading"); }
  std::size_t Effects(const std::string& file) const { return h->rec().countEffect(file); }
  std::size_t Taps() const { return Effects("Tap.mp3"); }
  std::size_t Bursts() const { return h->rec().bursts.size(); }
  // The screen names reported to the host, in order (the record keeps them quoted).
  std::vector<std::string> Screen_Names() const {
    std::vector<std::string> names;
    for (const auto& call : h->rec().hostCalls) {
      if (call.method != "SET_GAME_SCREEN_NAME" || call.args.empty()) continue;
      const std::string& quoted = call.args.front();
      names.push_back(quoted.size() >= 2 ? quoted.substr(1, quoted.size() - 2) : quoted);
    }
    return names;
  }
  eng::Point At(const eng::Node* n) const { return h->worldCentre(n); }
  void Tap(const eng::Node* n) {
    const eng::Point c = At(n);
    h->tap(c.x, c.y);
  }
  void Tap(eng::Point p) { h->tap(p.x, p.y); }
  // The two ways out of a play scene: the back key, or home on its opened settings panel.
  enum class Way { BackKey, Home };
  void Leave(Way way, const Setting_Playarea* panel) {
    if (way == Way::BackKey) {
      h->key(6);
      return;
    }
    Tap(panel->setting_button);
    h->seconds(1.0);  // every press locks the panel for 1 s
    Tap(panel->panel_items[1]);
  }
  std::size_t Ran(const std::string& name) const {
    const auto& scenes = h->rec().scenes;
    return static_cast<std::size_t>(std::count(scenes.begin(), scenes.end(), name));
  }

  eng::Headless* h = nullptr;

 private:
  std::unique_ptr<eng::Headless> own_;
};

}  // namespace fish_test

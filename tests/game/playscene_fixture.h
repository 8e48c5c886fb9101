// A play scene on the headless driver, run directly (without the shell screens before it).
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "app/Globals.h"
#include "eng/engine.h"
#include "eng/headless.h"
#include "scenes/home/BedRoom_View.h"
#include "shell/Setting_Playarea.h"
#include "support/Strokes.h"

namespace playscene_test {

// Takes the view and nothing else: the test runs the scene itself.
class BareApp : public eng::App {
 public:
  bool onLaunch() override {
    eng::Runtime* d = eng::Runtime::instance();
    if (d->surface() == nullptr) d->setSurface(eng::Surface::make("Vexmora"));
    d->surface()->setDesignSize(1024, 768, eng::Fit::Stretch);
    d->setStatsShown(false);
    return true;
  }
  void onBackground() override {}
  void onForeground() override {}
};

// Any play scene T, started on its own: Start() runs T::createScene() and one frame.
template <class T>
class SceneFixture : public ::testing::Test {
 protected:
  void Start(eng::Headless::Options options = {}) {
    scale_view = 1.0f;
    Is_Effect_Sound_Playing = false;
    Effect_sound = 0;
    own_ = std::make_unique<eng::Headless>(options, [] { return std::make_unique<BareApp>(); });
    h = own_.get();
    h->launch();
    eng::Runtime::instance()->startWith(T::createScene());
    h->frames(1);
  }
  void TearDown() override { own_.reset(); }

  // The scene's layer (null when its set-up failed).
  T* Layer() const {
    for (eng::Node* n : h->scene()->children()) {
      if (auto* layer = dynamic_cast<T*>(n)) return layer;
    }
    return nullptr;
  }
  // Nodes of the running scene whose class is `name`.
  int CountClass(const std::string& name) const {
    int count = 0;
    eng::walkTree(h->scene(), [&](eng::Node* n) { count += n->className() == name ? 1 : 0; });
    return count;
  }
  std::size_t LoopsPlaying() const { return testkit::loopsPlaying(h->rec()); }

  eng::Headless* h = nullptr;

 private:
  std::unique_ptr<eng::Headless> own_;
};

// The bedroom, the scene most skeleton tests run on.
class BedroomFixture : public SceneFixture<BedRoom_View> {
 protected:
  BedRoom_View* Room() const { return Layer(); }
};

}  // namespace playscene_test

// Drives the whole game headless, as a player would: launch, wait for screens, scroll the level
// map, tap rooms, go into a level and out again. Every test of the game builds on it.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "eng/engine.h"
#include "eng/headless.h"

namespace testkit {

class GameDriver {
 public:
  explicit GameDriver(eng::Headless::Options options = {});

  // Resets the shared game state and starts the app (the launch hook runs).
  void launch();

  eng::Headless& h() { return headless_; }
  eng::Record& rec() { return headless_.rec(); }
  void frames(int n) { headless_.frames(n); }
  void seconds(double s) { headless_.seconds(s); }
  void tap(eng::Point p) { headless_.tap(p.x, p.y); }
  void key(int code = 6) { headless_.key(code); }

  // Pictures asked for since the launch that assets/manifest.txt does not declare. Headless,
  // every picture stands in by its declared size, so a name left out gets a 64 x 64 box and the
  // hit tests on it go wrong: tests expect none.
  std::vector<std::string> undeclaredPictures() const;

  // Class name of the running screen's layer ("" while none runs).
  std::string screen() const { return headless_.runningScene(); }
  // The running scene's first layer, when it is a T.
  template <class T>
  T* layer() const {
    eng::Scene* s = headless_.scene();
    if (s == nullptr) return nullptr;
    for (eng::Node* child : s->children()) {
      if (T* l = dynamic_cast<T*>(child)) return l;
    }
    return nullptr;
  }
  // Frames until `name` runs with no transition under way, at most `max_seconds`.
  bool waitFor(const std::string& name, double max_seconds);
  // Frames until a screen other than `name` runs with no transition, at most `max_seconds`.
  bool waitForOtherThan(const std::string& name, double max_seconds);
  // Frames until `done` holds, at most `max_seconds`.
  bool waitUntil(const std::function<bool()>& done, double max_seconds);

  // From launch: the title screen with its input live.
  bool toTitle();
  // From launch or the title screen: the level map with its glide to the bottom done and its
  // keys live.
  bool toLevelMap();
  // On the level map: drags the scroll view until room `level` stands well inside the window.
  void showRoom(int level);
  // Scene point of room `level`'s centre as it stands now.
  eng::Point roomPoint(int level) const;
  // On the level map: brings the room into view and taps it.
  void tapRoom(int level);
  // From anywhere before the map: taps locked room `level` (12 to 14), which asks the host for
  // a rewarded video, and answers as the host does once the video has been watched. True when
  // the room's lock is gone.
  bool unlockRoom(int level);
  // From anywhere before the map: taps room `level` and waits for the level's first scene.
  // Returns its class name, or "" when the level did not start.
  std::string enterLevel(int level);
  // In a play scene whose keys are live: the back key, then the level map once the leaving
  // overlay's bar has ended.
  bool leaveLevelByBackKey();

 private:
  eng::Headless headless_;
};

}  // namespace testkit

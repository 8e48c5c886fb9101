// A minimal app for engine tests: one scene, one layer, built by a test-supplied function.
#pragma once

#include <functional>
#include <memory>

#include "eng/engine.h"
#include "eng/headless.h"

namespace enginetest {

class BuildApp : public eng::App {
 public:
  explicit BuildApp(std::function<void(eng::Pane*)> build) : build_(std::move(build)) {}
  bool onLaunch() override {
    eng::Scene* scene = eng::Scene::make();
    eng::Pane* layer = eng::Pane::make();
    scene->attach(layer);
    if (build_) build_(layer);
    eng::Runtime::instance()->startWith(scene);
    return true;
  }
  void onBackground() override { eng::Runtime::instance()->pauseFrames(); }
  void onForeground() override { eng::Runtime::instance()->resumeFrames(); }

 private:
  std::function<void(eng::Pane*)> build_;
};

inline eng::Headless::AppFactory buildApp(std::function<void(eng::Pane*)> build) {
  return [build] { return std::make_unique<BuildApp>(build); };
}

// Counts the touches that reach the layer itself (what menus and buttons let through).
inline void countLayerTouches(eng::Pane* layer, int* began) {
  auto l = eng::FingerListener::make();
  l->onDown = [began](eng::Finger*, eng::InputEvent*) {
    ++*began;
    return true;
  };
  eng::Runtime::instance()->input()->listen(std::move(l), layer);
}

}  // namespace enginetest

// A minimal app for engine tests: one scene, one layer, built by a test-supplied function.
#pragma once

#include <functional>
#include <memory>

#include "eng/engine.h"
#include "eng/headless.h"

namespace enginetest {

class BuildApp : public eng::Application {
 public:
  explicit BuildApp(std::function<void(eng::Layer*)> build) : build_(std::move(build)) {}
  bool applicationDidFinishLaunching() override {
    eng::Scene* scene = eng::Scene::create();
    eng::Layer* layer = eng::Layer::create();
    scene->addChild(layer);
    if (build_) build_(layer);
    eng::Director::getInstance()->runWithScene(scene);
    return true;
  }
  void applicationDidEnterBackground() override { eng::Director::getInstance()->stopAnimation(); }
  void applicationWillEnterForeground() override { eng::Director::getInstance()->startAnimation(); }

 private:
  std::function<void(eng::Layer*)> build_;
};

inline eng::Headless::AppFactory buildApp(std::function<void(eng::Layer*)> build) {
  return [build] { return std::make_unique<BuildApp>(build); };
}

// Counts the touches that reach the layer itself (what menus and buttons let through).
inline void countLayerTouches(eng::Layer* layer, int* began) {
  auto l = eng::EventListenerTouchOneByOne::create();
  l->onTouchBegan = [began](eng::Touch*, eng::Event*) {
    ++*began;
    return true;
  };
  eng::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(
      std::move(l), layer);
}

}  // namespace enginetest

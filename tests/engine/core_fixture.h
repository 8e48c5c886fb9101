// A fresh director with one running scene holding one layer, stepped frame by frame.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "eng/director.h"
#include "eng/scene.h"
#include "eng/services.h"
#include "eng/sprite.h"

namespace coretest {

struct LogRecorder : eng::Observer {
  std::vector<std::string> lines;
  void onLog(const std::string& t) override { lines.push_back(t); }
  bool has(const std::string& part) const {
    for (auto& l : lines)
      if (l.find(part) != std::string::npos) return true;
    return false;
  }
};

// A layer that writes its hooks into a shared trace.
class TraceLayer : public eng::Layer {
 public:
  explicit TraceLayer(std::vector<std::string>* trace = nullptr, std::string name = "L")
      : trace_(trace), name_(std::move(name)) {}
  std::string className() const override { return name_; }
  void onEnter() override {
    note("enter");
    Layer::onEnter();
  }
  void onExit() override {
    note("exit");
    Layer::onExit();
  }
  void note(const std::string& what) {
    if (trace_ != nullptr) trace_->push_back(name_ + ":" + what);
  }

 private:
  std::vector<std::string>* trace_;
  std::string name_;
};

// A timer key of its own for a lambda timer on a node.
inline eng::TimerKey keyOf(const void* owner) {
  eng::TimerKey k;
  k.owner = owner;
  return k;
}

inline eng::Scene* sceneWith(eng::Layer* layer) {
  eng::Scene* s = eng::Scene::create();
  s->addChild(layer);
  return s;
}

class CoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    eng::Director::resetForTests();
    eng::PictureCatalogue::instance().reset();
    eng::addObserver(&logs);
    layer = eng::autorelease(new TraceLayer(&trace, "First"));
    layer->init();
    dir()->runWithScene(sceneWith(layer));
  }
  void TearDown() override {
    eng::Director::resetForTests();
    eng::removeObserver(&logs);
  }
  static eng::Director* dir() { return eng::Director::getInstance(); }
  static void frames(int n) {
    for (int i = 0; i < n; ++i) dir()->step();
  }
  static std::uint64_t frame() { return dir()->getFrameCount(); }

  LogRecorder logs;
  std::vector<std::string> trace;
  TraceLayer* layer = nullptr;
};

}  // namespace coretest

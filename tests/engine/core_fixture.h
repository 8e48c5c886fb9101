// A fresh runtime with one running scene holding one layer, stepped frame by frame.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "eng/runtime.h"
#include "eng/scene.h"
#include "eng/services.h"
#include "eng/sprite.h"
#include "support/LogLines.h"

namespace coretest {

// A layer that writes its hooks into a shared trace.
class TraceLayer : public eng::Pane {
 public:
  explicit TraceLayer(std::vector<std::string>* trace = nullptr, std::string name = "L")
      : trace_(trace), name_(std::move(name)) {}
  std::string className() const override { return name_; }
  void onArrive() override {
    note("enter");
    Pane::onArrive();
  }
  void onLeave() override {
    note("exit");
    Pane::onLeave();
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

inline eng::Scene* sceneWith(eng::Pane* layer) {
  eng::Scene* s = eng::Scene::make();
  s->attach(layer);
  return s;
}

class CoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    eng::Runtime::resetForTests();
    eng::PictureCatalogue::instance().reset();
    layer = eng::intoPool(new TraceLayer(&trace, "First"));
    layer->setUp();
    dir()->startWith(sceneWith(layer));
  }
  void TearDown() override { eng::Runtime::resetForTests(); }
  static eng::Runtime* dir() { return eng::Runtime::instance(); }
  static void frames(int n) {
    for (int i = 0; i < n; ++i) dir()->step();
  }
  static std::uint64_t frame() { return dir()->frameCount(); }

  testkit::LogLines logs;
  std::vector<std::string> trace;
  TraceLayer* layer = nullptr;
};

}  // namespace coretest

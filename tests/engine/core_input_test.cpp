// Touch and key dispatch: claims and swallowing, scene-graph priority, visibility, the global
// switch, cancels, and removal while dispatching.
#include <atomic>
#include <cmath>
#include <thread>

#include "core_fixture.h"

using namespace eng;
using coretest::CoreTest;
using Phase = InputRouter::FingerPhase;

namespace {

struct Spy {
  std::string name;
  std::vector<std::string>* log;
  bool claim = true;
};

FingerListener* listen(Node* node, Spy spy, bool swallow) {
  auto l = FingerListener::make();
  l->setConsuming(swallow);
  l->onDown = [spy](Finger*, InputEvent*) {
    spy.log->push_back(spy.name + ":began");
    return spy.claim;
  };
  l->onMove = [spy](Finger*, InputEvent*) { spy.log->push_back(spy.name + ":moved"); };
  l->onUp = [spy](Finger*, InputEvent*) { spy.log->push_back(spy.name + ":ended"); };
  l->onCancel = [spy](Finger*, InputEvent*) { spy.log->push_back(spy.name + ":cancelled"); };
  return static_cast<FingerListener*>(Runtime::instance()->input()->listen(std::move(l), node));
}

Node* child(Node* parent, int z = 0) {
  Node* n = Node::make();
  parent->attach(n, z);
  return n;
}

class InputTest : public CoreTest {
 protected:
  void touch(Phase p, float x = 100, float y = 100) {
    dir()->queueTouch(p, 1, {x, 768 - y});
    frames(1);
  }
  void tap() {
    touch(Phase::Began);
    touch(Phase::Moved, 110, 100);
    touch(Phase::Ended, 110, 100);
  }
  std::vector<std::string> seen;
};

}  // namespace

TEST_F(InputTest, SwallowingClaimStopsLowerListenersAndNonSwallowingLetsThemClaim) {
  Node* back = child(layer, 0);
  Node* front = child(layer, 0);  // later arrival: above
  Node* top = child(layer, 3);
  listen(back, {"back", &seen}, false);
  listen(front, {"front", &seen, true}, false);  // claims, lets others claim
  listen(top, {"top", &seen, false}, true);      // swallows only what it claims
  listen(layer, {"layer", &seen}, false);        // parent: below its z >= 0 children
  tap();
  EXPECT_EQ(seen, (std::vector<std::string>{"top:began", "front:began", "back:began", "layer:began",
                                            "front:moved", "back:moved", "layer:moved",
                                            "front:ended", "back:ended", "layer:ended"}));

  seen.clear();
  listen(front, {"front-swallow", &seen}, true);
  tap();
  EXPECT_EQ(seen[1], "front:began");
  EXPECT_EQ(seen[2], "front-swallow:began");
  EXPECT_EQ(std::count(seen.begin(), seen.end(), "back:began"), 0);
}

TEST_F(InputTest, HiddenAncestorsDisabledSwitchAndTransitionsKeepTouchesAway) {
  Node* box = child(layer);
  Node* inner = child(box);
  listen(inner, {"inner", &seen}, true);
  box->setShown(false);
  tap();
  EXPECT_TRUE(seen.empty());

  box->setShown(true);
  dir()->input()->setEnabled(false);
  touch(Phase::Began);
  dir()->input()->setEnabled(true);
  touch(Phase::Ended);  // no began was delivered, so the end has nothing to end
  EXPECT_TRUE(seen.empty());

  // A touch in progress when a transition starts is cancelled; none get through during it.
  touch(Phase::Began);
  layer->animate(callBack([] {
    auto* next = intoPool(new coretest::TraceLayer(nullptr, "Next"));
    next->setUp();
    Runtime::instance()->switchTo(coretest::sceneWith(next), Transition::fade(0.3f));
  }));
  frames(1);
  EXPECT_EQ(seen, (std::vector<std::string>{"inner:began", "inner:cancelled"}));
  seen.clear();
  Node* fresh = child(dir()->currentScene()->children().front());
  listen(fresh, {"fresh", &seen}, true);
  for (int i = 0; i < 6; ++i) tap();  // 18 frames: the whole fade
  EXPECT_TRUE(seen.empty());
  EXPECT_FALSE(dir()->inTransition());
  tap();
  EXPECT_EQ(seen.front(), "fresh:began");
}

TEST_F(InputTest, PausingCancelsClaimedTouchesAndDropsWhatArrivesMeanwhile) {
  listen(layer, {"layer", &seen}, true);
  touch(Phase::Began);
  dir()->pauseFrames();
  EXPECT_EQ(seen.back(), "layer:cancelled");
  dir()->queueTouch(Phase::Ended, 1, {1, 1});
  frames(5);  // stopped: nothing steps
  EXPECT_EQ(frame(), 1u);
  dir()->resumeFrames();
  frames(1);
  EXPECT_EQ(seen, (std::vector<std::string>{"layer:began", "layer:cancelled"}));
}

TEST_F(InputTest, NodesRemovedDuringDispatchAreSkippedAndFreedSafely) {
  Node* a = child(layer, 2);
  Node* b = child(layer, 1);
  auto l = FingerListener::make();
  l->onDown = [&, a, b](Finger*, InputEvent*) {
    seen.push_back("a:began");
    b->detach();  // the next listener in line goes away
    a->detach();  // and so does this one, while its handler runs
    return true;
  };
  dir()->input()->listen(std::move(l), a);
  listen(b, {"b", &seen}, false);
  tap();
  frames(2);
  EXPECT_EQ(seen, (std::vector<std::string>{"a:began"}));
  EXPECT_EQ(layer->childCount(), 0u);
}

TEST_F(InputTest, KeysReachEveryActiveListenerAndTheLayerSwitchGatesItsHook) {
  struct KeyLayer : coretest::TraceLayer {
    using TraceLayer::TraceLayer;
    void onKeyUp(Key c, InputEvent*) override {
      note("released " + std::to_string(static_cast<int>(c)));
    }
  };
  auto* keys = intoPool(new KeyLayer(&seen, "K"));
  keys->setUp();
  layer->attach(keys);
  seen.clear();
  int other = 0;
  auto l = KeyListener::make();
  l->onKeyUp = [&](Key, InputEvent*) { ++other; };
  dir()->input()->listen(std::move(l), layer);
  dir()->queueKey(Key::Back, false);
  frames(1);
  EXPECT_TRUE(seen.empty());
  keys->listenForBackKey(true);
  keys->listenForKeys(true);
  keys->listenForBackKey(false);  // either switch keeps it on
  dir()->queueKey(Key::Back, true);
  dir()->queueKey(Key::Back, false);
  frames(1);
  EXPECT_EQ(seen, (std::vector<std::string>{"K:released 6"}));
  EXPECT_EQ(other, 2);
  keys->listenForKeys(false);
  dir()->queueKey(Key::Back, false);
  frames(1);
  EXPECT_EQ(seen.size(), 1u);
}

// What a platform may send: points that are not finite (they would poison every offset they
// reach), a flood of moves from several threads, and touches while the app is stopped. A frame
// stays bounded, the queue too, and the last move of a long run still arrives where it ended.
TEST_F(InputTest, FloodsAndPointsThatAreNotFiniteAreBoundedAtTheQueue) {
  std::vector<Point> moves;
  int began = 0, ended = 0;
  auto l = FingerListener::make();
  l->onDown = [&](Finger*, InputEvent*) { return ++began > 0; };
  l->onMove = [&](Finger* f, InputEvent*) { moves.push_back(f->point()); };
  l->onUp = [&](Finger*, InputEvent*) { ++ended; };
  dir()->input()->listen(std::move(l), layer);
  const float nan = std::nanf(""), inf = HUGE_VALF;

  for (Point bad : {Point(nan, 10), Point(10, inf), Point(-inf, nan), Point(3e38f, 0)}) {
    dir()->queueTouch(Phase::Began, 1, bad);
    dir()->queueTouch(Phase::Moved, 1, bad);
  }
  frames(1);
  EXPECT_EQ(began, 0);
  touch(Phase::Began);
  dir()->queueTouch(Phase::Moved, 1, {nan, nan});
  frames(1);
  EXPECT_TRUE(moves.empty());

  // One finger's moves: after the first few, each takes the place of the one before.
  for (int i = 1; i <= 5000; ++i) dir()->queueTouch(Phase::Moved, 1, {float(i), 768 - 200.0f});
  EXPECT_EQ(dir()->queuedInputCount(), Runtime::kCoalesceFrom);
  frames(1);
  ASSERT_EQ(moves.size(), Runtime::kCoalesceFrom);
  EXPECT_EQ(moves.back(), Point(5000, 200));
  touch(Phase::Ended);
  EXPECT_EQ(ended, 1);

  // Keys and other fingers cannot be merged: the queue stops at its bound and says so once.
  for (int i = 0; i < 1000; ++i) dir()->queueKey(Key::Back, i % 2 == 0);
  EXPECT_EQ(dir()->queuedInputCount(), Runtime::kMaxQueued);
  logs.clear();
  frames(2);
  EXPECT_EQ(logs.mentioning("744 events dropped"), 1u);
  EXPECT_EQ(logs.size(), 1u);

  // Eight threads flooding while frames run.
  std::atomic<bool> stop{false};
  std::vector<std::thread> senders;
  for (int t = 0; t < 8; ++t) {
    senders.emplace_back([&, t] {
      for (int i = 0; i < 20000 && !stop; ++i)
        dir()->queueTouch(i % 50 == 0 ? Phase::Began : Phase::Moved, t % 2, {float(i % 1024), 9});
    });
  }
  for (int f = 0; f < 50; ++f) {
    EXPECT_LE(dir()->queuedInputCount(), Runtime::kMaxQueued);
    frames(1);
  }
  stop = true;
  for (std::thread& s : senders) s.join();

  // Stopped: nothing is queued, so nothing piles up for the way back.
  dir()->pauseFrames();
  for (int i = 0; i < 100; ++i) dir()->queueTouch(Phase::Began, 7, {1, 1});
  EXPECT_EQ(dir()->queuedInputCount(), 0u);
  dir()->resumeFrames();
}

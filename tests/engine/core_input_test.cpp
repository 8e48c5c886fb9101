// Touch and key dispatch: claims and swallowing, scene-graph priority, visibility, the global
// switch, cancels, and removal while dispatching.
#include "core_fixture.h"

using namespace eng;
using coretest::CoreTest;
using Phase = EventDispatcher::TouchPhase;

namespace {

struct Spy {
  std::string name;
  std::vector<std::string>* log;
  bool claim = true;
};

EventListenerTouchOneByOne* listen(Node* node, Spy spy, bool swallow) {
  auto l = EventListenerTouchOneByOne::create();
  l->setSwallowTouches(swallow);
  l->onTouchBegan = [spy](Touch*, Event*) {
    spy.log->push_back(spy.name + ":began");
    return spy.claim;
  };
  l->onTouchMoved = [spy](Touch*, Event*) { spy.log->push_back(spy.name + ":moved"); };
  l->onTouchEnded = [spy](Touch*, Event*) { spy.log->push_back(spy.name + ":ended"); };
  l->onTouchCancelled = [spy](Touch*, Event*) { spy.log->push_back(spy.name + ":cancelled"); };
  return static_cast<EventListenerTouchOneByOne*>(
      Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(
          std::move(l), node));
}

Node* child(Node* parent, int z = 0) {
  Node* n = Node::create();
  parent->addChild(n, z);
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
  box->setVisible(false);
  tap();
  EXPECT_TRUE(seen.empty());

  box->setVisible(true);
  dir()->getEventDispatcher()->setEnabled(false);
  touch(Phase::Began);
  dir()->getEventDispatcher()->setEnabled(true);
  touch(Phase::Ended);  // no began was delivered, so the end has nothing to end
  EXPECT_TRUE(seen.empty());

  // A touch in progress when a transition starts is cancelled; none get through during it.
  touch(Phase::Began);
  layer->runAction(CallFunc([] {
    auto* next = autorelease(new coretest::TraceLayer(nullptr, "Next"));
    next->init();
    Director::getInstance()->replaceScene(coretest::sceneWith(next), Transition::fade(0.3f));
  }));
  frames(1);
  EXPECT_EQ(seen, (std::vector<std::string>{"inner:began", "inner:cancelled"}));
  seen.clear();
  Node* fresh = child(dir()->getRunningScene()->getChildren().front());
  listen(fresh, {"fresh", &seen}, true);
  for (int i = 0; i < 6; ++i) tap();  // 18 frames: the whole fade
  EXPECT_TRUE(seen.empty());
  EXPECT_FALSE(dir()->isInTransition());
  tap();
  EXPECT_EQ(seen.front(), "fresh:began");
}

TEST_F(InputTest, PausingCancelsClaimedTouchesAndDropsWhatArrivesMeanwhile) {
  listen(layer, {"layer", &seen}, true);
  touch(Phase::Began);
  dir()->stopAnimation();
  EXPECT_EQ(seen.back(), "layer:cancelled");
  dir()->queueTouch(Phase::Ended, 1, {1, 1});
  frames(5);  // stopped: nothing steps
  EXPECT_EQ(frame(), 1u);
  dir()->startAnimation();
  frames(1);
  EXPECT_EQ(seen, (std::vector<std::string>{"layer:began", "layer:cancelled"}));
}

TEST_F(InputTest, NodesRemovedDuringDispatchAreSkippedAndFreedSafely) {
  Node* a = child(layer, 2);
  Node* b = child(layer, 1);
  auto l = EventListenerTouchOneByOne::create();
  l->onTouchBegan = [&, a, b](Touch*, Event*) {
    seen.push_back("a:began");
    b->removeFromParent();  // the next listener in line goes away
    a->removeFromParent();  // and so does this one, while its handler runs
    return true;
  };
  dir()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(std::move(l), a);
  listen(b, {"b", &seen}, false);
  tap();
  frames(2);
  EXPECT_EQ(seen, (std::vector<std::string>{"a:began"}));
  EXPECT_EQ(layer->getChildrenCount(), 0u);
}

TEST_F(InputTest, KeysReachEveryActiveListenerAndTheLayerSwitchGatesItsHook) {
  struct KeyLayer : coretest::TraceLayer {
    using TraceLayer::TraceLayer;
    void onKeyReleased(KeyCode c, Event*) override {
      note("released " + std::to_string(static_cast<int>(c)));
    }
  };
  auto* keys = autorelease(new KeyLayer(&seen, "K"));
  keys->init();
  layer->addChild(keys);
  seen.clear();
  int other = 0;
  auto l = EventListenerKeyboard::create();
  l->onKeyReleased = [&](KeyCode, Event*) { ++other; };
  dir()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(std::move(l), layer);
  dir()->queueKey(KeyCode::KEY_BACK, false);
  frames(1);
  EXPECT_TRUE(seen.empty());
  keys->setKeypadEnabled(true);
  keys->setKeyboardEnabled(true);
  keys->setKeypadEnabled(false);  // either switch keeps it on
  dir()->queueKey(KeyCode::KEY_BACK, true);
  dir()->queueKey(KeyCode::KEY_BACK, false);
  frames(1);
  EXPECT_EQ(seen, (std::vector<std::string>{"K:released 6"}));
  EXPECT_EQ(other, 2);
  keys->setKeyboardEnabled(false);
  dir()->queueKey(KeyCode::KEY_BACK, false);
  frames(1);
  EXPECT_EQ(seen.size(), 1u);
}

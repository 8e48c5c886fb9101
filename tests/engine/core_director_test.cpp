// Scene changes: first request wins, leaving scenes, transitions and their hook order, and
// freeing a scene with work still pending.
#include "core_fixture.h"

using namespace eng;
using coretest::CoreTest;
using coretest::TraceLayer;

namespace {

class DirectorTest : public CoreTest {
 protected:
  TraceLayer* makeLayer(const std::string& name) {
    auto* l = autorelease(new TraceLayer(&trace, name));
    l->init();
    return l;
  }
  // Asks for a change from inside the given layer's own code (an action call-back).
  void askFrom(Node* from, Scene* to, Transition t = Transition::none()) {
    from->runAction(CallFunc([to, t] { Director::getInstance()->replaceScene(to, t); }));
  }
};

}  // namespace

TEST_F(DirectorTest, FirstRequestInAFrameWinsAndLaterOnesAreDroppedWithALogLine) {
  TraceLayer* second = makeLayer("Second");
  askFrom(layer, coretest::sceneWith(second));
  askFrom(layer, coretest::sceneWith(makeLayer("Third")));
  EXPECT_FALSE(dir()->isLeaving(layer));
  frames(1);
  EXPECT_EQ(dir()->getRunningScene()->className(), "Second");
  EXPECT_TRUE(logs.has("replaceScene dropped"));
  EXPECT_EQ(trace, (std::vector<std::string>{"First:enter", "Second:enter", "First:exit"}));
  frames(1);  // the dropped scene, never run, went with the pool (ASan watches)
}

TEST_F(DirectorTest, TransitionRunsBothScenesAndTheOutgoingLeavesAtItsEnd) {
  int outgoingTicks = 0, incomingTicks = 0;
  layer->scheduleKeyed(
      coretest::keyOf(layer), [&](float) { ++outgoingTicks; }, 0, true, 0);
  TraceLayer* next = makeLayer("Next");
  next->scheduleKeyed(
      coretest::keyOf(next), [&](float) { ++incomingTicks; }, 0, true, 0);
  Scene* nextScene = coretest::sceneWith(next);
  askFrom(layer, nextScene, Transition::radialCW(1.0f));
  frames(1);  // frame 1: request taken at its end
  EXPECT_TRUE(dir()->isInTransition());
  EXPECT_TRUE(next->isRunning());
  EXPECT_TRUE(layer->isRunning());
  EXPECT_TRUE(dir()->isLeaving(layer));
  EXPECT_FALSE(dir()->isLeaving(next));
  EXPECT_EQ(trace, (std::vector<std::string>{"First:enter", "Next:enter"}));

  // A request from the outgoing scene is dropped; one from the incoming waits for the end.
  askFrom(layer, coretest::sceneWith(makeLayer("Dropped")));
  TraceLayer* later = makeLayer("Later");
  askFrom(next, coretest::sceneWith(later), Transition::fade(0.3f));
  frames(59);  // frame 60: time is up at frame 61
  EXPECT_TRUE(dir()->isInTransition());
  EXPECT_EQ(trace.size(), 2u);
  frames(1);
  EXPECT_EQ(trace,
            (std::vector<std::string>{"First:enter", "Next:enter", "First:exit", "Later:enter"}));
  EXPECT_EQ(outgoingTicks, 61);  // it kept running to the end of the transition
  EXPECT_EQ(incomingTicks, 60);  // from the frame after it entered
  EXPECT_EQ(dir()->getOutgoingScene()->className(), "Next");
  frames(18);
  EXPECT_EQ(dir()->getRunningScene()->className(), "Later");
  EXPECT_FALSE(dir()->isInTransition());
  EXPECT_TRUE(logs.has("replaceScene dropped"));
}

TEST_F(DirectorTest, FreeingASceneStopsEveryChainThatWouldReachIt) {
  static int hits = 0;
  hits = 0;
  struct Victim : TraceLayer {
    using TraceLayer::TraceLayer;
    void poke(float) { ++hits; }
  };
  auto* v = autorelease(new Victim(&trace, "Victim"));
  v->init();
  Scene* victimScene = coretest::sceneWith(v);
  askFrom(layer, victimScene);
  frames(1);
  Node* spot = Node::create();
  v->addChild(spot);
  spot->runAction(Seq(DelayTime(0.5f), CallFunc([v] { v->poke(0); })));
  v->schedule(&Victim::poke, 0.1f);
  auto l = EventListenerTouchOneByOne::create();
  l->onTouchBegan = [v](Touch*, Event*) {
    v->poke(0);
    return true;
  };
  dir()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(std::move(l), spot);
  dir()->queueTouch(EventDispatcher::TouchPhase::Began, 1, {5, 5});
  askFrom(v, coretest::sceneWith(makeLayer("After")));
  frames(1);  // the touch goes in, then the scene leaves at the end of this frame
  EXPECT_EQ(hits, 1);
  frames(120);  // ASan: nothing may reach the freed scene
  EXPECT_EQ(dir()->getScheduler()->size(), 0u);
  EXPECT_EQ(dir()->getActionManager()->countForTarget(spot), 0u);
  EXPECT_EQ(dir()->getEventDispatcher()->listenerCount(), 0u);
}

TEST_F(DirectorTest, ResetStartsAFreshEngineAtFrameZero) {
  layer->runAction(RepeatForever(RotateBy(1.0f, 90.0f)));
  layer->scheduleKeyed(
      coretest::keyOf(layer), [](float) {}, 0, true, 0);
  frames(10);
  Director::resetForTests();
  EXPECT_EQ(dir()->getFrameCount(), 0u);
  EXPECT_EQ(dir()->getRunningScene(), nullptr);
  EXPECT_EQ(dir()->getScheduler()->size(), 0u);
  frames(3);
}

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
    auto* l = intoPool(new TraceLayer(&trace, name));
    l->setUp();
    return l;
  }
  // Asks for a change from inside the given layer's own code (an action call-back).
  void askFrom(Node* from, Scene* to, Transition t = Transition::none()) {
    from->animate(callBack([to, t] { Runtime::instance()->switchTo(to, t); }));
  }
};

}  // namespace

TEST_F(DirectorTest, FirstRequestInAFrameWinsAndLaterOnesAreDroppedWithALogLine) {
  TraceLayer* second = makeLayer("Second");
  askFrom(layer, coretest::sceneWith(second));
  askFrom(layer, coretest::sceneWith(makeLayer("Third")));
  EXPECT_FALSE(dir()->isLeaving(layer));
  frames(1);
  EXPECT_EQ(dir()->currentScene()->className(), "Second");
  EXPECT_TRUE(logs.has("switchTo dropped"));
  EXPECT_EQ(trace, (std::vector<std::string>{"First:enter", "Second:enter", "First:exit"}));
  frames(1);  // the dropped scene, never run, went with the pool (ASan watches)
}

TEST_F(DirectorTest, TransitionRunsBothScenesAndTheOutgoingLeavesAtItsEnd) {
  int outgoingTicks = 0, incomingTicks = 0;
  layer->addTimer(
      coretest::keyOf(layer), [&](float) { ++outgoingTicks; }, 0, true, 0);
  TraceLayer* next = makeLayer("Next");
  next->addTimer(
      coretest::keyOf(next), [&](float) { ++incomingTicks; }, 0, true, 0);
  Scene* nextScene = coretest::sceneWith(next);
  askFrom(layer, nextScene, Transition::clockSweep(1.0f));
  frames(1);  // frame 1: request taken at its end
  EXPECT_TRUE(dir()->inTransition());
  EXPECT_TRUE(next->isLive());
  EXPECT_TRUE(layer->isLive());
  EXPECT_TRUE(dir()->isLeaving(layer));
  EXPECT_FALSE(dir()->isLeaving(next));
  EXPECT_EQ(trace, (std::vector<std::string>{"First:enter", "Next:enter"}));

  // A request from the outgoing scene is dropped; one from the incoming waits for the end.
  askFrom(layer, coretest::sceneWith(makeLayer("Dropped")));
  TraceLayer* later = makeLayer("Later");
  askFrom(next, coretest::sceneWith(later), Transition::fade(0.3f));
  frames(59);  // frame 60: time is up at frame 61
  EXPECT_TRUE(dir()->inTransition());
  EXPECT_EQ(trace.size(), 2u);
  frames(1);
  EXPECT_EQ(trace,
            (std::vector<std::string>{"First:enter", "Next:enter", "First:exit", "Later:enter"}));
  EXPECT_EQ(outgoingTicks, 61);  // it kept running to the end of the transition
  EXPECT_EQ(incomingTicks, 60);  // from the frame after it entered
  EXPECT_EQ(dir()->outgoingScene()->className(), "Next");
  frames(18);
  EXPECT_EQ(dir()->currentScene()->className(), "Later");
  EXPECT_FALSE(dir()->inTransition());
  EXPECT_TRUE(logs.has("switchTo dropped"));
}

TEST_F(DirectorTest, FreeingASceneStopsEveryChainThatWouldReachIt) {
  static int hits = 0;
  hits = 0;
  struct Victim : TraceLayer {
    using TraceLayer::TraceLayer;
    void poke(float) { ++hits; }
  };
  auto* v = intoPool(new Victim(&trace, "Victim"));
  v->setUp();
  Scene* victimScene = coretest::sceneWith(v);
  askFrom(layer, victimScene);
  frames(1);
  Node* spot = Node::make();
  v->attach(spot);
  spot->animate(inOrder(pauseFor(0.5f), callBack([v] { v->poke(0); })));
  v->tickEvery(&Victim::poke, 0.1f);
  auto l = FingerListener::make();
  l->onDown = [v](Finger*, InputEvent*) {
    v->poke(0);
    return true;
  };
  dir()->input()->listen(std::move(l), spot);
  dir()->queueTouch(InputRouter::FingerPhase::Began, 1, {5, 5});
  askFrom(v, coretest::sceneWith(makeLayer("After")));
  frames(1);  // the touch goes in, then the scene leaves at the end of this frame
  EXPECT_EQ(hits, 1);
  frames(120);  // ASan: nothing may reach the freed scene
  EXPECT_EQ(dir()->timers()->size(), 0u);
  EXPECT_EQ(dir()->actions()->countOf(spot), 0u);
  EXPECT_EQ(dir()->input()->listenerCount(), 0u);
}

TEST_F(DirectorTest, ResetStartsAFreshEngineAtFrameZero) {
  layer->animate(loopForever(turnBy(1.0f, 90.0f)));
  layer->addTimer(
      coretest::keyOf(layer), [](float) {}, 0, true, 0);
  frames(10);
  Runtime::resetForTests();
  EXPECT_EQ(dir()->frameCount(), 0u);
  EXPECT_EQ(dir()->currentScene(), nullptr);
  EXPECT_EQ(dir()->timers()->size(), 0u);
  frames(3);
}

// Timed actions: step timing, additive moves, exact ends, shortest rotation, stop semantics.
#include <cmath>

#include "core_fixture.h"
#include "eng/actions.h"

using namespace eng;
using coretest::CoreTest;

namespace {

Node* addNode(Node* parent) {
  Node* n = Node::create();
  parent->addChild(n);
  return n;
}

// Records what a node looks like when it is drawn.
class DrawProbe : public Node {
 public:
  std::vector<float> scalesAtDraw;
  void draw(Renderer&, const Affine&) override { scalesAtDraw.push_back(getScaleX()); }
};

}  // namespace

TEST_F(CoreTest, OverlappingMoveBysAddUpToTheirExactTotal) {
  Node* n = addNode(layer);
  n->setPosition(10, 700);
  n->runAction(EaseBackOut(MoveBy(0.5f, {0, -300})));
  frames(12);
  n->runAction(EaseBackOut(MoveBy(0.5f, {0, 300})));  // the fold starts mid-way
  frames(7);
  n->runAction(MoveBy(0.3f, {25, 0}));
  frames(60);
  EXPECT_NEAR(n->getPositionX(), 35.0f, 1e-3f);
  EXPECT_NEAR(n->getPositionY(), 700.0f, 1e-3f);
  EXPECT_EQ(n->getNumberOfRunningActions(), 0u);
}

TEST_F(CoreTest, IntervalActionsEndOnTheirExactValues) {
  struct Case {
    const char* what;
    std::function<ActionPtr()> make;
    std::function<bool(Node*)> ended;
  };
  const std::vector<Case> cases = {
      {"scale-to back-in-out", [] { return EaseBackInOut(ScaleTo(0.7f, 0.9f)); },
       [](Node* n) { return n->getScaleX() == 0.9f && n->getScaleY() == 0.9f; }},
      {"scale-to xy negative", [] { return ScaleTo(0.35f, -1.0f, 0.0f); },
       [](Node* n) { return n->getScaleX() == -1.0f && n->getScaleY() == 0.0f; }},
      {"rotate-to elastic", [] { return EaseElasticOut(RotateTo(0.45f, 37.5f)); },
       [](Node* n) { return n->getRotation() == 37.5f; }},
      {"rotate-by bounce", [] { return EaseBounceOut(RotateBy(1.1f, 45.0f)); },
       [](Node* n) { return n->getRotation() == 55.0f; }},
      {"move-to",
       [] {
         return MoveTo(0.33f, {1.1f, 2.2f});
       },
       [](Node* n) { return n->getPosition() == Vec2(1.1f, 2.2f); }},
      {"fade-out", [] { return FadeOut(0.4f); }, [](Node* n) { return n->getOpacity() == 0; }},
      {"fade-in 0 s", [] { return FadeIn(0.0f); }, [](Node* n) { return n->getOpacity() == 255; }},
  };
  for (const Case& c : cases) {
    Node* n = addNode(layer);
    n->setRotation(10.0f);
    n->setOpacity(100);
    n->runAction(c.make());
    frames(80);
    EXPECT_TRUE(c.ended(n)) << c.what;
  }
}

TEST_F(CoreTest, RotateToTakesTheShortestWay) {
  Node* spun = addNode(layer);
  spun->setRotation(40 * 45.0f);  // five full turns
  spun->runAction(RotateTo(0.3f, 0.0f));
  Node* nearWrap = addNode(layer);
  nearWrap->setRotation(350.0f);
  nearWrap->runAction(RotateTo(1.0f, 10.0f));
  frames(9);
  EXPECT_NEAR(std::fmod(spun->getRotation(), 360.0f), 0.0f, 1e-3f);
  frames(21);
  EXPECT_NEAR(nearWrap->getRotation(), 360.0f, 1e-3f);  // through 0, not back across 180
  frames(30);
  EXPECT_EQ(spun->getRotation(), 0.0f);
  EXPECT_EQ(nearWrap->getRotation(), 10.0f);
}

TEST_F(CoreTest, DelayThenCallFiresInTheSameFrameAsATimerOfEqualDelayTimerFirst) {
  std::vector<std::pair<std::string, std::uint64_t>> order;
  auto stamp = [&](const char* who) { order.emplace_back(who, frame()); };
  frames(3);
  layer->runAction(Seq(DelayTime(0.1f), CallFunc([&] { stamp("action"); }), DelayTime(0.2f), Hide(),
                       CallFunc([&] { stamp("second"); })));
  layer->scheduleKeyed(
      coretest::keyOf(layer), [&](float) { stamp("timer"); }, 0, false, 0.1f);
  frames(30);
  using P = std::pair<std::string, std::uint64_t>;
  EXPECT_EQ(order, (std::vector<P>{{"timer", 9}, {"action", 9}, {"second", 21}}));
}

TEST_F(CoreTest, ZeroSecondActionFromATimerTakesEffectBeforeThatFrameIsDrawn) {
  NullRenderer renderer;
  dir()->setRenderer(&renderer);
  auto* probe = autorelease(new DrawProbe());
  layer->addChild(probe);
  probe->scheduleKeyed(
      coretest::keyOf(probe), [probe](float) { probe->runAction(ScaleTo(0.0f, 0.5f)); }, 0, false,
      0.0f);
  // Started from input too: in the same frame, never inside the starting call.
  auto l = EventListenerTouchOneByOne::create();
  l->onTouchBegan = [probe](Touch*, Event*) {
    probe->runAction(Seq(ScaleTo(0.0f, 0.25f), ScaleTo(0.0f, 0.75f)));
    EXPECT_EQ(probe->getScaleX(), 0.5f);
    return false;
  };
  dir()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(std::move(l), probe);
  frames(1);
  dir()->queueTouch(EventDispatcher::TouchPhase::Began, 1, {10, 10});
  frames(1);
  EXPECT_EQ(probe->scalesAtDraw, (std::vector<float>{0.5f, 0.75f}));
}

TEST_F(CoreTest, StopAllActionsInsideACallbackCancelsThePendingStepsOnly) {
  Node* n = addNode(layer);
  Node* other = addNode(layer);
  bool ranAfterStop = false;
  n->runAction(RepeatForever(MoveBy(0.5f, {100, 0})));
  n->runAction(Seq(DelayTime(0.25f), CallFunc([&] { n->stopAllActions(); }),
                   CallFunc([&] { ranAfterStop = true; })));
  other->runAction(MoveBy(1.0f, {0, 60}));
  n->schedule<Node>(&Node::update, 0.0f);
  frames(15);
  float x = n->getPositionX();
  EXPECT_NEAR(x, 50.0f, 1e-3f);
  frames(60);
  EXPECT_FALSE(ranAfterStop);
  EXPECT_EQ(n->getPositionX(), x);  // keeps its values, no jump to the end
  EXPECT_NEAR(other->getPositionY(), 60.0f, 1e-3f);
  EXPECT_TRUE(n->isScheduled<Node>(&Node::update));  // timers untouched
}

TEST_F(CoreTest, RepeatsOfZeroLengthRunAllAtOnceAndForeverOncePerStep) {
  int burst = 0, loop = 0;
  layer->runAction(Repeat(Seq(DelayTime(0.0f), CallFunc([&] { ++burst; })), 5));
  layer->runAction(RepeatForever(Seq(MoveTo(0.0f, {1, 1}), CallFunc([&] { ++loop; }))));
  frames(1);
  EXPECT_EQ(burst, 5);
  EXPECT_EQ(loop, 1);
  frames(9);
  EXPECT_EQ(burst, 5);
  EXPECT_EQ(loop, 10);
}

TEST_F(CoreTest, SequencesCarryRemaindersAndRepeatsHaveNoGap) {
  int calls = 0;
  std::vector<std::uint64_t> at;
  // 0.05 s is 3 frames: ten cycles take exactly 30 frames.
  layer->runAction(Repeat(Seq(DelayTime(0.05f), CallFunc([&] { at.push_back(frame()); })), 10));
  layer->runAction(Seq(DelayTime(0.5f), CallFunc([&] { ++calls; })));
  frames(30);
  ASSERT_EQ(at.size(), 10u);
  EXPECT_EQ(at.back(), 30u);
  EXPECT_EQ(calls, 1);
}

TEST_F(CoreTest, AnimateSwapsPicturesWithTheirSizesAndEndsOnTheLastFrame) {
  auto& pics = PictureCatalogue::instance();
  pics.declare("a.png", {10, 10});
  pics.declare("b.png", {20, 30});
  pics.declare("c.png", {40, 5});
  Sprite* s = Sprite::create("a.png");
  layer->addChild(s);
  auto anim = Animation::create({"b.png", "a.png", "c.png"}, 0.1f);
  s->runAction(Animate(anim));
  frames(1);
  EXPECT_EQ(s->getPictureName(), "b.png");
  EXPECT_EQ(s->getContentSize(), Size(20, 30));
  frames(6);
  EXPECT_EQ(s->getPictureName(), "a.png");
  frames(6);
  EXPECT_EQ(s->getPictureName(), "c.png");
  frames(30);
  EXPECT_EQ(s->getPictureName(), "c.png");
  EXPECT_EQ(s->getContentSize(), Size(40, 5));
  // Stopping a looping one leaves the frame that was showing.
  s->runAction(RepeatForever(Animate(anim)));
  frames(8);
  s->stopAllActions();
  frames(20);
  EXPECT_EQ(s->getPictureName(), "a.png");
}

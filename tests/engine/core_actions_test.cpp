// Timed actions: step timing, additive moves, exact ends, shortest rotation, stop semantics.
#include <cmath>

#include "core_fixture.h"
#include "eng/actions.h"

using namespace eng;
using coretest::CoreTest;

namespace {

Node* addNode(Node* parent) {
  Node* n = Node::make();
  parent->attach(n);
  return n;
}

// Records what a node looks like when it is drawn.
class DrawProbe : public Node {
 public:
  std::vector<float> scalesAtDraw;
  void paint(Renderer&, const Affine&) override { scalesAtDraw.push_back(scaleX()); }
};

// A one-second action that always lives at the same address, as a freed action's memory may
// be handed to the next one; only one exists at a time.
class SameAddressAction : public Action {
 public:
  static void* operator new(std::size_t size) {
    EXPECT_LE(size, sizeof(slot_));
    return slot_;
  }
  static void operator delete(void*) {}
  double duration() const override { return 1.0; }
  void advanceTo(double t) override {
    ++steps;
    done_ = t >= 1.0 - 1e-6;
  }
  static inline int steps = 0;

 private:
  alignas(std::max_align_t) static inline unsigned char slot_[256] = {};
};

}  // namespace

TEST_F(CoreTest, OverlappingMoveBysAddUpToTheirExactTotal) {
  Node* n = addNode(layer);
  n->place(10, 700);
  n->animate(backOut(glideBy(0.5f, {0, -300})));
  frames(12);
  n->animate(backOut(glideBy(0.5f, {0, 300})));  // the fold starts mid-way
  frames(7);
  n->animate(glideBy(0.3f, {25, 0}));
  frames(60);
  EXPECT_NEAR(n->x(), 35.0f, 1e-3f);
  EXPECT_NEAR(n->y(), 700.0f, 1e-3f);
  EXPECT_EQ(n->actionCount(), 0u);
}

TEST_F(CoreTest, IntervalActionsEndOnTheirExactValues) {
  struct Case {
    const char* what;
    std::function<ActionPtr()> make;
    std::function<bool(Node*)> ended;
  };
  const std::vector<Case> cases = {
      {"scale-to back-in-out", [] { return backInOut(growTo(0.7f, 0.9f)); },
       [](Node* n) { return n->scaleX() == 0.9f && n->scaleY() == 0.9f; }},
      {"scale-to xy negative", [] { return growTo(0.35f, -1.0f, 0.0f); },
       [](Node* n) { return n->scaleX() == -1.0f && n->scaleY() == 0.0f; }},
      {"rotate-to elastic", [] { return elasticOut(turnTo(0.45f, 37.5f)); },
       [](Node* n) { return n->angle() == 37.5f; }},
      {"rotate-by bounce", [] { return bounceOut(turnBy(1.1f, 45.0f)); },
       [](Node* n) { return n->angle() == 55.0f; }},
      {"move-to",
       [] {
         return glideTo(0.33f, {1.1f, 2.2f});
       },
       [](Node* n) { return n->position() == Point(1.1f, 2.2f); }},
      {"fade-out", [] { return fadeDown(0.4f); }, [](Node* n) { return n->alpha() == 0; }},
      {"fade-in 0 s", [] { return fadeUp(0.0f); }, [](Node* n) { return n->alpha() == 255; }},
  };
  for (const Case& c : cases) {
    Node* n = addNode(layer);
    n->setAngle(10.0f);
    n->setAlpha(100);
    n->animate(c.make());
    frames(80);
    EXPECT_TRUE(c.ended(n)) << c.what;
  }
}

TEST_F(CoreTest, RotateToTakesTheShortestWay) {
  Node* spun = addNode(layer);
  spun->setAngle(40 * 45.0f);  // five full turns
  spun->animate(turnTo(0.3f, 0.0f));
  Node* nearWrap = addNode(layer);
  nearWrap->setAngle(350.0f);
  nearWrap->animate(turnTo(1.0f, 10.0f));
  frames(9);
  EXPECT_NEAR(std::fmod(spun->angle(), 360.0f), 0.0f, 1e-3f);
  frames(21);
  EXPECT_NEAR(nearWrap->angle(), 360.0f, 1e-3f);  // through 0, not back across 180
  frames(30);
  EXPECT_EQ(spun->angle(), 0.0f);
  EXPECT_EQ(nearWrap->angle(), 10.0f);
}

TEST_F(CoreTest, DelayThenCallFiresInTheSameFrameAsATimerOfEqualDelayTimerFirst) {
  std::vector<std::pair<std::string, std::uint64_t>> order;
  auto stamp = [&](const char* who) { order.emplace_back(who, frame()); };
  frames(3);
  layer->animate(inOrder(pauseFor(0.1f), callBack([&] { stamp("action"); }), pauseFor(0.2f),
                         conceal(), callBack([&] { stamp("second"); })));
  layer->addTimer(
      coretest::keyOf(layer), [&](float) { stamp("timer"); }, 0, false, 0.1f);
  frames(30);
  using P = std::pair<std::string, std::uint64_t>;
  EXPECT_EQ(order, (std::vector<P>{{"timer", 9}, {"action", 9}, {"second", 21}}));
}

TEST_F(CoreTest, ZeroSecondActionFromATimerTakesEffectBeforeThatFrameIsDrawn) {
  NullRenderer renderer;
  dir()->setRenderer(&renderer);
  auto* probe = intoPool(new DrawProbe());
  layer->attach(probe);
  probe->addTimer(
      coretest::keyOf(probe), [probe](float) { probe->animate(growTo(0.0f, 0.5f)); }, 0, false,
      0.0f);
  // Started from input too: in the same frame, never inside the starting call.
  auto l = FingerListener::make();
  l->onDown = [probe](Finger*, InputEvent*) {
    probe->animate(inOrder(growTo(0.0f, 0.25f), growTo(0.0f, 0.75f)));
    EXPECT_EQ(probe->scaleX(), 0.5f);
    return false;
  };
  dir()->input()->listen(std::move(l), probe);
  frames(1);
  dir()->queueTouch(InputRouter::FingerPhase::Began, 1, {10, 10});
  frames(1);
  EXPECT_EQ(probe->scalesAtDraw, (std::vector<float>{0.5f, 0.75f}));
}

TEST_F(CoreTest, StopAllActionsInsideACallbackCancelsThePendingStepsOnly) {
  Node* n = addNode(layer);
  Node* other = addNode(layer);
  bool ranAfterStop = false;
  n->animate(loopForever(glideBy(0.5f, {100, 0})));
  n->animate(inOrder(pauseFor(0.25f), callBack([&] { n->stopActions(); }),
                     callBack([&] { ranAfterStop = true; })));
  other->animate(glideBy(1.0f, {0, 60}));
  n->tickEvery<Node>(&Node::tick, 0.0f);
  frames(15);
  float x = n->x();
  EXPECT_NEAR(x, 50.0f, 1e-3f);
  frames(60);
  EXPECT_FALSE(ranAfterStop);
  EXPECT_EQ(n->x(), x);  // keeps its values, no jump to the end
  EXPECT_NEAR(other->y(), 60.0f, 1e-3f);
  EXPECT_TRUE(n->isTicking<Node>(&Node::tick));  // timers untouched
}

TEST_F(CoreTest, RepeatsOfZeroLengthRunAllAtOnceAndForeverOncePerStep) {
  int burst = 0, loop = 0;
  layer->animate(repeatTimes(inOrder(pauseFor(0.0f), callBack([&] { ++burst; })), 5));
  layer->animate(loopForever(inOrder(glideTo(0.0f, {1, 1}), callBack([&] { ++loop; }))));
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
  layer->animate(
      repeatTimes(inOrder(pauseFor(0.05f), callBack([&] { at.push_back(frame()); })), 10));
  layer->animate(inOrder(pauseFor(0.5f), callBack([&] { ++calls; })));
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
  Sprite* s = Sprite::make("a.png");
  layer->attach(s);
  auto anim = Flipbook::make({"b.png", "a.png", "c.png"}, 0.1f);
  s->animate(flipThrough(anim));
  frames(1);
  EXPECT_EQ(s->pictureName(), "b.png");
  EXPECT_EQ(s->extent(), Extent(20, 30));
  frames(6);
  EXPECT_EQ(s->pictureName(), "a.png");
  frames(6);
  EXPECT_EQ(s->pictureName(), "c.png");
  frames(30);
  EXPECT_EQ(s->pictureName(), "c.png");
  EXPECT_EQ(s->extent(), Extent(40, 5));
  // Stopping a looping one leaves the frame that was showing.
  s->animate(loopForever(flipThrough(anim)));
  frames(8);
  s->stopActions();
  frames(20);
  EXPECT_EQ(s->pictureName(), "a.png");
}

TEST_F(CoreTest, StoppingByTagLeavesTheNodesOtherActionsRunning) {
  Node* n = addNode(layer);
  ActionPtr move = glideTo(1.0f, {100, 0});
  move->setTag(7);
  n->animate(std::move(move));
  n->animate(growTo(1.0f, 2.0f));
  Node* other = addNode(layer);
  ActionPtr far = glideTo(1.0f, {0, 100});
  far->setTag(7);
  other->animate(std::move(far));
  frames(30);
  n->stopActionsTagged(7);
  const float stoppedAt = n->x();
  frames(60);
  EXPECT_FLOAT_EQ(n->x(), stoppedAt);
  EXPECT_FLOAT_EQ(n->scaleX(), 2.0f);
  EXPECT_FLOAT_EQ(other->y(), 100.0f);
}

// A long move ends exactly at start + offset, as a short one does: the float rounding of one
// frame's write is never carried into the next. Moves overlapping it, and a jump of the node
// meanwhile, add to it and still end within one rounding.
TEST_F(CoreTest, MoveBysEndExactlyAtTheirOffsetAlsoAfterLongMoves) {
  const Point start(123.456f, 789.01f), by(333.3f, -777.7f), other(-41.7f, 12.9f);
  Node* lone = addNode(layer);
  lone->place(start);
  lone->animate(glideBy(60.0f, by));
  Node* eased = addNode(layer);
  eased->place(start);
  eased->animate(backInOut(glideBy(45.0f, by)));
  Node* shared = addNode(layer);
  shared->place(start);
  shared->animate(glideBy(60.0f, by));
  shared->animate(inOrder(pauseFor(7.0f), glideBy(40.0f, other)));
  Node* jumped = addNode(layer);
  jumped->place(start);
  jumped->animate(glideBy(60.0f, by));
  frames(1800);
  jumped->place(jumped->position() + Point(50, 50));
  frames(1800);
  EXPECT_EQ(lone->position(), Point(start.x + by.x, start.y + by.y));
  EXPECT_EQ(eased->position(), Point(start.x + by.x, start.y + by.y));
  EXPECT_NEAR(shared->x(), start.x + by.x + other.x, 1e-4f);
  EXPECT_NEAR(shared->y(), start.y + by.y + other.y, 1e-4f);
  EXPECT_NEAR(jumped->x(), start.x + by.x + 50, 1e-4f);
  EXPECT_NEAR(jumped->y(), start.y + by.y + 50, 1e-4f);
}

// A move made now and run after a delay goes where its target is when it starts; with no target
// to be had by then it leaves the node where it is.
TEST_F(CoreTest, AMoveToAPointReadAtItsStartFollowsATargetThatMovedMeanwhile) {
  Node* hand = addNode(layer);
  Node* tool = addNode(layer);
  tool->place(100, 100);
  NodeRef<Node> toolRef(tool);
  auto toTool = [toolRef]() -> std::optional<Point> {
    if (Node* t = toolRef.get()) return t->position();
    return std::nullopt;
  };
  hand->animate(inOrder(pauseFor(0.5f), glideTo(0.5f, toTool)));
  frames(10);
  tool->place(300, 50);  // taken and moved before the hand sets off
  frames(19);
  EXPECT_EQ(hand->position(), Point(0, 0));
  frames(16);  // half-way
  EXPECT_NEAR(hand->x(), 150.0f, 1e-3f);
  EXPECT_NEAR(hand->y(), 25.0f, 1e-3f);
  tool->place(900, 900);  // once under way the target is fixed
  frames(15);
  EXPECT_EQ(hand->position(), Point(300, 50));

  hand->animate(inOrder(pauseFor(0.5f), glideTo(0.5f, toTool), callBack([&] { hand->setTag(9); })));
  frames(10);
  tool->detach();
  frames(60);
  EXPECT_EQ(hand->position(), Point(300, 50));
  EXPECT_EQ(hand->tag(), 9);  // the chain goes on
}

// Handles name one run of an action by id: a handle kept past its action's end cancels nothing,
// even when the next action lives at the very address the ended one did.
TEST_F(CoreTest, AnActionHandleKeptPastItsEndNeverStopsAnotherAction) {
  Node* n = addNode(layer);
  const ActionHandle first = n->animate(std::make_unique<SameAddressAction>());
  EXPECT_TRUE(n->isAnimating(first));
  frames(61);
  EXPECT_FALSE(n->isAnimating(first));
  const ActionHandle second = n->animate(std::make_unique<SameAddressAction>());
  EXPECT_NE(first, second);
  n->cancelAction(first);
  EXPECT_TRUE(n->isAnimating(second));
  frames(10);
  const int steps = SameAddressAction::steps;
  n->cancelAction(second);
  EXPECT_FALSE(n->isAnimating(second));
  frames(10);
  EXPECT_EQ(SameAddressAction::steps, steps);
  n->cancelAction(ActionHandle());  // an empty handle names nothing
}

// Keyed timers: phase keeping, re-arming, first run of interval 0, cancel from inside.
#include "core_fixture.h"

using namespace eng;
using coretest::CoreTest;

namespace {

class Ticker : public Node {
 public:
  std::vector<std::uint64_t> bar, once;
  void barStep(float) { bar.push_back(Runtime::instance()->frameCount()); }
  void fireOnce(float) { once.push_back(Runtime::instance()->frameCount()); }
  void selfCancel(float) {
    bar.push_back(Runtime::instance()->frameCount());
    stopTicking(&Ticker::selfCancel);
  }
};

Ticker* addTicker(Node* parent) {
  auto* t = intoPool(new Ticker());
  parent->attach(t);
  return t;
}

}  // namespace

TEST_F(CoreTest, TenthSecondTimerFiresHundredTimesInSixHundredFrames) {
  Ticker* t = addTicker(layer);
  t->tickEvery(&Ticker::barStep, 0.1f);
  frames(600);
  ASSERT_EQ(t->bar.size(), 100u);
  EXPECT_EQ(t->bar.front(), 6u);
  EXPECT_EQ(t->bar.back(), 600u);  // phase kept: no frame lost per step
  for (std::size_t i = 0; i < t->bar.size(); ++i) EXPECT_EQ(t->bar[i], 6 * (i + 1));
}

TEST_F(CoreTest, OneShotArmedAgainCountsFromTheLatestArming) {
  Ticker* t = addTicker(layer);
  t->tickOnce(&Ticker::fireOnce, 1.0f);
  frames(30);
  t->tickOnce(&Ticker::fireOnce, 1.0f);
  EXPECT_TRUE(t->isTicking(&Ticker::fireOnce));
  frames(200);
  EXPECT_EQ(t->once, (std::vector<std::uint64_t>{90}));
  EXPECT_FALSE(t->isTicking(&Ticker::fireOnce));
  // Re-arming a repeating key replaces it too, with its phase counted from then.
  t->tickEvery(&Ticker::barStep, 0.5f);
  frames(10);
  t->tickEvery(&Ticker::barStep, 0.5f);
  frames(60);
  EXPECT_EQ(t->bar, (std::vector<std::uint64_t>{270, 300}));
}

TEST_F(CoreTest, IntervalZeroFirstRunsInTheNextFrameWhateverSchedulesIt) {
  Ticker* fromSetup = addTicker(layer);
  fromSetup->tickEvery(&Ticker::barStep, 0.0f);  // frame 0, before the first step
  Ticker* fromTimer = addTicker(layer);
  Ticker* fromAction = addTicker(layer);
  layer->addTimer(
      coretest::keyOf(layer), [&](float) { fromTimer->tickOnce(&Ticker::fireOnce, 0.0f); }, 0,
      false, 2.0f / 60.0f);
  layer->animate(inOrder(pauseFor(3.0f / 60.0f),
                         callBack([&] { fromAction->tickOnce(&Ticker::fireOnce, 0.0f); })));
  frames(5);
  EXPECT_EQ(fromSetup->bar, (std::vector<std::uint64_t>{1, 2, 3, 4, 5}));
  EXPECT_EQ(fromTimer->once, (std::vector<std::uint64_t>{3}));
  EXPECT_EQ(fromAction->once, (std::vector<std::uint64_t>{4}));
}

TEST_F(CoreTest, CancelTakesEffectAtOnceAlsoFromInsideTheTimer) {
  Ticker* self = addTicker(layer);
  self->tickEvery(&Ticker::selfCancel, 0.0f);
  // An earlier timer cancelling a later one due in the same frame stops that call.
  Ticker* victim = addTicker(layer);
  Ticker* killer = addTicker(layer);
  killer->addTimer(
      coretest::keyOf(killer), [&](float) { victim->stopTicking(&Ticker::barStep); }, 0, false,
      0.5f);
  victim->tickEvery(&Ticker::barStep, 0.5f);
  frames(60);
  EXPECT_EQ(self->bar, (std::vector<std::uint64_t>{1}));
  EXPECT_TRUE(victim->bar.empty());
}

TEST_F(CoreTest, TimersRunOnlyForRunningNodesAndDieWithThem) {
  auto* loose = intoPool(new Ticker());
  std::unique_ptr<Node> outside = dir()->takeFromPool(loose);  // kept out of any scene
  loose->tickEvery(&Ticker::barStep, 0.1f);
  Ticker* removed = addTicker(layer);
  removed->tickEvery(&Ticker::barStep, 0.0f);
  frames(2);
  removed->detach();
  EXPECT_FALSE(removed->isTicking(&Ticker::barStep));
  frames(58);
  EXPECT_TRUE(loose->bar.empty());
  // Once it runs, the missed runs are skipped, not bunched into one frame; the phase holds.
  layer->attach(outside.release());
  frames(6);
  EXPECT_EQ(loose->bar, (std::vector<std::uint64_t>{61, 66}));
  loose->detach();
  frames(1);
  EXPECT_EQ(dir()->timers()->size(), 0u);
}

TEST_F(CoreTest, TimersShorterThanAFrameRunAsOftenAsTheirIntervalSays) {
  Ticker* t = addTicker(layer);
  t->tickEvery(&Ticker::barStep, 0.01f);
  frames(60);
  EXPECT_EQ(t->bar.size(), 100u);
}

// Lambda timers are keyed by a name of their own: two on one node run side by side, while the
// same name again re-arms that one (counted from then), and stopping a name stops it alone.
TEST_F(CoreTest, NamedLambdaTimersOnOneNodeNeverReplaceEachOther) {
  Ticker* t = addTicker(layer);
  std::vector<std::string> fired;
  auto note = [&](const char* what) {
    return [&fired, what] { fired.push_back(what + std::to_string(frame())); };
  };
  t->tickOnce("hint", 0.5f, note("hint@"));
  t->tickOnce("close", 0.5f, note("close@"));
  t->tickEvery("blink", 0.25f, note("blink@"));
  t->tickOnce(&Ticker::fireOnce, 0.5f);  // a member timer beside them
  frames(20);
  t->tickOnce("close", 0.5f, note("close again@"));  // re-armed: fires once, 0.5 s from now
  EXPECT_TRUE(t->isTicking("hint"));
  frames(25);
  t->stopTicking("blink");
  EXPECT_FALSE(t->isTicking("blink"));
  EXPECT_TRUE(t->isTicking("close"));
  frames(60);
  EXPECT_EQ(fired, (std::vector<std::string>{"blink@15", "hint@30", "blink@30", "blink@45",
                                             "close again@50"}));
  EXPECT_EQ(t->once, (std::vector<std::uint64_t>{30}));
  EXPECT_FALSE(t->isTicking("hint"));
  EXPECT_FALSE(t->isTicking("close"));
}

// Keyed timers: phase keeping, re-arming, first run of interval 0, cancel from inside.
#include "core_fixture.h"

using namespace eng;
using coretest::CoreTest;

namespace {

class Ticker : public Node {
 public:
  std::vector<std::uint64_t> bar, once;
  void barStep(float) { bar.push_back(Director::getInstance()->getFrameCount()); }
  void fireOnce(float) { once.push_back(Director::getInstance()->getFrameCount()); }
  void selfCancel(float) {
    bar.push_back(Director::getInstance()->getFrameCount());
    unschedule(&Ticker::selfCancel);
  }
};

Ticker* addTicker(Node* parent) {
  auto* t = autorelease(new Ticker());
  parent->addChild(t);
  return t;
}

}  // namespace

TEST_F(CoreTest, TenthSecondTimerFiresHundredTimesInSixHundredFrames) {
  Ticker* t = addTicker(layer);
  t->schedule(&Ticker::barStep, 0.1f);
  frames(600);
  ASSERT_EQ(t->bar.size(), 100u);
  EXPECT_EQ(t->bar.front(), 6u);
  EXPECT_EQ(t->bar.back(), 600u);  // phase kept: no frame lost per step
  for (std::size_t i = 0; i < t->bar.size(); ++i) EXPECT_EQ(t->bar[i], 6 * (i + 1));
}

TEST_F(CoreTest, OneShotArmedAgainCountsFromTheLatestArming) {
  Ticker* t = addTicker(layer);
  t->scheduleOnce(&Ticker::fireOnce, 1.0f);
  frames(30);
  t->scheduleOnce(&Ticker::fireOnce, 1.0f);
  EXPECT_TRUE(t->isScheduled(&Ticker::fireOnce));
  frames(200);
  EXPECT_EQ(t->once, (std::vector<std::uint64_t>{90}));
  EXPECT_FALSE(t->isScheduled(&Ticker::fireOnce));
  // Re-arming a repeating key replaces it too, with its phase counted from then.
  t->schedule(&Ticker::barStep, 0.5f);
  frames(10);
  t->schedule(&Ticker::barStep, 0.5f);
  frames(60);
  EXPECT_EQ(t->bar, (std::vector<std::uint64_t>{270, 300}));
}

TEST_F(CoreTest, IntervalZeroFirstRunsInTheNextFrameWhateverSchedulesIt) {
  Ticker* fromSetup = addTicker(layer);
  fromSetup->schedule(&Ticker::barStep, 0.0f);  // frame 0, before the first step
  Ticker* fromTimer = addTicker(layer);
  Ticker* fromAction = addTicker(layer);
  layer->scheduleKeyed(
      coretest::keyOf(layer), [&](float) { fromTimer->scheduleOnce(&Ticker::fireOnce, 0.0f); }, 0,
      false, 2.0f / 60.0f);
  layer->runAction(Seq(DelayTime(3.0f / 60.0f),
                       CallFunc([&] { fromAction->scheduleOnce(&Ticker::fireOnce, 0.0f); })));
  frames(5);
  EXPECT_EQ(fromSetup->bar, (std::vector<std::uint64_t>{1, 2, 3, 4, 5}));
  EXPECT_EQ(fromTimer->once, (std::vector<std::uint64_t>{3}));
  EXPECT_EQ(fromAction->once, (std::vector<std::uint64_t>{4}));
}

TEST_F(CoreTest, CancelTakesEffectAtOnceAlsoFromInsideTheTimer) {
  Ticker* self = addTicker(layer);
  self->schedule(&Ticker::selfCancel, 0.0f);
  // An earlier timer cancelling a later one due in the same frame stops that call.
  Ticker* victim = addTicker(layer);
  Ticker* killer = addTicker(layer);
  killer->scheduleKeyed(
      coretest::keyOf(killer), [&](float) { victim->unschedule(&Ticker::barStep); }, 0, false,
      0.5f);
  victim->schedule(&Ticker::barStep, 0.5f);
  frames(60);
  EXPECT_EQ(self->bar, (std::vector<std::uint64_t>{1}));
  EXPECT_TRUE(victim->bar.empty());
}

TEST_F(CoreTest, TimersRunOnlyForRunningNodesAndDieWithThem) {
  auto* loose = autorelease(new Ticker());
  std::unique_ptr<Node> outside = dir()->takeFromPool(loose);  // kept out of any scene
  loose->schedule(&Ticker::barStep, 0.1f);
  Ticker* removed = addTicker(layer);
  removed->schedule(&Ticker::barStep, 0.0f);
  frames(2);
  removed->removeFromParent();
  EXPECT_FALSE(removed->isScheduled(&Ticker::barStep));
  frames(58);
  EXPECT_TRUE(loose->bar.empty());
  // Once it runs, the missed runs are skipped, not bunched into one frame; the phase holds.
  layer->addChild(outside.release());
  frames(6);
  EXPECT_EQ(loose->bar, (std::vector<std::uint64_t>{61, 66}));
  loose->removeFromParent();
  frames(1);
  EXPECT_EQ(dir()->getScheduler()->size(), 0u);
}

TEST_F(CoreTest, TimersShorterThanAFrameRunAsOftenAsTheirIntervalSays) {
  Ticker* t = addTicker(layer);
  t->schedule(&Ticker::barStep, 0.01f);
  frames(60);
  EXPECT_EQ(t->bar.size(), 100u);
}

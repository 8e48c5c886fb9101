// Level 5, the garden, played from the level map to its end as a player would: the litter, then
// the six sub-levels in order, each opened on its hot-spot, then the level end. Once straight
// through, once with the app already rated, and once with every finished tool and every closed
// hot-spot tapped again, which must change nothing.
#include <gtest/gtest.h>

#include "garden_fixture.h"
#include "shell/Setting_Playarea.h"

namespace garden_test {
namespace {

struct Way {
  bool rated = false;
  bool retake = false;
};

class GardenLevel : public GardenTest, public ::testing::WithParamInterface<Way> {
 protected:
  void Before_Entering() override {
    eng::Settings::instance().storeBool("Rate_Once", GetParam().rated);
    eng::Settings::instance().flush();
  }
  // Every hot-spot whose sub-level is over: a tap does nothing.
  void Tap_Closed_Hot_Spots(int last) {
    const std::size_t taps = Taps();
    for (int n = 1; n <= last; ++n) Tap(g->Hot_Spot(n));
    EXPECT_EQ(Taps(), taps);
    EXPECT_EQ(g->Current_Sub_Level, last);
    EXPECT_EQ(g->Next_Sub_Level, last + 1);
  }
};

TEST_P(GardenLevel, PlaysFromTheLevelMapToItsEnd) {
  const Way run = GetParam();
  EXPECT_EQ(game.rec().countHost("showFullAd"), 1u);
  ASSERT_NO_FATAL_FAILURE(Bin_Litter());
  ASSERT_EQ(Bursts(), 10u);
  for (std::size_t i = 0; i < 10; ++i) EXPECT_EQ(Burst(i), kBin) << "litter burst " << i;

  // Hot-spot 1 answers 1.8 s after the last drop; the hand points at it 0.5 s later.
  Tap(g->Hot_Spot(1));
  EXPECT_EQ(g->Current_Sub_Level, 0);
  game.seconds(1.8);
  EXPECT_EQ(g->Next_Sub_Level, 1);
  game.seconds(0.6);
  EXPECT_TRUE(g->Hint_Hand->isShown());
  EXPECT_EQ(g->Litter.Bin_Layer()->position(), Point(2000, 0));

  void (GardenTest::*const sub_levels[6])(bool) = {
      &GardenTest::Horse_House, &GardenTest::Horse_Figure, &GardenTest::Slide,
      &GardenTest::Swing,       &GardenTest::Rod,          &GardenTest::Seesaw};
  const std::size_t bursts_after[6] = {14, 19, 24, 28, 35, 38};
  for (int n = 1; n <= 6; ++n) {
    SCOPED_TRACE(n);
    ASSERT_NO_FATAL_FAILURE(Open(n));
    ASSERT_NO_FATAL_FAILURE((this->*sub_levels[n - 1])(run.retake));
    EXPECT_EQ(Bursts(), bursts_after[n - 1]);
    if (run.retake && n < 6) Tap_Closed_Hot_Spots(n);
  }

  // The level end, 9.7 s after the spray's drop: the last close-up shrinks away, the panel
  // opens 0.5 s later and the rating is asked for 0.5 s after that, unless the app is rated.
  game.seconds(0.5);
  ASSERT_NE(Setting_Garden_View, nullptr);
  EXPECT_FALSE(Setting_Garden_View->panel_open);
  EXPECT_GT(g->Seesaw.Close_Up.Pane()->scaleX(), 1.0f);
  game.seconds(0.5);
  EXPECT_TRUE(Setting_Garden_View->panel_open);
  EXPECT_EQ(game.rec().countHost("showRatingBarDialog"), 0u);
  game.seconds(0.5);
  EXPECT_EQ(g->Seesaw.Close_Up.Pane()->scaleX(), 0.0f);
  EXPECT_EQ(game.rec().countHost("showRatingBarDialog"), run.rated ? 0u : 1u);
  game.seconds(5);
  EXPECT_EQ(game.rec().countHost("showRatingBarDialog"), run.rated ? 0u : 1u);
  EXPECT_EQ(game.screen(), "Garden_View");

  // Ten litter picks, six hot-spots, the tools and taps of the sub-levels (5, 5, 5, 4, 8, 3)
  // and the panel opening at the end.
  EXPECT_EQ(Taps(), 47u);
  EXPECT_EQ(Bursts(), 38u);
  EXPECT_EQ(Effects("spa_glitter.mp3"), 38u);
  std::size_t voices = 0;
  for (const char* v : {"I like it.mp3", "good.mp3", "nice.mp3", "nice1.mp3", "owsome.mp3"}) {
    voices += Effects(v);
  }
  EXPECT_EQ(voices, 38u);
  // Knocks: 3 cracks of the horse house, 4 on the plank, 5 on the swing, 5 on the seesaw.
  EXPECT_EQ(Effects("hammer_1.mp3"), 17u);
  // Six sprays on the ladder, one loop on the seesaw.
  EXPECT_EQ(Effects("spray.mp3"), 7u);
  // One loop per rubbing stroke.
  EXPECT_EQ(Effects("shower_playing.mp3"), 4u);
  EXPECT_EQ(Effects("hairDryer.mp3"), 4u);
  EXPECT_EQ(Effects("Rubbing.mp3"), 4u);
  EXPECT_EQ(testkit::loopsPlaying(game.rec()), 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Runs, GardenLevel, ::testing::Values(Way{}, Way{.rated = true}, Way{.retake = true}),
    [](const ::testing::TestParamInfo<Way>& info) {
      return std::string(info.param.rated ? "Rated" : info.param.retake ? "Retake" : "Straight");
    });

}  // namespace
}  // namespace garden_test

// Level 14 played from the level map to its end, as a player would: the room unlocked through
// the rewarded video, ten litter items, then five tools each taken once.
#include <gtest/gtest.h>

#include "app/Globals.h"
#include "scenes/outdoor/Gym_View.h"
#include "shell/Setting_Playarea.h"
#include "support/LevelTest.h"

using eng::Point;

namespace {

class GymLevelTest : public testkit::LevelTest<Gym_View> {
 protected:
  void Enter_Gym() {
    ASSERT_NO_FATAL_FAILURE(Enter_Unlocked(14));
    EXPECT_TRUE(eng::Settings::instance().boolValue("Lock_Level_14_open"));
    gym = scene;
  }

  // A stroke starts beside the spot (never on a button) and then works on it.
  static Point Stroke_Start(Point spot) {
    return {spot.x, spot.y < 200 ? spot.y + 100 : spot.y - 100};
  }

  void Work_Spot(int k, eng::Sprite* spot) {
    const Point c = At(spot);
    const Point s = Stroke_Start(c);
    if (k <= 2) {
      testkit::rubClean(game.h(), spot, s);
    } else {
      game.h().down(s.x, s.y);
      game.h().move(c.x, c.y);
      game.h().up(c.x, c.y);
      game.seconds(3.2);
    }
    EXPECT_EQ(spot->tag(), 100);
  }

  // Panel item k's place when the panel is in: a touch there answers while it is away too.
  Point Item_Place(int k) { return gym->Tools.Item(k)->position(); }

  Gym_View* gym = nullptr;
};

TEST_F(GymLevelTest, FromTheLevelMapToTheEndEachToolTakenOnce) {
  ASSERT_NO_FATAL_FAILURE(Enter_Gym());
  ASSERT_NE(Setting_Gym_View, nullptr);
  EXPECT_EQ(Setting_Gym_View->position(), Point(10, 600));
  eng::Sprite* hand = gym->Hint_Hand;
  eng::Sprite* finger = gym->Finger_Sprite;
  const std::size_t ratings_before = game.rec().countHost("showRatingBarDialog");

  ASSERT_NO_FATAL_FAILURE(Bin_All(gym->Litter));
  EXPECT_TRUE(gym->Litter.Active());  // still live for 1 s after the last drop
  EXPECT_EQ(Bursts(), 10u);
  // Until the panel is called, 3.5 s after the last drop, no tool answers.
  game.seconds(2.0);
  EXPECT_FALSE(gym->Litter.Active());
  const std::size_t taps_before = Taps();
  game.tap(Item_Place(1));
  EXPECT_EQ(gym->Drag_Mode, 0);
  EXPECT_EQ(Taps(), taps_before);
  game.seconds(3.1);  // 5.1 s: the panel is in, the hand on tool 1
  EXPECT_EQ(gym->Tools.Pane()->position(), Point(0, 0));
  EXPECT_NEAR(hand->x(), gym->Tools.Item(1)->x(), 1e-3);

  for (int k = 1; k <= Gym_View::Tool_Count; ++k) {
    SCOPED_TRACE(k);
    ASSERT_EQ(gym->Stage, k);
    if (k == 2) {
      // Taken at once, while tool 1 is still on its way out: the new tool stays in the finger.
      game.tap(Item_Place(2));
      game.seconds(1.6);
      EXPECT_EQ(finger->position(), Item_Place(2));
    } else {
      game.tap(Item_Place(k));
    }
    ASSERT_EQ(gym->Drag_Mode, k);
    EXPECT_EQ(finger->pictureName(), "Tidora_bedroom_panel_item_" + std::to_string(k) + ".png");

    // The tool in use cannot be taken again: no tap, no jump, the hint goes on as it was.
    const std::size_t taps = Taps();
    const Point held_at = finger->position();
    game.tap(Item_Place(k));
    EXPECT_EQ(Taps(), taps);
    EXPECT_EQ(finger->position(), held_at);
    EXPECT_EQ(hand->actionCount(), 1u);

    for (eng::Sprite* spot : gym->Dust[k - 1]) Work_Spot(k, spot);
    EXPECT_EQ(gym->Done_Counter[k - 1], gym->Dust_Count[k - 1]);
    EXPECT_EQ(gym->Drag_Mode, 100);
    // A used tool is not taken again, also once the panel is back with the next one.
    game.seconds(1.0);
    game.tap(Item_Place(k));
    EXPECT_EQ(gym->Drag_Mode, 100);
    if (k < Gym_View::Tool_Count) {
      EXPECT_EQ(gym->Stage, k + 1);
      EXPECT_FALSE(hand->isShown());
      game.seconds(k == 1 ? 0.0 : 0.5);
    }
  }

  // A second after the last spot the level ends: the panel opens, 0.5 s later one rating.
  EXPECT_TRUE(Setting_Gym_View->panel_open);
  game.seconds(0.6);
  EXPECT_EQ(game.rec().countHost("showRatingBarDialog"), ratings_before + 1);
  // Tool 5 tapped after the end: nothing.
  const std::size_t taps_at_end = Taps();
  game.tap(Item_Place(5));
  game.seconds(2.0);
  EXPECT_EQ(Taps(), taps_at_end);
  EXPECT_EQ(gym->Drag_Mode, 100);
  EXPECT_GT(finger->x(), 1024.0f);
  EXPECT_EQ(game.rec().countHost("showRatingBarDialog"), ratings_before + 1);

  EXPECT_EQ(Bursts(), 27u);
  EXPECT_EQ(Effects("spa_glitter.mp3"), Bursts());
  EXPECT_EQ(Effects("hammer_1.mp3"), 3u * 6);
  for (const char* line : {"Tool_2_Complete_counter=5", "Tool_3_Complete_counter=3",
                           "Tool_4_Complete_counter=2", "Tool_5_Complete_counter=2"}) {
    EXPECT_TRUE(game.rec().hasLog(line)) << line;
  }
  EXPECT_FALSE(game.rec().hasLog("Tool_1_Complete_counter=1"));
  EXPECT_EQ(testkit::loopsPlaying(game.rec()), 0u);
  EXPECT_FALSE(Is_Effect_Sound_Playing);

  ASSERT_TRUE(game.leaveLevelByBackKey());
  EXPECT_EQ(Setting_Gym_View, nullptr);
}

TEST_F(GymLevelTest, ToolTakenBeforeItsHintKeepsTheHandOnItsSpot) {
  ASSERT_NO_FATAL_FAILURE(Enter_Gym());
  ASSERT_NO_FATAL_FAILURE(Bin_All(gym->Litter));
  // 4.2 s after the last drop: tool 1 answers while the panel slides in; its hint was due at
  // 5 s and is dropped, so the hand stays on the tool's first spot.
  game.seconds(4.2);
  game.tap(Item_Place(1));
  ASSERT_EQ(gym->Drag_Mode, 1);
  game.seconds(1.5);
  EXPECT_TRUE(gym->Hint_Hand->isShown());
  EXPECT_NEAR(gym->Hint_Hand->x(), gym->Dust[0][0]->x(), 1e-3);
}

}  // namespace

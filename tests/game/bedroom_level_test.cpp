// Level 1 played from the level map to its end, as a player would.
#include "app/Globals.h"
#include "scenes/home/BedRoom_View.h"
#include "shell/Setting_Playarea.h"
#include "support/LevelTest.h"

using eng::Point;

namespace {

class BedroomLevelTest : public testkit::LevelTest<BedRoom_View>,
                         public ::testing::WithParamInterface<bool> {
 protected:
  void BinAll(BedRoom_View* room) {
    for (int i = 0; i < room->Litter.Count(); ++i) {
      eng::Sprite* item = room->Litter.Item(i);
      game.h().drag(At(item), At(room->Litter.Drop_Target()), 0.5);
      EXPECT_EQ(item->tag(), 100) << "litter " << i + 1;
    }
  }

  // A stroke starts beside the spot (never on a button) and then works on it.
  static Point Stroke_Start(Point spot) {
    return {spot.x, spot.y < 200 ? spot.y + 100 : spot.y - 100};
  }

  void Rub_Clean(eng::Sprite* spot) {
    testkit::rubClean(game.h(), spot, Stroke_Start(At(spot)));
    EXPECT_EQ(spot->tag(), 100);
  }

  void Touch_Once(eng::Sprite* spot) {
    const Point c = At(spot);
    const Point s = Stroke_Start(c);
    game.h().down(s.x, s.y);
    game.h().move(c.x, c.y);
    game.h().up(c.x, c.y);
    EXPECT_EQ(spot->tag(), 100);
    game.seconds(3.2);
  }
};

TEST_P(BedroomLevelTest, FromTheLevelMapToTheEndAndBack) {
  const bool rated = GetParam();
  eng::Settings::instance().storeBool("Rate_Once", rated);
  eng::Settings::instance().flush();
  ASSERT_NO_FATAL_FAILURE(Enter(1));
  EXPECT_EQ(game.rec().countHost("showFullAd"), 1u);

  BedRoom_View* room = scene;
  game.seconds(3.0);  // the bin slides in
  BinAll(room);
  EXPECT_FALSE(room->Litter.Active());
  game.seconds(5.5);  // the bin leaves, the tool panel comes

  for (int k = 1; k <= BedRoom_View::Tool_Count; ++k) {
    SCOPED_TRACE(k);
    ASSERT_EQ(room->Stage, k);
    if (k == 2) {
      // A quick take while the first tool is still on its way out keeps the new tool in the
      // finger.
      const Point item = room->Tools.Item(2)->position();
      game.tap(item);
      game.seconds(1.6);
      EXPECT_EQ(room->Finger_Sprite->position(), item);
      EXPECT_EQ(room->Finger_Sprite->pictureName(), "Tidora_bedroom_panel_item_2.png");
    } else {
      Tap(room->Tools.Item(k));
    }
    ASSERT_EQ(room->Drag_Mode, k);
    for (eng::Sprite* spot : room->Dust[k - 1]) {
      if (k <= 2) {
        Rub_Clean(spot);
      } else {
        Touch_Once(spot);
      }
    }
    EXPECT_EQ(room->Done_Counter[k - 1], room->Dust_Count[k - 1]);
    game.seconds(k == 1 ? 0.2 : 1.5);
  }

  EXPECT_TRUE(Setting_BedRoom_View->panel_open);
  EXPECT_EQ(game.rec().countHost("showRatingBarDialog"), rated ? 0u : 1u);
  EXPECT_EQ(Bursts(), 10u + 8 + 5 + 5 + 2 + 2);
  EXPECT_EQ(Effects("spa_glitter.mp3"), Bursts());
  EXPECT_EQ(Effects("hammer_1.mp3"), 5u * 6);
  EXPECT_GE(Effects("Rubbing.mp3"), 13u);
  EXPECT_TRUE(game.rec().hasLog("Tool_2_Complete_counter=5"));
  EXPECT_TRUE(game.rec().hasLog("Tool_5_Complete_counter=2"));
  EXPECT_EQ(testkit::loopsPlaying(game.rec()), 0u);
  EXPECT_FALSE(Is_Effect_Sound_Playing);

  // Home on the opened panel leads back to the level map.
  game.seconds(1.0);
  Tap(Setting_BedRoom_View->panel_items[1]);
  EXPECT_TRUE(game.waitFor("Level_Screen", 12.0));
  EXPECT_EQ(game.rec().countHost("showRatingBarDialog"), rated ? 0u : 1u);
}

INSTANTIATE_TEST_SUITE_P(RateOnce, BedroomLevelTest, ::testing::Bool());

}  // namespace

// Level 7 played from the level map to its end, as a player would.
#include <gtest/gtest.h>

#include <algorithm>

#include "app/Globals.h"
#include "scenes/home/LivingRoom_View.h"
#include "shell/Setting_Playarea.h"
#include "support/LevelTest.h"

using eng::Point;

namespace {

class LivingRoomLevelTest : public testkit::LevelTest<LivingRoom_View> {
 protected:
  // The work loop's latest play is still running.
  bool Loop_Playing() {
    unsigned id = 0;
    for (const eng::SoundEvent& e : game.rec().sounds) {
      if (e.op == "effect" && e.loop && e.file == "Rubbing.mp3") id = e.id;
    }
    const std::vector<unsigned> playing = eng::Audio::instance().playingSounds();
    return id != 0 && std::find(playing.begin(), playing.end(), id) != playing.end();
  }

  void Rub_Clean(eng::Sprite* spot) {
    testkit::rubClean(game.h(), spot, At(spot));
    EXPECT_EQ(spot->tag(), 100);
  }
};

TEST_F(LivingRoomLevelTest, FromTheLevelMapToTheEnd) {
  ASSERT_NO_FATAL_FAILURE(Enter(7));
  LivingRoom_View* room = scene;
  ASSERT_NE(Setting_LivingRoom_View, nullptr);
  EXPECT_EQ(Setting_LivingRoom_View->position(), Point(10, 600));
  eng::Sprite* hand = room->Hint_Hand;
  const std::size_t ratings_before = game.rec().countHost("showRatingBarDialog");

  // The litter: five items into the bin, each popping up the bedroom's picture of its number.
  game.seconds(3.0);
  for (int i = 0; i < room->Litter.Count(); ++i) {
    game.h().drag(At(room->Litter.Item(i)), At(room->Litter.Drop_Target()), 0.5);
    EXPECT_EQ(room->Litter.Item(i)->tag(), 100) << "litter " << i + 1;
    EXPECT_EQ(room->Litter.Copy(i)->pictureName(),
              "Tidora_bedroom_Garbauge_" + std::to_string(i + 1) + ".png");
  }
  // The hand stays on the bin until the phase ends a second after the last drop.
  game.seconds(0.5);
  EXPECT_TRUE(hand->isShown());
  EXPECT_NEAR(hand->x(), room->Litter.Drop_Target()->x(), 1e-3);
  EXPECT_TRUE(room->Litter.Active());
  game.seconds(0.7);
  EXPECT_FALSE(room->Litter.Active());
  EXPECT_FALSE(hand->isShown());
  game.seconds(3.6);  // 4.8 s: the panel is on its way, no hint yet
  EXPECT_FALSE(hand->isShown());
  game.seconds(0.4);
  EXPECT_TRUE(hand->isShown());
  EXPECT_NEAR(hand->x(), room->Tools.Item(1)->x(), 1e-3);
  EXPECT_EQ(room->Tools.Pane()->position(), Point(0, 0));

  for (int k = 1; k <= LivingRoom_View::Tool_Count; ++k) {
    SCOPED_TRACE(k);
    ASSERT_EQ(room->Stage, k);
    Tap(room->Tools.Item(k));
    ASSERT_EQ(room->Drag_Mode, k);
    if (k == 4) {
      // A second take while the tool is in the finger leaves one motion on the hand.
      Tap(room->Tools.Item(k));
      EXPECT_EQ(hand->actionCount(), 1u);
      game.seconds(1.0);  // the slow motion: from 100 above the spot down to 50 in 1 s
      EXPECT_NEAR(hand->y(), room->Dust[3][0]->y() + 50, 1.0f);
    }
    for (eng::Sprite* spot : room->Dust[k - 1]) {
      if (k <= 2) {
        Rub_Clean(spot);
        continue;
      }
      const Point c = At(spot);
      const std::size_t loops = Effects("Rubbing.mp3");
      game.h().down(c.x + 2, c.y);
      game.h().move(c.x, c.y);
      EXPECT_EQ(spot->tag(), 100);
      game.seconds(1.0);
      // Tools 4 and 5 play the work loop during their step; a lift stops it, the step goes on.
      EXPECT_EQ(Loop_Playing(), k >= 4);
      EXPECT_EQ(Effects("Rubbing.mp3"), loops + (k >= 4 ? 1 : 0));
      game.h().up(c.x, c.y);
      EXPECT_FALSE(Loop_Playing());
      game.seconds(2.1);
    }
    EXPECT_EQ(room->Done_Counter[k - 1], room->Dust_Count[k - 1]);
    if (k < LivingRoom_View::Tool_Count) {
      // The panel comes back, and the next tool waits with no hint on it.
      game.seconds(1.5);
      EXPECT_EQ(room->Stage, k + 1);
      EXPECT_FALSE(hand->isShown());
      EXPECT_FALSE(Is_Effect_Sound_Playing);
    }
  }

  // The level end comes a second after the last tool: the panel opens, half a second later one
  // rating request.
  game.seconds(0.7);
  EXPECT_FALSE(Setting_LivingRoom_View->panel_open);
  game.seconds(0.3);
  EXPECT_TRUE(Setting_LivingRoom_View->panel_open);
  game.seconds(0.6);
  EXPECT_EQ(game.rec().countHost("showRatingBarDialog"), ratings_before + 1);
  game.seconds(2.0);
  EXPECT_EQ(game.rec().countHost("showRatingBarDialog"), ratings_before + 1);

  EXPECT_EQ(Bursts(), 5u + 3 + 3 + 3 + 1 + 1);
  EXPECT_EQ(Effects("spa_glitter.mp3"), Bursts());
  EXPECT_EQ(Effects("hammer_1.mp3"), 3u * 6);
  EXPECT_TRUE(game.rec().hasLog("Tool_2_Complete_counter=3"));
  EXPECT_TRUE(game.rec().hasLog("Tool_5_Complete_counter=1"));
  EXPECT_FALSE(Loop_Playing());
}

}  // namespace

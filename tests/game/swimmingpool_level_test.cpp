// Level 13 played from the level map to its end, as a player would: the room unlocked through
// the rewarded video, the litter, the brush, the net.
#include <gtest/gtest.h>

#include "app/Globals.h"
#include "scenes/outdoor/SwimmingPool_View.h"
#include "shell/Setting_Playarea.h"
#include "support/LevelTest.h"

using eng::Point;

namespace {

// The net's probe stands this far from the finger (window units).
constexpr Point kProbeOffset{-70, -40};

class SwimmingPoolLevelTest : public testkit::LevelTest<SwimmingPool_View> {
 protected:
  void Enter_Pool() {
    ASSERT_NO_FATAL_FAILURE(Enter_Unlocked(13));
    EXPECT_TRUE(eng::Settings::instance().boolValue("Lock_Level_13_open"));
    pool = scene;
  }

  // A stroke that starts beside the spot and rubs it until it is clean.
  void Scrub_Clean(eng::Sprite* spot) {
    const Point c = At(spot);
    testkit::rubClean(game.h(), spot, {c.x, c.y - 90});
    EXPECT_EQ(spot->tag(), 2);
    EXPECT_EQ(spot->alpha(), 0);
  }

  // Where the finger goes for the probe to stand on `p`.
  static Point Finger_For(Point p) { return p - kProbeOffset; }

  // Down beside the water, then one move that brings the probe onto `p`; the finger stays down.
  void Net_To(Point p) {
    game.h().down(900, 150);
    const Point f = Finger_For(p);
    game.h().move(f.x, f.y);
  }

  SwimmingPool_View* pool = nullptr;
};

TEST_F(SwimmingPoolLevelTest, FromTheLevelMapToTheEnd) {
  ASSERT_NO_FATAL_FAILURE(Enter_Pool());
  ASSERT_NE(Setting_SwimmingPool_View, nullptr);
  EXPECT_EQ(Setting_SwimmingPool_View->position(), Point(10, 600));
  eng::Sprite* hand = pool->Hint_Hand;
  eng::Sprite* net = pool->Finger_Sprite;
  const std::size_t ratings_before = game.rec().countHost("showRatingBarDialog");

  // The litter: five items into the bin, a burst at the bin for each.
  ASSERT_NO_FATAL_FAILURE(Bin_All(pool->Litter));
  EXPECT_EQ(Bursts(), 5u);
  const Point bin = pool->Litter.Drop_Target()->position();
  for (std::size_t i = 0; i < 5; ++i) EXPECT_EQ(Burst(i), bin) << i;

  // The panel is still away: a touch where the brush will stand takes nothing.
  game.seconds(1.5);
  EXPECT_FALSE(pool->Litter.Active());
  const std::size_t taps = Taps();
  game.tap({93, 545});
  EXPECT_EQ(pool->Drag_Mode, 0);
  EXPECT_TRUE(pool->Tools.Item(1)->isShown());
  EXPECT_EQ(Taps(), taps);
  // 5.5 s after the last drop: the panel is in and the hand points at the brush.
  game.seconds(4.1);
  EXPECT_EQ(pool->Tools.Pane()->position(), Point(0, 0));
  ASSERT_EQ(pool->Stage, SwimmingPool_View::Take_Brush);
  EXPECT_TRUE(hand->isShown());
  EXPECT_NEAR(hand->x(), pool->Tools.Item(1)->x(), 1e-3);

  // The brush scrubs the five spots; a clean spot gives no burst of its own.
  Tap(pool->Tools.Item(1));
  EXPECT_EQ(pool->Drag_Mode, SwimmingPool_View::Brush);
  EXPECT_EQ(pool->Stage, SwimmingPool_View::Take_Nothing);
  EXPECT_EQ(pool->Tools.Item(1)->tag(), 2);
  EXPECT_EQ(net->pictureName(), "Tidora_SwimmingPool_panel_item_1.png");
  for (eng::Sprite* spot : pool->Dirt) Scrub_Clean(spot);
  EXPECT_EQ(pool->Dirt_Done, 5);
  EXPECT_EQ(pool->Drag_Mode, SwimmingPool_View::Held);
  EXPECT_EQ(Bursts(), 5u);
  EXPECT_FALSE(Is_Effect_Sound_Playing);
  // The brush leaves; 2 s after the cleaning the burst at the window centre, at 3.5 s the net.
  game.seconds(2.05);
  ASSERT_EQ(Bursts(), 6u);
  EXPECT_EQ(Burst(5), Point(512, 384));
  EXPECT_GT(net->x(), 1024.0f);
  game.seconds(1.5);
  ASSERT_EQ(pool->Stage, SwimmingPool_View::Take_Net);
  EXPECT_NEAR(hand->x(), pool->Tools.Item(2)->x(), 1e-3);
  game.seconds(0.5);  // the panel comes to rest
  EXPECT_EQ(pool->Tools.Pane()->position(), Point(0, 0));

  Tap(pool->Tools.Item(2));
  ASSERT_EQ(pool->Drag_Mode, SwimmingPool_View::Net);
  EXPECT_EQ(net->pictureName(), "Tidora_SwimmingPool_panel_item_2.png");
  // Tapping the used brush or net again takes nothing.
  const std::size_t taps_after_net = Taps();
  // The panel is parked: tap where the items stand when it is in.
  game.tap(pool->Tools.Item(1)->position());
  game.tap(pool->Tools.Item(2)->position());
  EXPECT_EQ(Taps(), taps_after_net);
  EXPECT_EQ(net->pictureName(), "Tidora_SwimmingPool_panel_item_2.png");

  // Items 1, 2, 3 and 6 one at a time.
  int caught = 0;
  for (int i : {0, 1, 2, 5}) {
    SCOPED_TRACE(i + 1);
    eng::Sprite* item = pool->Pool_Items[i];
    Net_To(item->position());
    ASSERT_EQ(pool->Drag_Mode, SwimmingPool_View::Held);
    EXPECT_EQ(net->position(), item->position() + Point(90, 0));
    EXPECT_FALSE(hand->isShown());
    // The net catches nothing else while it scoops.
    game.h().move(Finger_For(pool->Pool_Items[3]->position()).x,
                  Finger_For(pool->Pool_Items[3]->position()).y);
    EXPECT_EQ(pool->Pool_Items[3]->tag(), 1);
    game.seconds(1.0);
    EXPECT_NEAR(net->angle(), -45.0f, 3.0f);
    game.seconds(0.75);  // 1.75 s: the item is in the net
    EXPECT_FALSE(item->isShown());
    EXPECT_EQ(item->tag(), 2);
    EXPECT_EQ(net->pictureName(), "Tidora_swimmingpool_stand_" + std::to_string(i + 1) + ".png");
    game.seconds(1.0);  // 2.75 s: on the pile
    EXPECT_TRUE(pool->Pile_Copies[i]->isShown());
    EXPECT_EQ(net->position(), pool->Pile_Copies[i]->position());
    EXPECT_EQ(net->pictureName(), "Tidora_SwimmingPool_panel_item_2.png");
    game.seconds(0.5);
    EXPECT_EQ(pool->Catch_Counter, ++caught);
    // The net rests by the pool for 0.7 s and then follows the finger again.
    game.seconds(0.6);
    EXPECT_EQ(net->position(), Point(786, 230));
    game.h().move(500, 150);
    EXPECT_EQ(net->position(), Point(786, 230));
    game.seconds(0.2);
    EXPECT_EQ(pool->Drag_Mode, SwimmingPool_View::Net);
    game.h().up(500, 150);
  }
  EXPECT_EQ(Effects("digging.mp3"), 8u);

  // Items 4 and 5 in one move: both catches run side by side and end together as the fifth and
  // sixth; the fifth's give-back of the net must not bring it back after the level end.
  const Point between = (pool->Pool_Items[3]->position() + pool->Pool_Items[4]->position()) * 0.5f;
  Net_To(between);
  EXPECT_EQ(pool->Drag_Mode, SwimmingPool_View::Held);
  game.seconds(3.25);
  EXPECT_EQ(pool->Catch_Counter, 6);
  EXPECT_TRUE(pool->Pile_Copies[3]->isShown());
  EXPECT_TRUE(pool->Pile_Copies[4]->isShown());
  ASSERT_EQ(Bursts(), 7u);
  EXPECT_EQ(Burst(6), Point(512, 384));
  game.seconds(1.0);
  EXPECT_EQ(pool->Drag_Mode, SwimmingPool_View::Held);
  game.h().move(400, 150);
  EXPECT_GT(net->x(), 1024.0f);
  for (eng::Sprite* copy : pool->Pile_Copies) EXPECT_EQ(copy->alpha(), 0);
  game.h().up(400, 150);

  // 2.5 s after the last landing the panel opens; 0.5 s later one rating request.
  game.seconds(1.3);  // 5.6 s from the catch
  EXPECT_FALSE(Setting_SwimmingPool_View->panel_open);
  game.seconds(0.2);
  EXPECT_TRUE(Setting_SwimmingPool_View->panel_open);
  game.seconds(0.6);
  EXPECT_EQ(game.rec().countHost("showRatingBarDialog"), ratings_before + 1);
  game.seconds(3.0);
  EXPECT_EQ(game.rec().countHost("showRatingBarDialog"), ratings_before + 1);
  EXPECT_GT(net->x(), 1024.0f);

  EXPECT_EQ(Effects("digging.mp3"), 12u);
  EXPECT_EQ(Effects("spa_glitter.mp3"), Bursts());
  EXPECT_EQ(Taps(), 5u + 2 + 1);  // the litter, the two tools, the panel opening
  EXPECT_GE(Effects("Rubbing.mp3"), 5u);
  EXPECT_EQ(testkit::loopsPlaying(game.rec()), 0u);

  // Out by the back key: the panel's global goes with the scene.
  ASSERT_TRUE(game.leaveLevelByBackKey());
  EXPECT_EQ(Setting_SwimmingPool_View, nullptr);
}

TEST_F(SwimmingPoolLevelTest, LitterBeforeTheBinHasArrivedIsNotTakenWhereItIsShown) {
  ASSERT_NO_FATAL_FAILURE(Enter_Pool());
  game.seconds(1.5);  // the bin is still on its way
  eng::Sprite* item = pool->Litter.Item(0);
  const Point at = item->position();
  game.tap(At(item));
  EXPECT_EQ(item->tag(), 1);
  EXPECT_EQ(item->position(), at);
  game.seconds(1.6);
  game.tap(At(item));
  EXPECT_EQ(item->tag(), 2);
}

}  // namespace

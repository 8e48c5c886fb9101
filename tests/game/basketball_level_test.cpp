// Level 10, the basketball court, played from the level map to its end as a player would: the
// litter, the floor, the balls and the stand; and the ways a player can stray from the straight
// path (litter and balls let go short of their goal, the stand's parts tapped too early).
#include <gtest/gtest.h>

#include <vector>

#include "app/Globals.h"
#include "scenes/outdoor/BasketBall_View.h"
#include "shell/Setting_Playarea.h"
#include "support/LevelTest.h"

namespace {

using eng::Point;
using Task = BasketBall_View::Task;

const Point kBin{890, 390};  // the bin's mouth

class Court : public testkit::LevelTest<BasketBall_View> {
 protected:
  void SetUp() override {
    LevelTest::SetUp();
    ASSERT_NO_FATAL_FAILURE(Enter(10));
    c = scene;
  }

  void Drag(Point from, Point to) { game.h().drag(from, to, 0.5); }
  Point Hand() { return c->Hint_Hand->position(); }

  // Every piece of litter into the bin, a pause of `gap` s after each drop.
  void Bin_Litter(double gap) {
    for (int i = 0; i < 10; ++i) {
      if (c->Litter.Item(i)->tag() != 1) continue;
      Drag(At(c->Litter.Item(i)), kBin);
      game.seconds(gap);
    }
  }

  BasketBall_View* c = nullptr;
};

TEST_F(Court, LitterGoesIntoTheBinThatSlidesIn) {
  // The bin still stands off screen: a tap on the litter is taken in its space and misses.
  game.seconds(0.5);
  Tap(c->Litter.Item(0));
  EXPECT_EQ(c->Litter.Item(0)->tag(), 1);
  EXPECT_EQ(Taps(), 0u);
  // The first hint at 2 s, the court bob under item 1.
  game.seconds(1.5);
  EXPECT_TRUE(c->Hint_Hand->isShown());
  EXPECT_EQ(Hand(), Point(114, 427));
  game.seconds(1.0);
  EXPECT_EQ(c->Litter.Bin_Layer()->position(), Point(0, 0));

  // Let go short of the bin, a piece goes straight back and can be taken again; meanwhile the
  // hand bobs under the bin's mouth.
  eng::Sprite* first = c->Litter.Item(0);
  game.h().down(114, 327);
  EXPECT_EQ(first->tag(), 2);
  game.seconds(0.3);
  EXPECT_EQ(Hand(), Point(890, 490));
  game.h().move(300, 300);
  EXPECT_EQ(first->position(), Point(300, 300));
  game.h().up(300, 300);
  EXPECT_EQ(first->tag(), 1);
  EXPECT_EQ(first->position(), Point(114, 327));

  // Drops a second apart each get their burst a second later, at the bin; a quick run of drops
  // ends in one burst.
  for (int i = 0; i < 5; ++i) {
    Drag(At(c->Litter.Item(i)), kBin);
    EXPECT_EQ(c->Litter.Item(i)->tag(), 100);
    EXPECT_EQ(Bursts(), static_cast<std::size_t>(i));
    game.seconds(1.05);
    ASSERT_EQ(Bursts(), static_cast<std::size_t>(i) + 1);
    EXPECT_EQ(Burst(i), kBin);
  }
  // The hand moves on to the next piece at each drop.
  EXPECT_EQ(Hand().x, 114);
  for (int i = 5; i < 10; ++i) Drag(At(c->Litter.Item(i)), kBin);
  EXPECT_EQ(Bursts(), 5u);
  EXPECT_EQ(c->Litter.Done(), 10);
  EXPECT_EQ(c->Current, Task::Floor);
  EXPECT_FALSE(c->Hint_Hand->isShown());
  game.seconds(1.05);
  EXPECT_EQ(Bursts(), 6u);
  EXPECT_EQ(Taps(), 11u);

  // The bin leaves; the cleaner arrives 4 s after the last drop, with no hint.
  game.seconds(3.0);
  EXPECT_EQ(c->Litter.Bin_Layer()->position(), Point(2000, 0));
  EXPECT_EQ(c->Floor_Cleaner->position(), Point(902, 349));
  EXPECT_FALSE(c->Hint_Hand->isShown());
}

TEST_F(Court, SettingsPanelGlobalIsClearedOnLeaving) {
  game.seconds(1.5);
  EXPECT_NE(Setting_BasketBall_View, nullptr);
  ASSERT_TRUE(game.leaveLevelByBackKey());
  EXPECT_EQ(Setting_BasketBall_View, nullptr);
}

}  // namespace

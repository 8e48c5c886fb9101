// Level 12, the ice-cream truck, played as a player would: its room is unlocked on the level map
// by a rewarded video, then the dirt is rubbed off, seven loose items are hammered, the menu board
// is tapped and the level ends. Played with sound effects on and off (the timings are the same),
// with taken tools and wrong targets touched again along the way.
#include <gtest/gtest.h>

#include <vector>

#include "app/Globals.h"
#include "scenes/vehicles/IceCreamTruck_View.h"
#include "shell/Setting_Playarea.h"
#include "support/LevelTest.h"

namespace {

using eng::Point;
using View = IceCreamTruck_View;

class IceCreamTruck : public testkit::LevelTest<View>, public ::testing::WithParamInterface<bool> {
 protected:
  void SetUp() override {
    LevelTest::SetUp();
    eng::Settings::instance().storeBool(keys::IS_VFX_Sound, Vfx());
    eng::Settings::instance().flush();
    // The room is locked: it asks for the video, and the host's reward opens it.
    ASSERT_NO_FATAL_FAILURE(Enter_Unlocked(12));
    EXPECT_TRUE(eng::Settings::instance().boolValue(keys::Lock_Level_12_open));
    t = scene;
  }
  bool Vfx() const { return GetParam(); }
  // Plays of an effect that only sound while effects are on.
  std::size_t Heard(std::size_t with_effects) const { return Vfx() ? with_effects : 0; }

  // The hand's standard bob over `target` has just started (or runs since a while).
  void Expect_Hand_On(const eng::Sprite* hand, const eng::Node* target) {
    EXPECT_TRUE(hand->isShown());
    EXPECT_EQ(hand->x(), target->x());
    EXPECT_GE(hand->y(), target->y() + 50);
    EXPECT_LE(hand->y(), target->y() + 100);
  }
  void Expect_Burst_On(std::size_t i, const eng::Node* n) {
    ASSERT_GT(Bursts(), i);
    EXPECT_EQ(Burst(i), n->position());
  }

  // One hammer contact at `at`, from below it.
  void Hammer_At(Point at) {
    game.h().down(at.x, at.y + 150);
    game.h().move(at.x, at.y);
    game.h().up(at.x, at.y);
  }
  // Item i is fixed: 5.5 s from the contact the hammer is back in the finger.
  void Fix(int i);

  View* t = nullptr;
};

void IceCreamTruck::Fix(int i) {
  eng::Sprite* item = t->Loose_Items[i];
  const int done = t->Done_Counter;
  const std::size_t blows = Effects("hammer_1.mp3");
  Hammer_At(At(item));
  EXPECT_EQ(t->Drag_Mode, View::Busy);
  EXPECT_FALSE(t->Hint_Hand->isShown());
  // Moves change nothing while the item is fixed; it stays ready until its fade.
  game.h().drag(Point{600, 150}, Point{800, 150}, 0.5);
  game.seconds(0.3);
  EXPECT_EQ(t->Hammer->position(), item->position() + Point(20, 50));
  EXPECT_EQ(item->tag(), 1);
  game.seconds(0.2);
  EXPECT_EQ(t->Hammer->pictureName().rfind("Tidora_GARDEN_horse_Tool_3_Anim_", 0), 0u);
  ASSERT_TRUE(game.waitUntil([&] { return t->Done_Counter == done + 1; }, 4.5));
  EXPECT_EQ(item->tag(), 2);
  EXPECT_EQ(t->Hammer->pictureName(), "Tidora_GARDEN_Horse_Level_1_Tool_3.png");
  EXPECT_EQ(Effects("hammer_1.mp3"), blows + Heard(5));
  game.seconds(0.5);
  EXPECT_EQ(item->alpha(), 0);
  EXPECT_EQ(t->Drag_Mode, done + 1 < t->Item_Count ? View::Hammering : View::Busy);
}

TEST_P(IceCreamTruck, PlaysFromTheLevelMapToItsEnd) {
  EXPECT_EQ(Setting_IceCreamTruck_View->position(), Point(10, 600));
  EXPECT_EQ(t->Drag_Mode, View::Empty_Hand);
  // Hand 2 bobs at the rub tool; hand 1 waits off screen.
  Expect_Hand_On(t->Hint_Hand_2, t->Rub_Tool);
  EXPECT_EQ(t->Hint_Hand->position(), Point(5000, 432));
  EXPECT_FLOAT_EQ(t->Hint_Hand->angle(), 0.0f);

  // The hammer and the board do nothing yet.
  Tap(t->Hammer);
  Tap(t->Menu_Board);
  EXPECT_EQ(t->Hammer->tag(), 1);
  EXPECT_EQ(t->Menu_Board->tag(), 1);
  EXPECT_EQ(Taps(), 0u);

  Tap(t->Rub_Tool);
  EXPECT_EQ(t->Rub_Tool->tag(), 2);
  EXPECT_EQ(t->Drag_Mode, View::Rubbing_Dirt);
  EXPECT_EQ(t->Rub_Tool->pictureName(), "Tidora_IceCreamTruck_Tool_1_USE.png");
  EXPECT_FALSE(t->Hint_Hand_2->isShown());
  Expect_Hand_On(t->Hint_Hand, t->Dirt);
  Tap(t->Rub_Tool);  // taken already
  EXPECT_EQ(Taps(), Heard(1));

  // The dirt falls by 2 in each move on it: 123 moves leave it at 9, the 124th cleans it. Moves
  // beside the truck only carry the tool.
  const Point dirt = At(t->Dirt);
  game.h().down(900, 150);
  game.h().move(880, 150);
  EXPECT_EQ(t->Rub_Tool->position(), Point(880, 150));
  for (int i = 0; i < 123; ++i) game.h().move(dirt.x + (i % 2 ? 4.0f : -4.0f), dirt.y);
  EXPECT_EQ(t->Dirt->alpha(), 9);
  EXPECT_FALSE(t->Hint_Hand->isShown());
  EXPECT_EQ(Effects("Rubbing.mp3"), Heard(1));
  game.h().move(dirt.x, dirt.y);
  game.h().up(dirt.x, dirt.y);
  EXPECT_EQ(t->Dirt->alpha(), 0);
  EXPECT_EQ(t->Drag_Mode, View::Busy);
  EXPECT_FALSE(Is_Effect_Sound_Playing);

  // 0.5 s on the rub tool leaves, at 2 s the burst, at 2.5 s hand 2 on the hammer, which can be
  // taken from 3 s.
  const Point rub_at = t->Rub_Tool->position();
  game.seconds(1.6);
  EXPECT_EQ(t->Rub_Tool->position(), rub_at + Point(1500, 0));
  game.seconds(0.5);
  EXPECT_EQ(Bursts(), 1u);
  Expect_Burst_On(0, t->Dirt);
  game.seconds(0.5);
  Expect_Hand_On(t->Hint_Hand_2, t->Hammer);
  Tap(t->Hammer);
  EXPECT_EQ(t->Hammer->tag(), 1);
  game.seconds(0.5);
  EXPECT_EQ(t->Stage, View::Take_Hammer);
  game.tap(rub_at - Point(1500, 0));  // where the rub tool stood: nothing
  Tap(t->Hammer);
  EXPECT_EQ(t->Drag_Mode, View::Hammering);
  EXPECT_EQ(t->Hammer->pictureName(), "Tidora_GARDEN_Horse_Level_1_Tool_3.png");
  Expect_Hand_On(t->Hint_Hand, t->Loose_Items[0]);
  EXPECT_EQ(Taps(), Heard(2));

  // Between items 3 and 4 the hammer meets both; item 3 comes first in item order.
  const Point between = (At(t->Loose_Items[2]) + At(t->Loose_Items[3])) * 0.5f;
  const eng::Extent size = t->Hammer->bounds().size;
  const eng::Box there(between.x - size.width / 2, between.y - size.height / 2, size.width,
                       size.height);
  ASSERT_TRUE(there.overlaps(t->Loose_Items[2]->bounds()));
  ASSERT_TRUE(there.overlaps(t->Loose_Items[3]->bounds()));
  Hammer_At(between);
  game.seconds(5.5);
  EXPECT_EQ(t->Loose_Items[2]->tag(), 2);
  EXPECT_EQ(t->Loose_Items[3]->tag(), 1);
  Expect_Hand_On(t->Hint_Hand, t->Loose_Items[0]);
  // The rest in any order; the hand always goes to the first one left.
  for (int i : {3, 6, 1, 0, 5}) {
    SCOPED_TRACE(i + 1);
    Fix(i);
    Expect_Hand_On(t->Hint_Hand, t->Loose_Items[View::First_Ready(t->Loose_Items)]);
  }
  Fix(4);
  EXPECT_EQ(t->Done_Counter, 7);
  EXPECT_EQ(Bursts(), 1u);  // no burst of their own

  // After the seventh: the hammer leaves, the burst on the truck with hand 2 on the board, and
  // the board may be tapped from 1.5 s.
  game.seconds(1.0);
  EXPECT_EQ(Bursts(), 2u);
  Expect_Burst_On(1, t->Truck);
  Expect_Hand_On(t->Hint_Hand_2, t->Menu_Board);
  game.seconds(0.5);
  EXPECT_EQ(t->Stage, View::Tap_Menu_Board);
  Tap(t->Menu_Board);
  EXPECT_EQ(t->Menu_Board->pictureName(), "Tidora_IceCreamTruck_Board_Done.png");
  EXPECT_EQ(t->Menu_Board->position(), Point(911, 284));
  Expect_Burst_On(2, t->Menu_Board);
  EXPECT_FALSE(t->Hint_Hand_2->isShown());
  Tap(t->Menu_Board);  // one tap only
  EXPECT_EQ(Bursts(), 3u);
  EXPECT_EQ(Taps(), Heard(3));

  // 1 s after the board the panel opens, 0.5 s later the rating is asked for, once.
  game.seconds(0.9);
  EXPECT_FALSE(Setting_IceCreamTruck_View->panel_open);
  game.seconds(0.2);
  EXPECT_TRUE(Setting_IceCreamTruck_View->panel_open);
  EXPECT_EQ(game.rec().countHost("showRatingBarDialog"), 0u);
  game.seconds(0.5);
  EXPECT_EQ(game.rec().countHost("showRatingBarDialog"), 1u);

  EXPECT_EQ(Effects("hammer_1.mp3"), Heard(35));
  EXPECT_EQ(Effects("spa_glitter.mp3"), Heard(3));
  EXPECT_EQ(testkit::loopsPlaying(game.rec()), 0u);
  game.seconds(3.0);
  EXPECT_EQ(game.rec().countHost("showRatingBarDialog"), 1u);
  EXPECT_TRUE(game.leaveLevelByBackKey());
}

INSTANTIATE_TEST_SUITE_P(Effects, IceCreamTruck, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "On" : "Off"; });

}  // namespace

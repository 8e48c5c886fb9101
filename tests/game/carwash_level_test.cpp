// Level 8, the car wash, played from the level map as a player would: the foam, the spray, six
// wipes and the tyre, then the colour buttons; once straight through, and once with every tool
// taken again during and after its step.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/Globals.h"
#include "scenes/vehicles/CarCleaning_View.h"
#include "shell/Setting_Playarea.h"
#include "support/LevelTest.h"

namespace {

using eng::Point;
using View = CarCleaning_View;

class CarWash : public testkit::LevelTest<View> {
 protected:
  void SetUp() override {
    LevelTest::SetUp();
    ASSERT_NO_FATAL_FAILURE(Enter(8));
    c = scene;
  }

  // Tool k's resting place on the panel, which takes it wherever the panel stands.
  Point Item_Place(int k) { return c->Tools.Item(k)->position(); }
  void Take(int k) { game.tap(Item_Place(k)); }

  // `n` move events on `at`, 4 units to either side, with the finger down since `from`.
  void Moves(Point from, Point at, int n) {
    game.h().down(from.x, from.y);
    for (int i = 0; i < n; ++i) game.h().move(at.x + (i % 2 ? 4.0f : -4.0f), at.y);
  }
  void Lift() { game.h().up(0, 0); }
  // One contact: down beside the spot, one move onto it, up.
  void Touch(const eng::Node* target) {
    const Point at = At(target);
    game.h().down(at.x, at.y - 120);
    game.h().move(at.x, at.y);
    game.h().up(at.x, at.y);
  }

  void Expect_Burst_At(std::size_t i, Point at) {
    ASSERT_GT(Bursts(), i);
    EXPECT_NEAR(Burst(i).x, at.x, 1e-3);
    EXPECT_NEAR(Burst(i).y, at.y, 1e-3);
  }
  // The hand's bob on panel item k has just started, 150 left of it.
  void Expect_Tool_Hint(int k) {
    ASSERT_TRUE(game.waitUntil([this] { return c->Hint_Hand->isShown(); }, 1.5));
    EXPECT_EQ(c->Hint_Hand->position(), Item_Place(k) + Point(-150, 0));
  }
  // Waits until the hint for tool k would have started, and checks there is none.
  void Expect_No_Tool_Hint() {
    game.seconds(2.0);
    EXPECT_FALSE(c->Hint_Hand->isShown());
    EXPECT_EQ(c->Hint_Hand->actionCount(), 0u);
  }

  void Foam_Step();
  void Spray_Step();
  void Wipe_Spot(int i);
  void Tyre_Step();
  void Colours_Drop_In();

  View* c = nullptr;
};

// The foam rises by 2 in each move on the big dirt: 125 moves bring it to 250, the 126th ends
// the step.
void CarWash::Foam_Step() {
  const Point dirt = At(c->Big_Dirt);
  Moves(dirt, dirt, 125);
  EXPECT_EQ(c->Foam->alpha(), 250);
  EXPECT_EQ(c->Stage, View::Take_Foam);
  EXPECT_FALSE(c->Hint_Hand->isShown());
  EXPECT_EQ(Effects("Bubble_playing.mp3"), 1u);
  game.h().move(dirt.x, dirt.y);
  Lift();
  EXPECT_EQ(c->Foam->alpha(), 255);
  EXPECT_EQ(c->Stage, View::Take_Spray);
  EXPECT_EQ(c->Drag_Mode, View::Busy);
  EXPECT_EQ(testkit::loopsPlaying(game.rec()), 0u);
  Expect_Burst_At(0, c->Big_Dirt->position());
}

// The spray: 125 moves take the foam from 255 to 5, the dirt alike, and raise the rinse water
// to 250; the 126th ends the step.
void CarWash::Spray_Step() {
  const Point dirt = At(c->Big_Dirt);
  Moves(dirt + Point(0, 60), dirt, 125);
  EXPECT_EQ(c->Foam->alpha(), 5);
  EXPECT_EQ(c->Big_Dirt->alpha(), 5);
  EXPECT_EQ(c->Rinse_Water->alpha(), 250);
  EXPECT_EQ(Effects("shower_playing.mp3"), 1u);
  game.h().move(dirt.x, dirt.y);
  Lift();
  EXPECT_EQ(c->Foam->alpha(), 0);
  EXPECT_EQ(c->Big_Dirt->alpha(), 0);
  EXPECT_EQ(c->Rinse_Water->alpha(), 255);
  EXPECT_EQ(c->Stage, View::Take_Wipe);
  EXPECT_EQ(c->Finger_Sprite->actionCount(), 1u);  // the frames stopped; only the exit runs
  Expect_Burst_At(1, c->Big_Dirt->position());
}

// Spot i is wiped: the tool wiggles beside it and 3 s later the spot counts, with a burst where
// it has slid to.
void CarWash::Wipe_Spot(int i) {
  eng::Sprite* spot = c->Wipe_Spots[i];
  const Point at = spot->position();
  const int before = c->Wipe_Counter;
  const std::size_t bursts = Bursts();
  Touch(spot);
  EXPECT_EQ(spot->tag(), 100);
  EXPECT_EQ(c->Drag_Mode, View::Busy);
  EXPECT_FALSE(c->Hint_Hand->isShown());
  ASSERT_TRUE(game.waitUntil([&] { return c->Wipe_Counter == before + 1; }, 3.2));
  EXPECT_EQ(c->Drag_Mode, before + 1 < c->Spot_Count ? View::Wiping : View::Busy);
  EXPECT_EQ(Bursts(), bursts + 1);
  Expect_Burst_At(bursts, spot->position());
  EXPECT_NEAR(Burst(bursts).y, at.y - 25, 1.5);  // halfway down its 1 s slide
  EXPECT_TRUE(game.rec().hasLog("Tool_3_Complete_counter=" + std::to_string(before + 1)));
}

void CarWash::Tyre_Step() {
  Touch(c->Front_Tyre);
  EXPECT_EQ(c->Stage, View::Colours);
  EXPECT_EQ(c->Drag_Mode, View::Busy);
  EXPECT_EQ(c->Finger_Sprite->position(), Point(673, 354));
  game.seconds(0.55);
  EXPECT_EQ(c->Finger_Sprite->pictureName(), "Tidora_car_Tool_4_use_6.png");
  const std::size_t bursts = Bursts();
  ASSERT_TRUE(game.waitUntil([&] { return Bursts() > bursts; }, 1.6));
  EXPECT_EQ(c->Front_Tyre->pictureName(), "Tidora_car_tyre_Back.png");
  // The burst shows in the middle of the car, not at the tyre.
  Expect_Burst_At(bursts, Point(473, 461));
}

// 1 s after the tyre's burst the first button drops in; every 0.6 s the next one follows, each
// starting 0.1 s after its neighbour has come to rest. A button still dropping in answers.
void CarWash::Colours_Drop_In() {
  const Point above(512, 768 + 500);
  for (eng::TapMenu* menu : c->Colour_Menus) EXPECT_EQ(menu->position(), above);
  ASSERT_TRUE(game.waitUntil([&] { return c->Colour_Menus[0]->position() != above; }, 1.1));
  game.seconds(0.5);
  EXPECT_EQ(c->Colour_Menus[0]->position(), Point(90, 678));
  EXPECT_EQ(c->Colour_Menus[1]->position(), above);
  game.seconds(0.6);
  EXPECT_EQ(c->Colour_Menus[1]->position(), Point(230, 678));
  EXPECT_EQ(c->Colour_Menus[2]->position(), above);
  // Button 7 shows at the top edge while it is still on its way down.
  eng::TapMenu* last = c->Colour_Menus[6];
  ASSERT_TRUE(game.waitUntil([&] { return last->y() < 760.0f; }, 3.0));
  ASSERT_GT(last->y(), 700.0f);
  const std::size_t bursts = Bursts();
  Tap(c->Colour_Buttons[6]);
  EXPECT_EQ(c->Body->pictureName(), "Tidora_car_Color_7.png");
  EXPECT_EQ(Bursts(), bursts + 1);
  game.seconds(0.5);
  for (int n = 1; n <= View::Colour_Count; ++n) {
    EXPECT_EQ(c->Colour_Menus[n - 1]->position(), Point(90 + 140.0f * (n - 1), 678)) << n;
  }
  EXPECT_FALSE(c->isTicking(&View::CarButton_Position));
}

TEST_F(CarWash, PlaysFromTheLevelMapThroughItsToolsToTheColours) {
  EXPECT_EQ(setting_panel_open_mode, 3);
  EXPECT_EQ(Setting_CarCleaning_View->position(), Point(-20, 400));
  EXPECT_FLOAT_EQ(c->Hint_Hand->angle(), -90.0f);
  for (const eng::Sprite* spot : c->Wipe_Spots) EXPECT_EQ(spot->tag(), 1);

  // The panel drops from above the top edge; 1.2 s after it starts, the hand points at item 1.
  Expect_Tool_Hint(1);
  EXPECT_EQ(c->Tools.Pane()->position(), Point(0, 0));
  Take(1);
  EXPECT_EQ(c->Drag_Mode, View::Foaming);
  EXPECT_FALSE(c->Tools.Item(1)->isShown());
  EXPECT_TRUE(c->Finger_Sprite->isShown());
  EXPECT_EQ(c->Finger_Sprite->pictureName(), "Tidora_car_Use_Item_1.png");
  EXPECT_FALSE(c->Hint_Hand->isShown());
  // A finger resting on the car changes nothing; moves beside it only move the finger.
  const Point beside(900, 120);
  Moves(beside, beside, 5);
  Lift();
  EXPECT_EQ(c->Foam->alpha(), 0);
  EXPECT_NEAR(c->Finger_Sprite->x(), beside.x, 4.0f);
  EXPECT_EQ(c->Finger_Sprite->y(), beside.y);
  game.seconds(1.0);
  EXPECT_EQ(c->Tools.Pane()->position(), Point(0, 400));
  Foam_Step();
  // The foam tool leaves off the right edge; the panel comes back with the hand on the spray.
  Expect_Tool_Hint(2);
  game.seconds(0.4);
  EXPECT_EQ(c->Finger_Sprite->x(), 1500.0f);
  EXPECT_TRUE(c->Finger_Sprite->isShown());

  Take(2);
  EXPECT_EQ(c->Finger_Sprite->pictureName(), "Tidora_car_Tool_1_use_1.png");
  game.seconds(0.25);
  EXPECT_EQ(c->Finger_Sprite->pictureName(), "Tidora_car_Tool_1_use_3.png");
  Spray_Step();
  Expect_Tool_Hint(3);
  // The rinse water fades out from the hint's start, in 1.5 s.
  game.seconds(1.6);
  EXPECT_EQ(c->Rinse_Water->alpha(), 0);

  Take(3);
  EXPECT_EQ(c->Finger_Sprite->pictureName(), "Tidora_car_Use_Item_3.png");
  for (int i = 0; i < c->Spot_Count; ++i) {
    SCOPED_TRACE(i + 1);
    Wipe_Spot(i);
    if (i + 1 < c->Spot_Count) {
      // The hand rests 1 s 50 left of the next spot, then swings out to 100 left of it.
      const eng::Sprite* next = c->Wipe_Spots[i + 1];
      EXPECT_EQ(c->Hint_Hand->position(), next->position() + Point(-50, 0));
      game.seconds(1.5);
      EXPECT_NEAR(c->Hint_Hand->x(), next->x() - 75, 1.0);
    }
  }
  EXPECT_EQ(c->Stage, View::Take_Tyre);
  Expect_Tool_Hint(4);

  Take(4);
  EXPECT_EQ(c->Finger_Sprite->pictureName(), "Tidora_car_Tool_4_use_1.png");
  Tyre_Step();
  Colours_Drop_In();

  // Every tap repaints the body and the mirror with a burst on the body, also in the colour
  // already shown; the glass stays.
  const std::size_t before = Bursts();
  const std::size_t taps = Taps();
  for (int n : {3, 3, 7, 1}) {
    Tap(c->Colour_Buttons[n - 1]);
    EXPECT_EQ(c->Body->pictureName(), "Tidora_car_Color_" + std::to_string(n) + ".png");
    EXPECT_EQ(c->Mirror->pictureName(),
              "Tidora_car_gllas_Mirror_Color_" + std::to_string(n) + ".png");
  }
  EXPECT_EQ(c->Glass->pictureName(), "Tidora_car_gllas.png");
  EXPECT_EQ(Bursts(), before + 4);
  Expect_Burst_At(before, c->Body->position());
  EXPECT_EQ(Taps(), taps);  // no sound but the burst's

  // Each tool clicked once; every burst glittered; no work sound plays on.
  EXPECT_EQ(Taps(), 4u);
  EXPECT_EQ(Bursts(), 1u + 1 + 6 + 1 + 1 + 4);
  EXPECT_EQ(Effects("spa_glitter.mp3"), Bursts());
  EXPECT_EQ(testkit::loopsPlaying(game.rec()), 0u);
  EXPECT_FALSE(Is_Effect_Sound_Playing);

  // A sender that is not one of the seven buttons changes nothing.
  for (int tag : {0, 8, -1, 1000}) {
    eng::Node* stray = eng::Node::make();
    stray->setTag(tag);
    c->Btn_Car_Color_Clicked(stray);
  }
  c->Btn_Car_Color_Clicked(nullptr);
  EXPECT_EQ(c->Body->pictureName(), "Tidora_car_Color_1.png");
  EXPECT_EQ(Bursts(), 1u + 1 + 6 + 1 + 1 + 4);

  // The car wash never ends by itself: no panel, no rating; the player leaves by the back key.
  game.seconds(5.0);
  EXPECT_FALSE(Setting_CarCleaning_View->panel_open);
  EXPECT_EQ(game.rec().countHost("showRatingBarDialog"), 0u);
  EXPECT_TRUE(game.leaveLevelByBackKey());
}

TEST_F(CarWash, ToolsTakenAgainDuringAndAfterTheirSteps) {
  // Foam tool taken before its hint is due: the hint never comes.
  game.seconds(0.5);
  Take(1);
  Expect_No_Tool_Hint();
  // A retake halfway repeats the whole take and keeps the foam where it was.
  const Point dirt = At(c->Big_Dirt);
  Moves(dirt, dirt, 60);
  Lift();
  EXPECT_EQ(c->Foam->alpha(), 120);
  Take(1);
  EXPECT_EQ(Taps(), 2u);
  EXPECT_EQ(c->Drag_Mode, View::Foaming);
  EXPECT_EQ(c->Finger_Sprite->position(), Item_Place(1));
  Moves(dirt, dirt, 66);
  Lift();
  EXPECT_EQ(c->Stage, View::Take_Spray);
  // After its step the foam tool is gone for good, and the later tools wait their turn.
  for (int k : {1, 3, 4}) Take(k);
  EXPECT_EQ(Taps(), 2u);
  EXPECT_EQ(c->Drag_Mode, View::Busy);

  // The spray taken while the foam tool is still on its way out stays in the finger.
  game.seconds(0.3);
  Take(2);
  game.seconds(1.4);
  EXPECT_EQ(c->Finger_Sprite->position(), Item_Place(2));
  Moves(dirt, dirt, 40);
  Lift();
  Take(2);  // the frames start afresh
  EXPECT_EQ(c->Finger_Sprite->pictureName(), "Tidora_car_Tool_1_use_1.png");
  Moves(dirt, dirt, 86);
  Lift();
  EXPECT_EQ(c->Stage, View::Take_Wipe);
  EXPECT_EQ(Bursts(), 2u);
  game.seconds(1.5);

  // A retake during a wipe gives the tool back at once: the next spot is wiped before the first
  // call-back, and each call-back keeps its own spot.
  Take(3);
  Touch(c->Wipe_Spots[0]);
  game.seconds(1.0);
  Take(3);
  EXPECT_EQ(c->Drag_Mode, View::Wiping);
  Touch(c->Wipe_Spots[0]);  // wiped already: nothing
  EXPECT_EQ(c->Drag_Mode, View::Wiping);
  Touch(c->Wipe_Spots[1]);
  EXPECT_EQ(c->Drag_Mode, View::Busy);
  ASSERT_TRUE(game.waitUntil([this] { return c->Wipe_Counter == 1; }, 2.5));
  Expect_Burst_At(2, c->Wipe_Spots[0]->position());
  ASSERT_TRUE(game.waitUntil([this] { return c->Wipe_Counter == 2; }, 1.5));
  Expect_Burst_At(3, c->Wipe_Spots[1]->position());
  // Both call-backs pointed the hand at spot 3; it runs one motion, not two.
  EXPECT_EQ(c->Hint_Hand->actionCount(), 1u);
  for (int i = 2; i < c->Spot_Count; ++i) {
    Touch(c->Wipe_Spots[i]);
    game.seconds(3.1);
  }
  EXPECT_EQ(c->Wipe_Counter, 6);
  EXPECT_EQ(Bursts(), 8u);
  EXPECT_EQ(c->Stage, View::Take_Tyre);
  Take(3);
  EXPECT_EQ(c->Drag_Mode, View::Busy);

  // The tyre tool taken before its hint: no hand bobs at the empty slot for the rest of the
  // scene.
  game.seconds(0.5);
  Take(4);
  Expect_No_Tool_Hint();
  Touch(c->Front_Tyre);
  EXPECT_EQ(c->Stage, View::Colours);
  Take(4);
  EXPECT_EQ(c->Drag_Mode, View::Busy);
  game.seconds(8.0);
  EXPECT_FALSE(c->Hint_Hand->isShown());
  EXPECT_EQ(Bursts(), 9u);
  EXPECT_EQ(Taps(), 2u + 2 + 2 + 1);
}

}  // namespace

// Level 5, the garden, entered from the level map, and the moves a player makes in it: the
// litter, the hot-spots and each sub-level played through. With `retake`, every finished tool
// is tapped again once its step is done, which must change nothing.
#pragma once

#include <gtest/gtest.h>

#include "eng/engine.h"
#include "scenes/outdoor/Garden_View.h"
#include "support/LevelTest.h"

namespace garden_test {

using eng::Point;

inline constexpr Point kBin{109, 266};  // the bin's mouth

class GardenTest : public testkit::LevelTest<Garden_View> {
 protected:
  void SetUp() override {
    LevelTest::SetUp();
    Before_Entering();
    ASSERT_NO_FATAL_FAILURE(Enter(5));
    g = scene;
  }
  // Settings a test needs before the level starts.
  virtual void Before_Entering() {}

  // Down at `at`, `moves` moves 4 to either side of it (one a frame), up.
  void Stroke(Point at, int moves) {
    game.h().down(at.x, at.y);
    for (int i = 0; i < moves; ++i) game.h().move(at.x + (i % 2 ? 4.0f : -4.0f), at.y);
    game.h().up(at.x, at.y);
  }
  // A target rubbed from full opacity needs 124 moves in contact; a few more do no harm.
  void Rub(const eng::Node* target) { Stroke(At(target), 130); }
  // Taps a tool whose step is done: it stays where it is and nothing starts.
  void Retake(const eng::Node* tool) {
    const std::size_t taps = Taps();
    const int stage = g->Stage;
    const int mode = g->Drag_Mode;
    Tap(tool);
    EXPECT_EQ(Taps(), taps);
    EXPECT_EQ(g->Stage, stage);
    EXPECT_EQ(g->Drag_Mode, mode);
  }

  // Every item binned, one by one, once the bin has slid in.
  void Bin_Litter() {
    ASSERT_NO_FATAL_FAILURE(Bin_All(g->Litter));
    EXPECT_FALSE(g->Litter.Active());
  }
  // Taps hot-spot n once it answers and waits for the close-up to settle.
  void Open(int n) {
    Tap(g->Hot_Spot(n));
    ASSERT_EQ(g->Current_Sub_Level, n);
    game.seconds(0.8);
    ASSERT_EQ(g->Sub_Level(n)->Close_Up.Pane()->scaleX(), 1.0f);
  }
  // The hand's standard motion over `at`: straight above it, 50 to 100 up.
  static void Expect_Over(const eng::Sprite* hand, Point at) {
    EXPECT_TRUE(hand->isShown());
    EXPECT_EQ(hand->x(), at.x);
    EXPECT_GE(hand->y(), at.y + 50);
    EXPECT_LE(hand->y(), at.y + 100);
  }
  // Sub-level n's last chain has just run: the next hot-spot answers at once and the close-up
  // shrinks away in 0.8 s.
  void Expect_Closed(int n) {
    if (n < 6) Expect_Over(g->Hint_Hand, g->Hot_Spot(n + 1)->position());
    game.seconds(0.9);
    EXPECT_EQ(g->Sub_Level(n)->Close_Up.Pane()->scaleX(), 0.0f);
    EXPECT_EQ(g->Current_Sub_Level, n);
    EXPECT_EQ(g->Stage, 1);
    if (n < 6) {
      EXPECT_EQ(g->Next_Sub_Level, n + 1);
    }
  }

  // The sub-levels, from an open close-up (Open(n)) to the end of the last chain.
 public:
  void Horse_House(bool retake);
  void Horse_Figure(bool retake);
  void Slide(bool retake);
  void Swing(bool retake);
  void Rod(bool retake);
  void Seesaw(bool retake);

 protected:
  Garden_View* g = nullptr;
};

inline void GardenTest::Horse_House(bool retake) {
  GardenHorseHouse& h = g->Horse_House;
  EXPECT_EQ(h.Tools.size(), 3u);
  EXPECT_EQ(g->Tool_Count, 3);
  game.frames(1);
  Expect_Over(g->Panel_Hint_Hand, h.Shower()->position());

  // The shower: both fires out, the smoke rises in their place.
  Tap(h.Shower());
  EXPECT_EQ(g->Drag_Mode, 1);
  EXPECT_FALSE(g->Panel_Hint_Hand->isShown());
  Rub(h.Fires[0]);
  EXPECT_EQ(h.Fires[0]->tag(), 2);
  EXPECT_EQ(h.Fires[0]->alpha(), 0);
  EXPECT_EQ(h.Fires[1]->tag(), 1);
  EXPECT_FALSE(g->Hint_Hand->isShown());
  Rub(h.Fires[1]);
  EXPECT_EQ(h.Fire_Count, 2);
  game.seconds(1.0);
  EXPECT_EQ(h.Smoke[0]->alpha(), 255);
  game.seconds(2.5);  // the shower leaves, the burst on the house, the stage moves on
  EXPECT_EQ(g->Stage, 2);
  if (retake) Retake(h.Shower());

  Tap(h.Steamer());
  EXPECT_EQ(g->Drag_Mode, 2);
  Rub(h.Smoke[0]);
  Rub(h.Smoke[1]);
  EXPECT_EQ(h.Smoke_Count, 2);
  game.seconds(3.5);
  EXPECT_EQ(g->Stage, 3);
  if (retake) Retake(h.Steamer());

  // The hammer: one chain per crack, 1 s each.
  Tap(h.Hammer());
  for (int i = 0; i < 3; ++i) {
    Drag({700, 400}, At(h.Cracks[i]));
    EXPECT_EQ(h.Cracks[i]->tag(), 2) << "crack " << i + 1;
    EXPECT_EQ(g->Drag_Mode, 100);
    game.seconds(1.1);
    EXPECT_EQ(h.Crack_Count, i + 1);
  }
  EXPECT_EQ(g->Stage, 4);
  EXPECT_EQ(g->Drag_Mode, 100);
  if (retake) Retake(h.Hammer());

  // Two taps.
  Tap(h.Broken_Pipe);
  game.seconds(1.5);
  EXPECT_EQ(h.Broken_Pipe->alpha(), 0);
  EXPECT_EQ(g->Stage, 5);
  if (retake) Retake(h.Broken_Pipe);
  Tap(h.Broken_Horse);
  game.seconds(1.2);
  EXPECT_EQ(h.Real_Horse->alpha(), 255);
  EXPECT_EQ(g->Stage, 100);
  game.seconds(0.7);
  ASSERT_NO_FATAL_FAILURE(Expect_Closed(1));
  EXPECT_TRUE(g->Done_Marks[0]);
  EXPECT_EQ(g->Hot_Spot(1)->pictureName(), "Tidora_GARDEN_horse_house_Done.png");
  EXPECT_FALSE(g->House_Smoke->isShown());
}

inline void GardenTest::Horse_Figure(bool retake) {
  GardenHorseFigure& f = g->Horse_Figure;
  for (int k = 1; k <= 4; ++k) {
    eng::Sprite* part = f.Parts[k - 1];
    Drag(f.Tool(k), At(part));
    EXPECT_EQ(part->tag(), 2) << "piece " << k;
    EXPECT_EQ(part->alpha(), 255);
    EXPECT_FALSE(f.Tool(k)->isShown());
    EXPECT_EQ(g->Stage, k + 1);
    EXPECT_EQ(Burst(Bursts() - 1), part->position());
    if (retake) Retake(f.Tool(k));
  }
  // The finisher works down the figure by itself.
  Drag(f.Finisher(), At(f.Parts[3]));
  EXPECT_EQ(g->Drag_Mode, 100);
  game.seconds(8.4);
  EXPECT_EQ(Burst(Bursts() - 1), Point(512, 384));
  EXPECT_EQ(g->Hot_Spot(2)->pictureName(), "Tidora_GARDEN_fullhorse.png");
  ASSERT_NO_FATAL_FAILURE(Expect_Closed(2));
  EXPECT_TRUE(g->Done_Marks[1]);
  if (retake) Retake(f.Finisher());
}

inline void GardenTest::Slide(bool retake) {
  GardenSlide& s = g->Slide;
  // The bucket goes onto the hand bobbing over the lake, fills and puts the fire out.
  Drag(s.Bucket(), s.Lake_Water->position() + Point(0, 75));
  EXPECT_EQ(s.Bucket()->tag(), 3);
  game.seconds(1.3);
  EXPECT_EQ(s.Bucket()->pictureName(), "Tidora_FishCare_Water_Bucket_Tool_USE_Full.png");
  game.seconds(4.2);
  EXPECT_EQ(s.Slide_Fire->alpha(), 0);
  EXPECT_EQ(g->Stage, 2);
  if (retake) Retake(s.Bucket());

  Tap(s.Rubber());
  Rub(s.Crack);
  EXPECT_EQ(s.Crack->alpha(), 0);
  EXPECT_EQ(s.Rubber()->tag(), 3);
  game.seconds(3.0);
  EXPECT_EQ(g->Stage, 3);
  if (retake) Retake(s.Rubber());

  // The hammer goes onto the crack, which is invisible by now.
  Drag(s.Hammer(), At(s.Crack));
  game.seconds(8.6);
  EXPECT_EQ(s.Plank->pictureName(), "Tidora_GARDEN_Slide_Patti_Done.png");
  EXPECT_EQ(g->Stage, 4);
  if (retake) Retake(s.Hammer());

  Drag(s.Spray(), At(s.Dust));
  game.seconds(8.6);
  EXPECT_EQ(s.Dust->alpha(), 0);
  EXPECT_EQ(g->Stage, 5);
  if (retake) Retake(s.Spray());

  Tap(s.Legs);
  game.seconds(1.3);
  EXPECT_EQ(s.Legs->pictureName(), "Tidora_GARDEN_Slide_Payo_Done.png");
  EXPECT_EQ(g->Hot_Spot(3)->pictureName(), "Tidora_GARDEN_swing_Done.png");
  EXPECT_FALSE(g->Fire->isShown());
  ASSERT_NO_FATAL_FAILURE(Expect_Closed(3));
  EXPECT_TRUE(g->Done_Marks[2]);
}

inline void GardenTest::Swing(bool retake) {
  GardenSwing& s = g->Swing;
  // Each tool is dropped on the hand where it bobs: 50 to 100 above its point.
  const Point above{0, 75};
  const Point ring = s.Ring_Chain->position();
  const Point points[4] = {ring + Point(-50, 0), ring, Point(290, 509), Point(290, 509)};
  const char* const swing[4] = {
      "Tidora_GARDEN_swing_Tool_1_Complete.png", "Tidora_GARDEN_swing_Repaired.png",
      "Tidora_GARDEN_swing_DhagaComplete.png", "Tidora_GARDEN_swing_Level_Done.png"};
  const double chain[4] = {6.5, 6.8, 6.5, 1.3};
  for (int k = 1; k <= 4; ++k) {
    Drag(s.Tool(k), points[k - 1] + above);
    EXPECT_EQ(s.Tool(k)->tag(), 3) << "tool " << k;
    game.seconds(chain[k - 1]);
    EXPECT_EQ(s.Swing_Picture->pictureName(), swing[k - 1]);
    if (k < 4) {
      EXPECT_EQ(g->Stage, k + 1);
    }
    if (retake) Retake(s.Tool(k));
  }
  game.seconds(1.6);
  EXPECT_EQ(g->Hot_Spot(4)->pictureName(), "Tidora_GARDEN_swing_Level_Done.png");
  ASSERT_NO_FATAL_FAILURE(Expect_Closed(4));
  EXPECT_TRUE(g->Done_Marks[3]);
}

inline void GardenTest::Rod(bool retake) {
  GardenRod& r = g->Rod;
  Tap(r.Shower());
  Rub(r.Fires[0]);
  // The hand points at the fire left.
  game.frames(1);
  Expect_Over(g->Hint_Hand, r.Fires[1]->position());
  Rub(r.Fires[1]);
  game.seconds(3.5);
  EXPECT_EQ(g->Stage, 2);
  if (retake) Retake(r.Shower());

  Tap(r.Steamer());
  Rub(r.Smoke[0]);
  Rub(r.Smoke[1]);
  game.seconds(3.5);
  EXPECT_EQ(g->Stage, 3);
  if (retake) Retake(r.Steamer());

  // Tool 3 is only tapped: it leaves and the pop-up opens.
  Tap(r.Opener());
  EXPECT_TRUE(r.Popup.Is_Open());
  EXPECT_EQ(g->Stage, 1);
  EXPECT_EQ(g->Panel_Hint_Hand->depth(), 1000);
  game.seconds(0.8);
  EXPECT_EQ(r.Popup.Pane()->scaleX(), 1.0f);
  for (int k = 1; k <= 4; ++k) {
    Drag(r.Parts[k - 1], At(r.Slots[k - 1]));
    EXPECT_EQ(r.Slots[k - 1]->tag(), 2) << "part " << k;
    EXPECT_EQ(g->Stage, k + 1);
    if (retake) Retake(r.Parts[k - 1]);
  }
  game.seconds(2.6);
  EXPECT_FALSE(r.Popup.Is_Open());
  EXPECT_EQ(r.Popup.Pane()->scaleX(), 0.0f);
  EXPECT_EQ(r.Broken_Piece->pictureName(), "Tidora_GARDEN_rod_compliet_Done.png");
  EXPECT_EQ(g->Stage, 5);

  Tap(r.Rubber());
  EXPECT_EQ(g->Drag_Mode, 5);
  Rub(r.Cracks[0]);
  Rub(r.Cracks[1]);
  EXPECT_EQ(r.Crack_Count, 2);
  game.seconds(3.5);
  EXPECT_EQ(g->Hot_Spot(5)->pictureName(), "Tidora_GARDEN_rod_Done.png");
  ASSERT_NO_FATAL_FAILURE(Expect_Closed(5));
  EXPECT_FALSE(g->Done_Marks[4]);
  if (retake) Retake(r.Rubber());
}

inline void GardenTest::Seesaw(bool retake) {
  GardenSeesaw& s = g->Seesaw;
  const Point above{0, 75};
  Drag(s.Hammer(), s.Seesaw->position() + above);
  EXPECT_EQ(s.Hammer()->tag(), 3);
  game.seconds(6.5);
  EXPECT_EQ(s.Seesaw->pictureName(), "Tidora_GARDEN_Seasaw_Done.png");
  EXPECT_EQ(g->Stage, 2);
  if (retake) Retake(s.Hammer());

  // The crack is rubbed at the hand, which stops where the first contact finds it.
  Tap(s.Rubber());
  Stroke(s.Crack->position() + above, 130);
  EXPECT_EQ(s.Crack->alpha(), 0);
  game.seconds(2.1);
  EXPECT_EQ(g->Stage, 3);
  if (retake) Retake(s.Rubber());

  Drag(s.Spray(), Point(553, 462) + above);
  EXPECT_EQ(s.Spray()->tag(), 3);
  game.seconds(9.3);
  EXPECT_EQ(g->Hot_Spot(6)->pictureName(), "Tidora_GARDEN_Seasaw_Done.png");
  EXPECT_FLOAT_EQ(g->Hot_Spot(6)->scaleX(), 0.6f);
  if (retake) Retake(s.Spray());
}

}  // namespace garden_test

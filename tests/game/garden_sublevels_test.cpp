// Moves inside the garden's sub-levels that must do nothing: a tool of a later stage, a piece
// over another piece's slot, a bucket over the lake instead of the hand, the main panel while
// the rod's pop-up is open, a stroke over the seesaw's crack away from the hand.
#include <gtest/gtest.h>

#include "garden_fixture.h"

namespace garden_test {
namespace {

class GardenSubLevels : public GardenTest {
 protected:
  // Sub-level n just opened, the ones before it played straight through.
  void Reach(int n) {
    ASSERT_NO_FATAL_FAILURE(Bin_Litter());
    game.seconds(2.4);
    void (GardenTest::*const play[5])(bool) = {&GardenTest::Horse_House, &GardenTest::Horse_Figure,
                                               &GardenTest::Slide, &GardenTest::Swing,
                                               &GardenTest::Rod};
    for (int k = 1; k < n; ++k) {
      ASSERT_NO_FATAL_FAILURE(Open(k));
      ASSERT_NO_FATAL_FAILURE((this->*play[k - 1])(false));
    }
    ASSERT_NO_FATAL_FAILURE(Open(n));
  }
};

TEST_F(GardenSubLevels, HorseHouseTakesOnlyTheToolOfItsStage) {
  ASSERT_NO_FATAL_FAILURE(Reach(1));
  GardenHorseHouse& h = g->Horse_House;
  const std::size_t taps = Taps();
  for (const eng::Sprite* other : {h.Steamer(), h.Hammer(), h.Broken_Pipe, h.Broken_Horse}) {
    Tap(other);
  }
  EXPECT_EQ(Taps(), taps);
  EXPECT_EQ(g->Drag_Mode, 0);

  // A lift stops the shower's loop; the next stroke starts it again and goes on from there.
  Tap(h.Shower());
  Stroke(At(h.Fires[0]), 60);
  EXPECT_EQ(h.Fires[0]->alpha(), 255 - 2 * 60);
  EXPECT_EQ(testkit::loopsPlaying(game.rec()), 0u);
  Stroke(At(h.Fires[0]), 70);
  EXPECT_EQ(h.Fires[0]->tag(), 2);
  EXPECT_EQ(Effects("shower_playing.mp3"), 2u);
  // The smoke of fire 2 stays out of sight until fire 2 is out.
  game.seconds(1.1);
  EXPECT_EQ(h.Smoke[0]->alpha(), 255);
  EXPECT_EQ(h.Smoke[1]->alpha(), 0);
}

TEST_F(GardenSubLevels, APieceIsPlacedOnlyOnItsOwnSlot) {
  ASSERT_NO_FATAL_FAILURE(Reach(2));
  GardenHorseFigure& f = g->Horse_Figure;
  // Onto part 2's lower half, clear of part 1 just above it.
  Drag(f.Tool(1), f.Parts[1]->position() + Point(0, 34));
  EXPECT_EQ(f.Parts[1]->alpha(), 0);
  EXPECT_EQ(f.Parts[0]->alpha(), 100);  // showing where piece 1 goes
  EXPECT_EQ(f.Tool(1)->tag(), 2);
  // Another tool does not answer while piece 1 is held...
  const std::size_t taps = Taps();
  Tap(f.Tool(2));
  EXPECT_EQ(Taps(), taps);
  // ...and the next touch carries piece 1 on from where it was let go.
  Drag(Point(700, 200), At(f.Parts[0]));
  EXPECT_EQ(f.Parts[0]->tag(), 2);
  EXPECT_EQ(g->Stage, 2);
}

TEST_F(GardenSubLevels, TheBucketFetchesWaterAtTheHandNotAnywhereOnTheLake) {
  ASSERT_NO_FATAL_FAILURE(Reach(3));
  GardenSlide& s = g->Slide;
  // Around the hand, onto the lake.
  game.h().drag({At(s.Bucket()), Point(150, 600), Point(150, 160)}, 0.5);
  EXPECT_EQ(s.Bucket()->tag(), 2);
  EXPECT_EQ(g->Drag_Mode, 1);
  Drag(Point(150, 160), s.Lake_Water->position() + Point(0, 75));
  EXPECT_EQ(s.Bucket()->tag(), 3);
  EXPECT_EQ(g->Drag_Mode, 100);
}

TEST_F(GardenSubLevels, TheRodPopUpHoldsTheTouchesWhileItIsOpen) {
  ASSERT_NO_FATAL_FAILURE(Reach(5));
  GardenRod& r = g->Rod;
  Tap(r.Shower());
  Rub(r.Fires[0]);
  Rub(r.Fires[1]);
  game.seconds(3.5);
  Tap(r.Steamer());
  Rub(r.Smoke[0]);
  Rub(r.Smoke[1]);
  game.seconds(3.5);
  Tap(r.Opener());
  game.seconds(0.8);

  // Stage 1 of the pop-up: only part 1 answers, and only on slot 1.
  const std::size_t taps = Taps();
  Tap(r.Parts[1]);
  Tap(r.Rubber());
  EXPECT_EQ(Taps(), taps);
  // Around slot 1, onto slot 2.
  game.h().drag({At(r.Parts[0]), Point(380, 560), At(r.Slots[1])}, 0.5);
  EXPECT_EQ(r.Slots[1]->tag(), 1);
  EXPECT_EQ(r.Slots[0]->alpha(), 100);
  Drag(At(r.Slots[1]), At(r.Slots[0]));
  EXPECT_EQ(r.Slots[0]->tag(), 2);
  for (int k = 2; k <= 4; ++k) Drag(r.Parts[k - 1], At(r.Slots[k - 1]));
  ASSERT_EQ(g->Stage, 5);

  // Stage 5 already, but tool 4 waits until the pop-up closes 1.5 s after the last part.
  Tap(r.Rubber());
  EXPECT_EQ(r.Rubber()->tag(), 1);
  game.seconds(1.5);
  EXPECT_FALSE(r.Popup.Is_Open());
  Tap(r.Rubber());
  EXPECT_EQ(r.Rubber()->tag(), 2);
  // Taken before its hint was due: the panel hint hand stays away.
  game.seconds(0.6);
  EXPECT_FALSE(g->Panel_Hint_Hand->isShown());
}

TEST_F(GardenSubLevels, TheSeesawCrackIsRubbedOnlyWhereTheHandStopped) {
  ASSERT_NO_FATAL_FAILURE(Reach(6));
  GardenSeesaw& s = g->Seesaw;
  const Point above{0, 75};
  Drag(s.Hammer(), s.Seesaw->position() + above);
  game.seconds(6.5);
  ASSERT_EQ(g->Stage, 2);
  Tap(s.Rubber());
  // Over the crack, below the hand bobbing above it: nothing.
  Stroke(s.Crack->position() + Point(0, -50), 130);
  EXPECT_EQ(s.Crack->alpha(), 255);
  EXPECT_TRUE(g->Hint_Hand->isShown());
  Stroke(s.Crack->position() + above, 60);
  EXPECT_FALSE(g->Hint_Hand->isShown());
  EXPECT_EQ(s.Crack->alpha(), 255 - 2 * 60);
}

}  // namespace
}  // namespace garden_test

// The garden's frame: the litter taken and carried where the bin layer stands, the hot-spot
// gate that lets only the next sub-level open, once, and the hints that come late.
#include <gtest/gtest.h>

#include "garden_fixture.h"

namespace garden_test {
namespace {

class GardenFrame : public GardenTest {
 protected:
  // Close-up layers on the scene (the bin layer and the settings panel's are not counted).
  int Close_Ups() {
    int n = 0;
    for (eng::Node* child : g->children()) {
      n += child->className() == "ColourPane" && child->depth() == 100 ? 1 : 0;
    }
    return n;
  }
};

TEST_F(GardenFrame, LitterIsTakenOnlyWhereTheBinLayerLetsTheTouchFallOnIt) {
  // The bin layer waits at x 2000 for 0.5 s: the shifted point misses every item.
  eng::Sprite* first = g->Litter.Item(0);
  Tap(first);
  EXPECT_EQ(first->tag(), 1);
  EXPECT_EQ(Taps(), 0u);
  // 1.8 s after the set-up the hand points at item 1.
  game.seconds(1.6);
  Expect_Over(g->Hint_Hand, first->position());
  EXPECT_EQ(g->Litter.Bin_Layer()->position(), Point(0, 0));
  Tap(first);
  EXPECT_EQ(first->tag(), 2);
  game.frames(1);
  Expect_Over(g->Hint_Hand, kBin);
}

TEST_F(GardenFrame, TwoItemsUnderOneTouchGoIntoTheBinTogether) {
  game.seconds(1.3);
  eng::Sprite* one = g->Litter.Item(0);
  eng::Sprite* two = g->Litter.Item(1);
  two->place(one->position());
  game.h().down(one->x(), one->y());
  EXPECT_EQ(one->tag(), 2);
  EXPECT_EQ(two->tag(), 2);
  EXPECT_EQ(Taps(), 2u);
  game.h().move(kBin.x, kBin.y);
  EXPECT_EQ(one->tag(), 100);
  EXPECT_EQ(two->tag(), 100);
  EXPECT_EQ(g->Litter.Done(), 2);
  EXPECT_EQ(Bursts(), 2u);
  game.h().up(kBin.x, kBin.y);
  // The hand goes on to the first item still lying about.
  Expect_Over(g->Hint_Hand, g->Litter.Item(2)->position());
  game.seconds(0.6);
  EXPECT_FALSE(one->isShown());
  EXPECT_EQ(g->Litter.Copy(0)->scaleX(), 0.6f);
}

TEST_F(GardenFrame, AnItemLetGoShortOfTheBinFollowsTheNextTouch) {
  game.seconds(1.3);
  eng::Sprite* item = g->Litter.Item(4);
  Drag(item, Point(500, 600));
  EXPECT_EQ(item->tag(), 2);
  EXPECT_EQ(item->position(), Point(500, 600));
  // A touch on nothing carries it on.
  Drag(Point(520, 700), kBin);
  EXPECT_EQ(item->tag(), 100);
  EXPECT_EQ(g->Litter.Done(), 1);
}

TEST_F(GardenFrame, LateHintsDoNotPointAtWhatIsTaken) {
  // Item 1 is in the finger when the first hint is due: the hand stays on the bin.
  game.seconds(1.3);
  eng::Sprite* first = g->Litter.Item(0);
  game.h().down(first->x(), first->y());
  game.seconds(0.5);
  Expect_Over(g->Hint_Hand, kBin);
  game.h().move(kBin.x, kBin.y);
  game.h().up(kBin.x, kBin.y);
  for (int i = 1; i < 10; ++i) Drag(g->Litter.Item(i), kBin);
  ASSERT_EQ(g->Litter.Done(), 10);

  // Hot-spot 1 tapped as soon as it answers, before its hint: the hint does not come.
  game.seconds(1.8);
  ASSERT_EQ(g->Next_Sub_Level, 1);
  Tap(g->Hot_Spot(1));
  ASSERT_EQ(g->Current_Sub_Level, 1);
  game.seconds(0.6);
  EXPECT_FALSE(g->Hint_Hand->isShown());
  Expect_Over(g->Panel_Hint_Hand, g->Horse_House.Shower()->position());
}

TEST_F(GardenFrame, OnlyTheNextHotSpotOpensItsSubLevelAndOnlyOnce) {
  game.seconds(1.3);
  // Not while the litter lies about, nor in the 1.8 s after the last drop.
  Tap(g->Hot_Spot(1));
  ASSERT_NO_FATAL_FAILURE(Bin_Litter());
  Tap(g->Hot_Spot(1));
  EXPECT_EQ(g->Current_Sub_Level, 0);
  game.seconds(1.8);

  // Out of order: no sound, nothing opens.
  const std::size_t taps = Taps();
  Tap(g->Hot_Spot(3));
  EXPECT_EQ(Taps(), taps);
  EXPECT_EQ(g->Hot_Spot(3)->tag(), 1);
  EXPECT_EQ(Close_Ups(), 0);

  ASSERT_NO_FATAL_FAILURE(Open(1));
  EXPECT_EQ(Taps(), taps + 1);
  EXPECT_EQ(g->Hot_Spot(1)->tag(), 2);
  EXPECT_EQ(Close_Ups(), 1);
  // Tapped again, or the next one while this one is open: nothing.
  Tap(g->Hot_Spot(1));
  Tap(g->Hot_Spot(2));
  EXPECT_EQ(Taps(), taps + 1);
  EXPECT_EQ(Close_Ups(), 1);
  EXPECT_EQ(g->Current_Sub_Level, 1);

  // Once it is done its hot-spot never answers again; the next one does.
  ASSERT_NO_FATAL_FAILURE(Horse_House(false));
  const std::size_t after = Taps();
  Tap(g->Hot_Spot(1));
  EXPECT_EQ(Taps(), after);
  EXPECT_EQ(Close_Ups(), 1);
  Tap(g->Hot_Spot(2));
  EXPECT_EQ(g->Current_Sub_Level, 2);
  EXPECT_EQ(Close_Ups(), 2);
}

}  // namespace
}  // namespace garden_test

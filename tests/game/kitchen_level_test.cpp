// Level 9, the kitchen, played from the level map to its end as a player would.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "scenes/home/Kitchen_View.h"
#include "shell/Setting_Playarea.h"
#include "support/LevelTest.h"

namespace {

using eng::Point;

const Point kBin{389, 301};     // the fridge bin's mouth
const Point kBasin{477, 380};   // under the hint hand bobbing over the basin
const Point kWashed{491, 313};  // where a plate lies in the basin

class Kitchen : public testkit::LevelTest<Kitchen_View> {
 protected:
  void SetUp() override {
    LevelTest::SetUp();
    ASSERT_NO_FATAL_FAILURE(Enter(9));
    k = scene;
  }

  // One stroke to and fro across a spot, long enough to wipe it clean.
  void Rub(Point centre, float reach) { testkit::rub(game.h(), centre, reach, 8, 2.5); }

  Kitchen_View* k = nullptr;
};

TEST_F(Kitchen, PlaysFromTheLevelMapToItsEnd) {
  // The bin comes to rest inside the parked fridge; the table and the sink wait their turn.
  game.seconds(3);
  Tap(k->Table_Box);
  Tap(k->Sink_Box);
  EXPECT_FALSE(k->Table.Is_Open());
  EXPECT_FALSE(k->Sink.Is_Open());
  EXPECT_EQ(k->Stage, 1);

  // Fridge. The tap that opens it lies in spoiled item 1's box too, and takes it at once.
  const Point opening{760, 613};
  game.tap(opening);
  EXPECT_TRUE(k->Fridge.Is_Open());
  EXPECT_EQ(k->Litter.Item(0)->tag(), 2);
  game.seconds(1.0);
  EXPECT_EQ(k->Fridge.Pane()->position(), Point(0, 0));
  // The next stroke carries it from wherever it starts; the finger's box meets the bin.
  Drag({600, 600}, kBin);
  EXPECT_EQ(k->Litter.Item(0)->tag(), 100);
  for (int i = 1; i < 5; ++i) Drag(At(k->Litter.Item(i)), kBin);
  // Items 6 and 7 overlap: one touch takes both and one stroke bins both.
  Drag({902, 364}, kBin);
  EXPECT_EQ(k->Litter.Done(), 7);
  EXPECT_EQ(Bursts(), 7u);

  game.seconds(5.6);  // the bin leaves and the tool panel comes in
  EXPECT_FALSE(k->Litter.Active());
  EXPECT_EQ(k->Tools.Pane()->position(), Point(0, 0));
  Tap(k->Towel());
  EXPECT_EQ(k->Drag_Mode, 1);
  EXPECT_EQ(k->Finger_Sprite->pictureName(), "Tidora_school_classroom_panel_Towel.png");
  Rub(At(k->Fridge_Dust), 100);
  EXPECT_EQ(k->Fridge_Dust->alpha(), 0);
  EXPECT_EQ(k->Drag_Mode, 100);

  game.seconds(3.1);  // burst on the dust, the towel leaves, the fresh food pops up
  EXPECT_EQ(Bursts(), 8u);
  EXPECT_EQ(k->Stage, 2);
  for (int i = 0; i < 7; ++i) Drag(At(k->Fresh[i]), At(k->Fridge_Slots[i]));
  EXPECT_EQ(k->Placed, 7);
  EXPECT_FALSE(k->Fridge.Is_Open());
  EXPECT_TRUE(std::all_of(k->Fridge_Slots.begin(), k->Fridge_Slots.end(),
                          [](eng::Sprite* s) { return s->alpha() == 255; }));

  // The curtain covers the screen while the fridge leaves behind it.
  game.seconds(1.1);
  EXPECT_EQ(k->Curtain.Picture()->position(), Point(512, 384));
  game.seconds(1.8);
  EXPECT_EQ(k->Fridge.Pane()->position(), Point(0, 1500));
  EXPECT_EQ(k->Curtain.Picture()->position(), Point(512, 1500));
  EXPECT_EQ(k->Stage, 3);

  // Table: plates onto the tray, then the towel again.
  Tap(k->Table_Box);
  EXPECT_EQ(k->Stage, 4);
  game.seconds(0.6);
  for (int i = 0; i < 5; ++i) Drag(At(k->Table_Plates[i]), At(k->Tray_Slots[i]));
  EXPECT_EQ(k->Trayed, 5);
  game.seconds(2.9);  // the tray leaves, the towel is back on the panel
  EXPECT_EQ(k->Stage, 5);
  Tap(k->Towel());
  EXPECT_EQ(k->Drag_Mode, 5);
  Rub(At(k->Table_Dust), 150);
  EXPECT_EQ(k->Table_Dust->alpha(), 0);
  game.seconds(6.6);
  EXPECT_EQ(k->Table.Pane()->position(), Point(0, 1500));
  EXPECT_TRUE(k->Room_Pot->isShown());
  EXPECT_TRUE(k->Room_Basket->isShown());
  EXPECT_EQ(k->Table_Pot->alpha(), 255);
  EXPECT_EQ(k->Room_Plates[0]->position(), Point(15000, 15000));
  EXPECT_EQ(k->Stage, 6);

  // Sink: each plate into the basin, washed, then into the rack.
  Tap(k->Sink_Box);
  EXPECT_EQ(k->Stage, 7);
  game.seconds(0.8);
  for (int i = 0; i < 5; ++i) {
    eng::Sprite* plate = k->Sink_Plates[i];
    Drag(At(plate), kBasin);
    ASSERT_EQ(plate->tag(), 3) << "plate " << i + 1;
    EXPECT_EQ(plate->position(), kWashed);
    if (i == 0) {
      // It cannot be carried while it is washed.
      Drag(kWashed, {800, 200});
      EXPECT_EQ(plate->position(), kWashed);
    }
    game.seconds(2.6);
    EXPECT_EQ(plate->pictureName(),
              "Tidora_kitchen_sink_Plate_" + std::to_string(i + 1) + "_Anim_11.png");
    EXPECT_EQ(k->Tap_Water->pictureName(), "Tidora_kitchen_sink_woter_10.png");
    EXPECT_EQ(k->Rack_Slots[i]->alpha(), 100);
    Drag(kWashed, At(k->Rack_Slots[i]));
    game.seconds(1.1);
    EXPECT_EQ(k->Racked, i + 1);
    EXPECT_FALSE(plate->isShown());
  }

  // The opening taps and every pick; the overlapping pair counts twice.
  EXPECT_EQ(Taps(), 29u);

  // The level end: the counter is clean, the sink leaves, the panel opens, one rating request.
  game.seconds(1.1);
  EXPECT_EQ(k->Sink_Counter->pictureName(), "Tidora_kitchen_Platform_Clean.png");
  EXPECT_EQ(game.rec().countHost("showRatingBarDialog"), 0u);
  game.seconds(1.5);
  EXPECT_EQ(k->Sink.Pane()->position(), Point(0, 1500));
  ASSERT_NE(Setting_Kitchen_View, nullptr);
  EXPECT_TRUE(Setting_Kitchen_View->panel_open);
  game.seconds(2);
  EXPECT_EQ(game.rec().countHost("showRatingBarDialog"), 1u);

  // 7 spoiled, the fridge dust, 7 fresh, 5 on the tray, the table dust, 5 racked, each where
  // its work was done.
  ASSERT_EQ(Bursts(), 26u);
  for (std::size_t i = 0; i < 7; ++i) EXPECT_EQ(Burst(i), kBin) << "spoiled burst " << i;
  EXPECT_EQ(Burst(7), Point(809, 439));
  EXPECT_EQ(Burst(14), Point(901, 252));
  EXPECT_EQ(Burst(20), Point(525, 457));
  EXPECT_EQ(Burst(25), Point(857, 593));
  EXPECT_EQ(Effects("spa_glitter.mp3"), 26u);
  std::size_t voices = 0;
  for (const char* v : {"I like it.mp3", "good.mp3", "nice.mp3", "nice1.mp3", "owsome.mp3"}) {
    voices += Effects(v);
  }
  EXPECT_EQ(voices, 26u);
  EXPECT_EQ(Effects("Rubbing.mp3"), 2u);  // one loop per wiping stroke
  EXPECT_EQ(Effects("Bubble_playing.mp3"), 5u);
  EXPECT_EQ(Effects("shower_playing.mp3"), 5u);
}

}  // namespace

// The aquarium of level 2: its cleaning in eight tasks, and bowl mode.
#include <string>

#include "fish_fixture.h"
#include "fish_play.h"
#include "scenes/pets/Fish_Aquariam_View.h"
#include "scenes/pets/Fish_Care_LevelScreen_View.h"
#include "shell/Setting_Playarea.h"

namespace {

using eng::Point;
using fish_test::FishScene;
using Aq = Fish_Aquariam_View;

class Aquarium : public FishScene {
 protected:
  Aq* Open(bool cleaned) {
    Start(&Aq::createScene, {.aquarium_cleaned = cleaned});
    v = Layer<Aq>();
    return v;
  }
  Point Burst(std::size_t i) const { return {h->rec().bursts[i].x, h->rec().bursts[i].y}; }

  Aq* v = nullptr;
};

TEST_F(Aquarium, IsCleanedInEightTasksAndHandsBackToTheMenu) {
  ASSERT_NE(Open(false), nullptr);
  EXPECT_THAT(Screen_Names(), ::testing::ElementsAre("Tidora_Fish_Aquariam_View"));
  ASSERT_NE(Setting_Fish_Aquariam_View, nullptr);
  EXPECT_EQ(Setting_Fish_Aquariam_View->position(), Point(850, 600));
  EXPECT_EQ(v->Tank_Back->position(), Point(623, 424));
  EXPECT_EQ(v->Tank_Water->pictureName(), "Tidora_Fish_Auqariam_Tank_Water_In_Aquariam_1.png");
  EXPECT_EQ(v->Foam->alpha(), 0);
  h->seconds(1.2);
  EXPECT_EQ(v->Net->position(), Point(606, 229));
  EXPECT_TRUE(v->Tool_Hint->isShown());

  ASSERT_NO_FATAL_FAILURE(fishplay::Clean_Up_To_Last_Pour(*h, *v));
  // On the way: every fish in the bowl, the dust gone, sand and decorations back, two of the
  // three water passes poured back.
  for (int k = 0; k < Aq::Fish_Count; ++k) {
    EXPECT_FALSE(v->Tank_Fish[k]->isShown());
    EXPECT_TRUE(v->Bowl_Fish[k]->isShown());
    EXPECT_EQ(v->Decorations[k]->position(), v->Decoration_Home[k]);
  }
  EXPECT_EQ(v->Dust->alpha(), 0);
  EXPECT_EQ(v->Tank_Sand->pictureName(), "Tidora_Fish_Auqariam_Tank_Sand_In_Aquariam_1.png");
  EXPECT_EQ(v->Sand_Counter, 1);
  EXPECT_EQ(v->Water_Counter, 2);
  EXPECT_EQ(v->Water_Bucket->pictureName(), "Tidora_FishCare_Water_Bucket_Tool_2.png");
  // Bursts: the sixth fish in the bowl, the decorations out, the sand dug, poured back, the
  // decorations back.
  ASSERT_EQ(Bursts(), 5u);
  EXPECT_EQ(Burst(0), v->Bowl_Water->position());
  for (std::size_t i = 1; i < 5; ++i) EXPECT_EQ(Burst(i), v->Tank_Back->position()) << i;
  EXPECT_EQ(Effects("digging.mp3"), 12u);
  EXPECT_EQ(Effects("Rubbing.mp3"), 12u + 1);  // dug and poured sand, and the dust's loop
  EXPECT_FALSE(IS_Fish_Aquariam_Compete);

  ASSERT_NO_FATAL_FAILURE(fishplay::Last_Pour(*h, *v));
  h->seconds(1.85);
  EXPECT_FALSE(IS_Fish_Aquariam_Compete);
  h->seconds(0.1);
  EXPECT_TRUE(IS_Fish_Aquariam_Compete);
  EXPECT_EQ(Bursts(), 6u);
  EXPECT_EQ(v->Tank_Water->pictureName(), "Tidora_Fish_Auqariam_Tank_Water_In_Aquariam_1.png");
  EXPECT_EQ(Count_Class("Setting_Playarea"), 1);
  EXPECT_FALSE(Setting_Fish_Aquariam_View->panel_open) << "the aquarium has no level end";
  ASSERT_TRUE(Wait_For("Fish_Care_LevelScreen_View", 2.1));
  EXPECT_EQ(h->rec().countHost("showRatingBarDialog"), 0u);
}

TEST_F(Aquarium, TapsAndDropsOutOfTurnDoNothing) {
  Open(false);
  h->seconds(1.2);
  // Only the net answers at first; a decoration or the bowl do not.
  Tap(v->Decorations[0]);
  Tap(v->Bowl_Water);
  EXPECT_EQ(Taps(), 0u);
  EXPECT_EQ(v->Drag_Mode, 0);

  Tap(v->Net);
  ASSERT_EQ(v->Drag_Mode, Aq::Drag_Net_From_Tank);
  EXPECT_TRUE(v->Tank_Hint->isShown());
  EXPECT_EQ(v->Tank_Hint->x(), 623.0f);
  fishplay::Carry(*h, v->Net, v->Tank_Hint);
  ASSERT_EQ(v->Net->tag(), 3);
  // While the net dips, a tap on it does nothing and the bowl takes no drop yet.
  h->seconds(1.0);
  Tap(v->Net);
  fishplay::Carry(*h, v->Net, v->Bowl_Top_Back);
  EXPECT_EQ(Taps(), 1u);
  EXPECT_EQ(v->Net->tag(), 3);
  h->seconds(0.2);
  EXPECT_EQ(v->Net->pictureName(), "Tidora_stand_1.png");
  EXPECT_FALSE(v->Tank_Fish[0]->isShown());
  fishplay::Await(
      *h, [&] { return v->Drag_Mode == Aq::Drag_Net_To_Bowl; }, 3.0, "the bowl");
  fishplay::Carry(*h, v->Net, v->Bowl_Hint);
  ASSERT_EQ(v->Net->tag(), 4);
  fishplay::Await(
      *h, [&] { return v->Net->tag() == 1; }, 3.5, "the net back");
  EXPECT_TRUE(v->Bowl_Fish[0]->isShown());

  // The net follows the finger before its tap, but a drop on the tank counts only after it.
  fishplay::Put(*h, {300, 100}, {320, 120});
  EXPECT_EQ(v->Net->position(), Point(320, 120));
  fishplay::Put(*h, {800, 100}, At(v->Tank_Hint));
  EXPECT_EQ(v->Net->position(), At(v->Tank_Hint));
  EXPECT_EQ(v->Net->tag(), 1);
  EXPECT_EQ(v->Drag_Mode, Aq::Drag_Net_From_Tank);
  EXPECT_EQ(v->Net_Index, 1);
}

TEST_F(Aquarium, TheFoamTakes125ContactsAndClearsAtTheNext) {
  Open(false);
  h->seconds(1.2);
  // The scene as it stands when the dust remover comes in.
  v->Stage = Aq::Stage_Dust;
  v->Dust_Remover->place(624, 168);
  Tap(v->Dust_Remover);
  ASSERT_EQ(v->Drag_Mode, Aq::Drag_Dust);
  EXPECT_TRUE(v->Tank_Hint->isShown());
  const Point foam = At(v->Foam);
  h->down(foam.x, foam.y);
  for (int i = 0; i < 125; ++i) h->move(foam.x + (i % 2 ? 3.0f : -3.0f), foam.y);
  EXPECT_EQ(v->Foam->alpha(), 250);
  EXPECT_FALSE(v->Tank_Hint->isShown());
  // Moves off the foam change nothing.
  h->move(100, 700);
  EXPECT_EQ(v->Foam->alpha(), 250);
  EXPECT_EQ(v->Drag_Mode, Aq::Drag_Dust);
  h->move(foam.x, foam.y);
  EXPECT_EQ(v->Foam->alpha(), 255);
  EXPECT_EQ(v->Drag_Mode, Aq::Drag_None);
  h->up(foam.x, foam.y);
  EXPECT_EQ(Effects("Rubbing.mp3"), 1u);
  h->seconds(2.0);
  EXPECT_EQ(v->Dust->alpha(), 0);
  EXPECT_EQ(v->Foam->alpha(), 0);
  h->seconds(1.2);
  // The refill starts from full buckets, and the sand tub waits for its tap.
  EXPECT_EQ(v->Sand_Counter, 4);
  EXPECT_EQ(v->Water_Counter, 4);
  EXPECT_EQ(v->Sand_Bucket->pictureName(), "Tidora_FishCare_Sand_Bucket_Tool_4.png");
  EXPECT_EQ(v->Sand_Tub->tag(), 1);
  h->seconds(1.0);
  EXPECT_EQ(v->Stage, Aq::Stage_Sand_Back);
}

TEST_F(Aquarium, BowlModeNetsTheFishBackAndDressesThreeDecorationsWithoutEnd) {
  ASSERT_NE(Open(true), nullptr);
  EXPECT_EQ(v->Stage, Aq::Stage_Bowl_Net);
  EXPECT_EQ(v->Net_Index, 6);
  EXPECT_FALSE(v->Dust->isShown());
  ASSERT_NO_FATAL_FAILURE(fishplay::Net_All_Back(*h, *v));
  for (int k = 0; k < Aq::Fish_Count; ++k) {
    EXPECT_TRUE(v->Tank_Fish[k]->isShown());
    EXPECT_FALSE(v->Bowl_Fish[k]->isShown());
  }
  ASSERT_EQ(Bursts(), 1u);
  EXPECT_EQ(Burst(0), v->Bowl_Water->position());
  EXPECT_EQ(v->Decoration_Buttons[1]->position(), Point(632, 162));

  // The three buttons share one counter: 1, 2, 3, 4, then 1 again.
  const std::size_t taps = Taps();
  Tap(v->Decoration_Buttons[0]);
  EXPECT_EQ(v->Decorations[1]->pictureName(),
            "Tidora_Fish_Auqariam_Tank_Decoraion_In_Aquariam_2_1.png");
  Tap(v->Decoration_Buttons[2]);
  EXPECT_EQ(v->Decorations[4]->pictureName(),
            "Tidora_Fish_Auqariam_Tank_Decoraion_In_Aquariam_5_2.png");
  for (int i = 0; i < 3; ++i) Tap(v->Decoration_Buttons[1]);
  EXPECT_EQ(v->Decorations[3]->pictureName(),
            "Tidora_Fish_Auqariam_Tank_Decoraion_In_Aquariam_4_1.png");
  EXPECT_EQ(Taps() - taps, 5u);

  h->seconds(10);
  EXPECT_EQ(Running(), "Fish_Aquariam_View");
  EXPECT_EQ(v->Stage, Aq::Stage_Decor_Looks);
  EXPECT_EQ(Overlays(), 0);
}

TEST_F(Aquarium, LeavingDuringTheEndKeepsTheAquariumCleaned) {
  for (const Way way : {Way::BackKey, Way::Home}) {
    SCOPED_TRACE(way == Way::Home ? "home" : "back key");
    Open(false);
    ASSERT_NO_FATAL_FAILURE(fishplay::Clean_Up_To_Last_Pour(*h, *v));
    ASSERT_NO_FATAL_FAILURE(fishplay::Last_Pour(*h, *v));
    Leave(way, Setting_Fish_Aquariam_View);
    h->seconds(3.0);
    EXPECT_TRUE(IS_Fish_Aquariam_Compete);
    EXPECT_EQ(Overlays(), 1);
    ASSERT_TRUE(Wait_For("Level_Screen", 11.0));
    EXPECT_EQ(Ran("Fish_Care_LevelScreen_View"), 0u);
  }
}

}  // namespace

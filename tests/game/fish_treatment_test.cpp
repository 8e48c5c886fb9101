// The treatment scene of level 2: the six fish of its three families, each step's targets, the
// injection and the hand-over to the fish menu.
#include <string>

#include "fish_fixture.h"
#include "fish_play.h"
#include "scenes/pets/Fish_Treatment_LevelScreen_View.h"
#include "scenes/pets/Fish_Treatment_View.h"
#include "shell/Setting_Playarea.h"
#include "support/Strokes.h"

namespace {

using eng::Point;
using fish_test::FishScene;

class Treatment : public FishScene {
 protected:
  Fish_Treatment_View* Treat(int fish) {
    Start(&Fish_Treatment_View::createScene, {.fish = fish});
    v = Layer<Fish_Treatment_View>();
    return v;
  }
  // Taps tool k on the panel; Put_On then carries it, wherever it is, onto a target.
  void Take(int k) {
    held = v->Tools[k - 1];
    Tap(held);
  }
  void Put_On(const eng::Node* target) { fishplay::Carry(*h, held, target); }
  std::size_t Loops() const { return testkit::loopsPlaying(h->rec()); }

  Fish_Treatment_View* v = nullptr;
  eng::Sprite* held = nullptr;
};

TEST_F(Treatment, EveryFishIsTreatedAndHandedBackToTheFishMenu) {
  for (int fish = 1; fish <= 6; ++fish) {
    SCOPED_TRACE("fish " + std::to_string(fish));
    ASSERT_NE(Treat(fish), nullptr);
    const bool injured = fish == 1 || fish == 4;
    EXPECT_EQ(v->Tool_Count, injured ? 4 : 3);
    EXPECT_EQ(v->Fish_Sprite->pictureName(),
              "Tidora_FishCare_Fish_Treatment_fish_" + std::to_string(fish) + ".png");
    EXPECT_THAT(Screen_Names(), ::testing::ElementsAre("Tidora_Fish_Treatment_View"));
    ASSERT_NE(Setting_Fish_Treatment_View, nullptr);
    EXPECT_EQ(Setting_Fish_Treatment_View->position(), Point(10, 600));

    ASSERT_NO_FATAL_FAILURE(fishplay::Treat_Up_To_Syringe(*h, *v));
    // One burst for each step, at the fish.
    EXPECT_EQ(Bursts(), injured ? 3u : 2u);
    for (const auto& b : h->rec().bursts) EXPECT_EQ(Point(b.x, b.y), v->Fish_Sprite->position());
    ASSERT_NO_FATAL_FAILURE(fishplay::Inject(*h, *v));

    // The hand-over comes 5 s after the contact, with the last burst.
    h->seconds(4.9);
    EXPECT_EQ(Bursts(), injured ? 3u : 2u);
    EXPECT_FALSE(Fish_No_Treatment_Complete[fish]);
    h->seconds(0.1);
    EXPECT_EQ(Bursts(), injured ? 4u : 3u);
    EXPECT_TRUE(Fish_No_Treatment_Complete[fish]);
    ASSERT_TRUE(Wait_For("Fish_Treatment_LevelScreen_View", 1.1));
    EXPECT_EQ(Layer<Fish_Treatment_LevelScreen_View>()->Fish_Buttons[fish - 1]->pictureName(),
              "Tidora_LevelScren_Btn_Shadow_" + std::to_string(fish) + ".png");
    EXPECT_EQ(Loops(), 0u);
  }
}

TEST_F(Treatment, TheInjectionTimeline) {
  Treat(5);
  ASSERT_NO_FATAL_FAILURE(fishplay::Treat_Up_To_Syringe(*h, *v));
  eng::Sprite* syringe = v->Tools[2];
  EXPECT_TRUE(v->Target_Hint->isShown());
  EXPECT_EQ(v->Target_Hint->x(), 480.0f);  // over the fish, for the syringe of this family
  ASSERT_NO_FATAL_FAILURE(fishplay::Inject(*h, *v));
  held = syringe;
  const Point contact = syringe->position();

  // From here on the frames count from the contact (the lift came one frame after it).
  // Moves do nothing once the chain runs; a second contact starts no second chain.
  Put_On(v->Fish_Sprite);
  EXPECT_EQ(syringe->position(), contact);
  h->frames(24);  // 0.47 s
  EXPECT_EQ(syringe->position(), contact);
  h->frames(36);  // 1.07 s: at the injection point, its frames begin
  EXPECT_EQ(syringe->position(), Point(517, 428));
  EXPECT_EQ(syringe->pictureName(), "Tidora_injektion_1.png");
  EXPECT_FALSE(v->Target_Hint->isShown());
  EXPECT_EQ(Effects("inject.mp3"), 1u);
  h->frames(120);  // 3.07 s
  EXPECT_EQ(syringe->pictureName(), "Tidora_injektion_5.png");
  EXPECT_EQ(syringe->position(), Point(517, 428));
  h->frames(60);  // 4.07 s
  EXPECT_GT(syringe->x(), 1024.0f) << "on its way off to the right";
  EXPECT_FALSE(Fish_No_Treatment_Complete[5]);
  h->frames(56);  // 5.0 s
  EXPECT_EQ(Effects("inject.mp3"), 1u);
  EXPECT_EQ(Bursts(), 3u);
  EXPECT_TRUE(Fish_No_Treatment_Complete[5]);
}

TEST_F(Treatment, InjuredStepsKeepEachContactsOwnWound) {
  Treat(1);
  // The target hint starts on the scissors; taking a tool of another stage does nothing.
  EXPECT_EQ(v->Target_Hint->position().x, v->Tools[0]->x());
  Take(2);
  EXPECT_EQ(v->Drag_Mode, 0);
  EXPECT_EQ(Taps(), 0u);
  Take(1);
  EXPECT_EQ(v->Tools[0]->pictureName(), "Tidora_FishCare_kenchi_1.png");
  Take(1);
  EXPECT_EQ(Taps(), 1u) << "a tool already taken is not taken again";

  // Each cut restarts the snipping loop; the step ends with the third piece, whichever it is.
  Put_On(v->Net_Pieces[1]);
  EXPECT_EQ(v->Net_Pieces[1]->tag(), 2);
  EXPECT_FALSE(v->Target_Hint->isShown());
  EXPECT_EQ(Effects("Scissor.mp3"), 1u);
  Put_On(v->Net_Pieces[2]);
  Put_On(v->Net_Pieces[0]);
  EXPECT_EQ(Effects("Scissor.mp3"), 3u);
  EXPECT_EQ(Loops(), 0u);
  EXPECT_EQ(Bursts(), 1u);
  EXPECT_EQ(v->Drag_Mode, 100);
  h->seconds(0.5);
  EXPECT_EQ(v->Stage, 2);
  EXPECT_TRUE(v->Tool_Hint->isShown());

  // The tube: streak 1 of fish 1 lies on wound 2, yet wound 1 is the one that dims.
  Take(2);
  EXPECT_EQ(v->Target_Hint->x(), v->Streaks[0]->x());
  Put_On(v->Streaks[0]);
  EXPECT_EQ(v->Tools[1]->position(), Point(315, 594));  // squeezed at its own point
  EXPECT_EQ(v->Drag_Mode, 100);
  Put_On(v->Streaks[1]);
  EXPECT_EQ(v->Streaks[1]->tag(), 1) << "the tube is out of the finger while it squeezes";
  h->seconds(0.9);
  EXPECT_EQ(v->Drag_Mode, 2);
  EXPECT_EQ(v->Wounds[0]->alpha(), 150);
  EXPECT_EQ(v->Wounds[1]->alpha(), 255);
  EXPECT_EQ(v->Tools[1]->pictureName(), "Tidora_FishCare_tuab_2.png");
  EXPECT_EQ(Effects("tube.mp3"), 1u);
  Put_On(v->Streaks[2]);
  h->seconds(0.9);
  Put_On(v->Streaks[1]);
  EXPECT_EQ(v->Drag_Mode, 100);
  // The step is complete: the last release leaves the tube out of the finger.
  h->seconds(0.9);
  EXPECT_EQ(v->Drag_Mode, 100);
  EXPECT_EQ(Bursts(), 1u);
  h->seconds(0.6);
  EXPECT_EQ(Bursts(), 2u);
  EXPECT_EQ(v->Stage, 3);

  // The bandage: patch k puts its patch on and fades wound k, wherever patch k lies.
  Take(3);
  EXPECT_EQ(v->Target_Hint->x(), v->Wounds[0]->x());
  Put_On(v->Patches[2]);
  EXPECT_TRUE(v->Patches[2]->isShown());
  EXPECT_EQ(v->Wounds[2]->alpha(), 150);
  EXPECT_EQ(v->Drag_Mode, 3) << "given back at once";
  EXPECT_EQ(Effects("band_aid_add.mp3"), 1u);
  Put_On(v->Patches[0]);
  Put_On(v->Patches[1]);
  EXPECT_EQ(v->Done_Count[3], 3);
  EXPECT_FALSE(v->Step_Complete[3]) << "the step completes on the next move";
  h->seconds(2.6);
  EXPECT_EQ(v->Wounds[2]->alpha(), 0);
  Put_On(v->Fish_Sprite);
  EXPECT_TRUE(v->Step_Complete[3]);
  h->seconds(1.5);
  EXPECT_EQ(Bursts(), 3u);
  EXPECT_EQ(v->Stage, 4);
}

TEST_F(Treatment, TouchToolsWorkEachTargetOnceAndEndOutOfTheFinger) {
  struct Case {
    int fish;
    const char* sound;
    std::size_t plays;  // per contact
    Point beside;
  };
  for (const Case c : {Case{2, "hairDryer.mp3", 1, {80, 0}}, Case{6, "spray.mp3", 5, {80, -100}}}) {
    SCOPED_TRACE("fish " + std::to_string(c.fish));
    Treat(c.fish);
    Take(1);
    eng::Sprite* tool = v->Tools[0];
    for (int n = 1; n <= 3; ++n) {
      eng::Sprite* spot = v->Touch_Spots[3 - n];
      Put_On(spot);
      EXPECT_EQ(spot->tag(), 2);
      EXPECT_EQ(tool->position(), spot->position() + c.beside);
      EXPECT_EQ(Effects(c.sound), c.plays * n);
      if (n == 3) break;
      // The tool stays beside its target for 1.2 s, then the next move takes it along.
      h->seconds(0.6);
      Put_On(v->Touch_Spots[0]);
      EXPECT_EQ(v->Touch_Spots[0]->tag(), 1);
      h->seconds(0.6);
      EXPECT_EQ(v->Drag_Mode, 1);
    }
    // The burst comes with the third contact, while its target still shows.
    EXPECT_EQ(Bursts(), 1u);
    EXPECT_EQ(v->Touch_Spots[0]->alpha(), 255);
    h->seconds(1.2);
    EXPECT_EQ(v->Stage, 2);
    EXPECT_EQ(v->Drag_Mode, 100);
    fishplay::Put(*h, {500, 500}, {520, 520});
    EXPECT_NE(tool->position(), Point(520, 520));
    h->seconds(1.0);
    EXPECT_EQ(tool->x(), 1500.0f) << "gone off the right edge";
    EXPECT_EQ(Bursts(), 1u);
  }
}

TEST_F(Treatment, RubbingLowersEveryTargetUnderTheToolUntilItGoes) {
  Treat(2);
  fishplay::Put(*h, {0, 0}, {0, 0});
  Take(1);
  for (eng::Sprite* spot : v->Touch_Spots) {
    Put_On(spot);
    h->seconds(1.2);
  }
  h->seconds(1.2);
  ASSERT_EQ(v->Stage, 2);

  // The laser takes its working picture at the first move, not at the take.
  Take(2);
  eng::Sprite* laser = v->Tools[1];
  EXPECT_EQ(laser->pictureName(), "Tidora_FishCare_Fish2_Treatment_Tool_2.png");
  eng::Sprite* stone = v->Rub_Spots[0];
  const Point c = At(stone);
  h->down(c.x, c.y);
  EXPECT_EQ(laser->pictureName(), "Tidora_FishCare_Fish2_Treatment_Tool_2.png");
  for (int i = 0; i < 123; ++i) h->move(c.x + (i % 2 ? 3.0f : -3.0f), c.y);
  EXPECT_EQ(laser->pictureName(), "Tidora_FishCare_Fish2_Treatment_Tool2_Anim_3.png");
  EXPECT_EQ(stone->alpha(), 9);
  EXPECT_EQ(Effects("Lazer.mp3"), 1u) << "one loop a stroke";
  EXPECT_EQ(Loops(), 1u);
  h->move(c.x, c.y);
  EXPECT_EQ(stone->alpha(), 0);
  EXPECT_NE(stone->tag(), 1);
  EXPECT_EQ(Loops(), 0u);
  EXPECT_TRUE(v->Target_Hint->isShown()) << "on to the next stone";
  // A lift stops the loop; a lowered stone keeps what it has reached.
  eng::Sprite* next = v->Rub_Spots[1];
  const Point n = At(next);
  h->move(n.x, n.y);
  h->move(n.x + 2, n.y);
  EXPECT_EQ(next->alpha(), 251);
  h->up(n.x, n.y);
  EXPECT_EQ(Loops(), 0u);
  EXPECT_EQ(next->alpha(), 251);
  EXPECT_EQ(Bursts(), 1u);
}

TEST_F(Treatment, LeavingDuringTheInjectionKeepsTheFishTreated) {
  for (const Way way : {Way::BackKey, Way::Home}) {
    SCOPED_TRACE(way == Way::Home ? "home" : "back key");
    Treat(3);
    ASSERT_NO_FATAL_FAILURE(fishplay::Treat_Up_To_Syringe(*h, *v));
    ASSERT_NO_FATAL_FAILURE(fishplay::Inject(*h, *v));
    h->seconds(1.0);
    Leave(way, Setting_Fish_Treatment_View);
    h->seconds(4.5);
    EXPECT_TRUE(Fish_No_Treatment_Complete[3]);
    EXPECT_EQ(Overlays(), 1);
    ASSERT_TRUE(Wait_For("Level_Screen", 11.0));
    EXPECT_EQ(Ran("Fish_Treatment_LevelScreen_View"), 0u);
    // The banner the overlay showed is hidden again by the overlay's end.
    EXPECT_EQ(h->rec().countHost("show_RectAngle_BannerAd"), 1u);
    EXPECT_GE(h->rec().countHost("hide_RectAngle_BannerAd"), 2u);
  }
}

TEST_F(Treatment, AnUnknownFishBuildsNothingOfItsOwn) {
  for (const int fish : {0, 7, -1}) {
    SCOPED_TRACE("fish " + std::to_string(fish));
    Treat(fish);
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(v->Fish_Number, 0);
    EXPECT_EQ(v->Fish_Sprite, nullptr);
    EXPECT_EQ(v->Tool_Count, 0);
    EXPECT_TRUE(v->Tools.empty());
    EXPECT_NE(v->Panel_Picture, nullptr);
    fishplay::Put(*h, {901, 629}, {380, 446});
    fishplay::Put(*h, {868, 616}, {380, 446});
    h->seconds(6.0);
    EXPECT_EQ(Taps(), 0u);
    EXPECT_EQ(Running(), "Fish_Treatment_View");
    // It is still left the usual way.
    h->key(6);
    EXPECT_EQ(Overlays(), 1);
  }
}

}  // namespace

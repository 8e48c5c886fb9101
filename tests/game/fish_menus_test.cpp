// The two level-2 menus and the chain of the level's four scenes.
#include <string>
#include <vector>

#include "fish_fixture.h"
#include "scenes/pets/Fish_Aquariam_View.h"
#include "scenes/pets/Fish_Care_LevelScreen_View.h"
#include "scenes/pets/Fish_Treatment_LevelScreen_View.h"
#include "scenes/pets/Fish_Treatment_View.h"

namespace {

using eng::Point;
using fish_test::FishScene;
using Menu = Fish_Care_LevelScreen_View;
using FishMenu = Fish_Treatment_LevelScreen_View;

class FishMenus : public FishScene {
 protected:
  // The scene change asked for last, as the engine holds it while its transition runs.
  static bool Sweeping_For_One_Second() {
    // The transition is read together with the running check, so callers ask right after the tap,
    // before they let time pass and the sweep ends.
    const eng::Transition t = eng::Runtime::instance()->currentTransition();
    return eng::Runtime::instance()->inTransition() &&
           t.kind == eng::Transition::Kind::ClockSweep && t.duration == 1.0f;
  }
};

TEST_F(FishMenus, BothMenusShowTheirPicturesAndReportTheirNames) {
  Start(&Menu::createScene);
  Menu* menu = Layer<Menu>();
  ASSERT_NE(menu, nullptr);
  ASSERT_EQ(menu->Entries.size(), 3u);
  // The entries stand 20 window units above their design points.
  EXPECT_EQ(menu->Entries[0]->position(), Point(278, 572));
  EXPECT_EQ(menu->Entries[2]->pictureName(), "Tidora_FishCare_Level_3.png");
  EXPECT_EQ(menu->Back_Button->position(), Point(100, 266));
  EXPECT_EQ(menu->Finger_Sprite, nullptr);
  EXPECT_EQ(menu->Hint_Hand, nullptr);
  EXPECT_EQ(Count_Class("Setting_Playarea"), 0);
  EXPECT_THAT(Screen_Names(), ::testing::ElementsAre("Tidora_Fish_Care_LevelScreen_View"));

  // A touch on nothing changes nothing.
  Tap(Point{900, 100});
  // The wait outlasts both the one-second sweep and the half-second delay of the back button, so a
  // late answer to the touch would show here too.
  h->seconds(1.5);
  EXPECT_EQ(Taps(), 0u);
  EXPECT_EQ(Running(), "Fish_Care_LevelScreen_View");
  EXPECT_EQ(Overlays(), 0);

  // A treated fish shows its shadow.
  Start(&FishMenu::createScene, {.treated = {2, 5}});
  FishMenu* fish_menu = Layer<FishMenu>();
  ASSERT_NE(fish_menu, nullptr);
  // Fish are numbered from 1 and buttons from 0, so treated fish 2 and 5 are indexes 1 and 4, and
  // index 0 shows the picture of an untreated one.
  EXPECT_EQ(fish_menu->Fish_Buttons[0]->pictureName(), "Tidora_LevelScren_Btn_1.png");
  EXPECT_EQ(fish_menu->Fish_Buttons[1]->pictureName(), "Tidora_LevelScren_Btn_Shadow_2.png");
  EXPECT_EQ(fish_menu->Fish_Buttons[4]->pictureName(), "Tidora_LevelScren_Btn_Shadow_5.png");
  EXPECT_EQ(fish_menu->Back_Button->position(), Point(78, 686));
  // Each Start builds a new driver with its own record, so the first menu's name is no longer in
  // the list.
  EXPECT_THAT(Screen_Names(), ::testing::ElementsAre("Tidora_Fish_Treatment_LevelScreen_View"));
}

TEST_F(FishMenus, EntriesOpenTheirScenesAndTheFlagChoosesBowlMode) {
  // The entry counts from 1. cleaned_before is the flag before the tap, bowl_mode the flag
  // expected once the aquarium runs.
  struct Case {
    int entry;
    bool cleaned_before;
    bool bowl_mode;
  };
  // Entry 1 leaves the flag as it finds it, false to false and true to true, while entry 3 turns
  // false into true.
  for (const Case c : {Case{1, false, false}, Case{3, false, true}, Case{1, true, true}}) {
    SCOPED_TRACE("entry " + std::to_string(c.entry) + (c.cleaned_before ? ", cleaned" : ""));
    Start(&Menu::createScene, {.aquarium_cleaned = c.cleaned_before});
    Tap(Layer<Menu>()->Entries[c.entry - 1]);
    EXPECT_EQ(Taps(), 1u);
    EXPECT_TRUE(Sweeping_For_One_Second());
    // The limit is the one-second sweep plus a tenth for the frames around it.
    ASSERT_TRUE(Wait_For("Fish_Aquariam_View", 1.1));
    EXPECT_EQ(IS_Fish_Aquariam_Compete, c.bowl_mode);
    auto* aquarium = Layer<Fish_Aquariam_View>();
    EXPECT_EQ(aquarium->Stage,
              c.bowl_mode ? Fish_Aquariam_View::Stage_Bowl_Net : Fish_Aquariam_View::Stage_Net);
    // In bowl mode the sixth fish starts in the bowl and not in the tank; in cleaning mode it is
    // the other way round.
    EXPECT_EQ(aquarium->Bowl_Fish[5]->isShown(), c.bowl_mode);
    EXPECT_EQ(aquarium->Tank_Fish[5]->isShown(), !c.bowl_mode);
    EXPECT_EQ(aquarium->Dust->isShown(), !c.bowl_mode);
  }

  // The fish menu's entry taps twice at once.
  Start(&Menu::createScene);
  Tap(Layer<Menu>()->Entries[1]);
  // This counts plays of the tap sound, not touches: one touch on this entry plays it twice.
  EXPECT_EQ(Taps(), 2u);
  EXPECT_TRUE(Sweeping_For_One_Second());
  EXPECT_TRUE(Wait_For("Fish_Treatment_LevelScreen_View", 1.1));
}

// Each case makes two acts in a row, the second before the first has run its course. Whatever the
// second is, the result must be that of the first alone: one overlay, one banner call and no
// aquarium.
TEST_F(FishMenus, TheFirstWayOutWinsAndTheMenuThenTakesNothing) {
  enum class Act { BackButton, BackKey, Entry };
  struct Case {
    const char* name;
    Act first, second;
  };
  const Case cases[] = {
      {"back button twice", Act::BackButton, Act::BackButton},
      {"back button, then the key", Act::BackButton, Act::BackKey},
      {"back button, then an entry", Act::BackButton, Act::Entry},
      {"the key, then the back button", Act::BackKey, Act::BackButton},
      {"the key, then an entry", Act::BackKey, Act::Entry},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Start(&Menu::createScene);
    h->seconds(1.1);  // keys are live from 1 s
    Menu* menu = Layer<Menu>();
    auto act = [&](Act a) {
      if (a == Act::BackButton) Tap(menu->Back_Button);
      if (a == Act::BackKey) h->key(6);
      if (a == Act::Entry) Tap(menu->Entries[0]);
    };
    act(c.first);
    // The flag must be down as soon as the first act is made, before the second is tried.
    EXPECT_FALSE(IS_KeyBack_Enabled);
    const bool pulse = c.first == Act::BackButton;
    // The back button pulses first and brings the overlay half a second later.
    EXPECT_EQ(Overlays(), pulse ? 0 : 1);
    act(c.second);
    // Half a second is the back button's delay, so from here on both ways out must have their
    // overlay, and still just one.
    h->seconds(0.5);
    EXPECT_EQ(Overlays(), 1);
    EXPECT_EQ(h->rec().countHost("hide_RectAngle_BannerAd"), 1u);
    // The back button plays the tap sound and the key does not. A second sound would mean that the
    // second act was taken.
    EXPECT_EQ(Taps(), pulse ? 1u : 0u);
    // Two seconds have now passed since the acts, enough for a one-second sweep to have brought up
    // the aquarium if the entry had been accepted.
    h->seconds(1.5);
    EXPECT_EQ(Overlays(), 1);
    EXPECT_EQ(Ran("Fish_Aquariam_View"), 0u);
  }
}

TEST_F(FishMenus, OneTouchOnTwoButtonsChangesTheSceneOnce) {
  // The level-2 menu tests its back button first.
  Start(&Menu::createScene);
  Menu* menu = Layer<Menu>();
  // With the back button laid over the entry, a single touch hits both, and the order in which the
  // menu tests them decides.
  menu->Back_Button->place(menu->Entries[0]->position());
  Tap(menu->Entries[0]);
  EXPECT_EQ(Taps(), 1u);
  // No sweep has begun, so the entry was not taken; the overlay that follows shows that the back
  // button was.
  EXPECT_FALSE(In_Transition());
  h->seconds(0.5);
  EXPECT_EQ(Overlays(), 1);
  h->seconds(1.5);
  EXPECT_EQ(Ran("Fish_Aquariam_View"), 0u);

  // The fish menu tests its fish first.
  Start(&FishMenu::createScene);
  FishMenu* fish_menu = Layer<FishMenu>();
  // Index 2 is fish 3, the number expected below in the global and in the treatment scene.
  fish_menu->Back_Button->place(fish_menu->Fish_Buttons[2]->position());
  Tap(fish_menu->Fish_Buttons[2]);
  EXPECT_EQ(Taps(), 1u);
  EXPECT_EQ(Fish_No_In_Treatment, 3);
  ASSERT_TRUE(Wait_For("Fish_Treatment_View", 1.1));
  EXPECT_EQ(Layer<Fish_Treatment_View>()->Fish_Number, 3);
  EXPECT_EQ(Ran("Fish_Care_LevelScreen_View"), 0u);
}

TEST_F(FishMenus, ATreatedFishsButtonIsDead) {
  Start(&FishMenu::createScene, {.treated = {3}});
  FishMenu* menu = Layer<FishMenu>();
  Tap(menu->Fish_Buttons[2]);
  h->seconds(1.5);
  EXPECT_EQ(Taps(), 0u);
  // Start set this to 0, and the dead button must not write its own number, 3, into it.
  EXPECT_EQ(Fish_No_In_Treatment, 0);
  EXPECT_EQ(Running(), "Fish_Treatment_LevelScreen_View");

  // The neighbour, fish 4, still answers, so the menu itself was live and the silence above
  // belongs to the treated fish.
  Tap(menu->Fish_Buttons[3]);
  EXPECT_EQ(Taps(), 1u);
  EXPECT_TRUE(Sweeping_For_One_Second());
  ASSERT_TRUE(Wait_For("Fish_Treatment_View", 1.1));
  EXPECT_EQ(Layer<Fish_Treatment_View>()->Fish_Number, 4);

  // Its back button goes straight to the level-2 menu, without pulse or wait.
  Start(&FishMenu::createScene);
  Tap(Layer<FishMenu>()->Back_Button);
  EXPECT_EQ(Taps(), 1u);
  EXPECT_TRUE(Sweeping_For_One_Second());
  EXPECT_TRUE(Wait_For("Fish_Care_LevelScreen_View", 1.1));
  EXPECT_EQ(Overlays(), 0);
}

TEST_F(FishMenus, EveryOneOfTheFourScenesLeavesByTheBackKeyOnce) {
  struct Case {
    const char* name;
    eng::Scene* (*factory)();
  };
  // The names serve as trace labels and also as the scene names the driver must report after the
  // start.
  const Case cases[] = {
      {"Fish_Care_LevelScreen_View", &Menu::createScene},
      {"Fish_Treatment_LevelScreen_View", &FishMenu::createScene},
      {"Fish_Aquariam_View", &Fish_Aquariam_View::createScene},
      {"Fish_Treatment_View", &Fish_Treatment_View::createScene},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Fish 1 is set for every case because the treatment scene takes its fish from this number;
    // with the default of 0 it would have none.
    Start(c.factory, {.fish = 1});
    ASSERT_EQ(Running(), c.name);
    h->seconds(0.5);
    h->key(6);
    EXPECT_EQ(Overlays(), 0) << "the back key is dead for the first second";
    // Together with the half second above this makes 1.1 s, just past the dead first second.
    h->seconds(0.6);
    h->key(6);
    // The second press comes while the overlay is up and must not add another.
    h->key(6);
    EXPECT_EQ(Overlays(), 1);
    EXPECT_TRUE(Wait_For("Level_Screen", 11.0));
  }
}

}  // namespace

// Level 2, fish care, played from the level map as a player would: all six fish treated, the
// aquarium cleaned, bowl mode worked, and back out to the level map. The level has no level end
// of its own.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/Globals.h"
#include "fish_play.h"
#include "scenes/pets/Fish_Aquariam_View.h"
#include "scenes/pets/Fish_Care_LevelScreen_View.h"
#include "scenes/pets/Fish_Treatment_LevelScreen_View.h"
#include "scenes/pets/Fish_Treatment_View.h"
#include "support/LevelTest.h"

namespace {

using eng::Point;

class FishLevel : public testkit::LevelTest<Fish_Care_LevelScreen_View> {
 protected:
  void SetUp() override {
    LevelTest::SetUp();
    ASSERT_NO_FATAL_FAILURE(Enter(2));
  }

  // From a menu, by a tap, to the next scene of the chain (a 1 s sweep).
  template <class T>
  T* Open(const eng::Node* button, const std::string& name) {
    Tap(button);
    EXPECT_TRUE(game.waitFor(name, 1.1)) << name << " after a tap in " << game.screen();
    return game.layer<T>();
  }
  Fish_Care_LevelScreen_View* Menu() { return game.layer<Fish_Care_LevelScreen_View>(); }
  Fish_Treatment_LevelScreen_View* Fish_Menu() {
    return game.layer<Fish_Treatment_LevelScreen_View>();
  }
  std::size_t Count_Scene(const std::string& name) {
    const auto& scenes = game.rec().scenes;
    return static_cast<std::size_t>(std::count(scenes.begin(), scenes.end(), name));
  }
  // How often a screen name went to the host (the record keeps the argument quoted).
  std::size_t Count_Screen_Name(const std::string& name) {
    std::size_t n = 0;
    for (const auto& call : game.rec().hostCalls) {
      n += call.method == "SET_GAME_SCREEN_NAME" && !call.args.empty() &&
           call.args.front() == "\"" + name + "\"";
    }
    return n;
  }
  // The banner is down once the level is left: the last banner call hides it.
  bool Banner_Down() {
    const auto& calls = game.rec().hostCalls;
    for (auto it = calls.rbegin(); it != calls.rend(); ++it) {
      if (it->method == "show_RectAngle_BannerAd") return false;
      if (it->method == "hide_RectAngle_BannerAd") return true;
    }
    return true;
  }
};

TEST_F(FishLevel, PlaysThroughFromTheLevelMapAndBackOut) {
  // The fish menu, and each fish treated in turn.
  ASSERT_NE(
      Open<Fish_Treatment_LevelScreen_View>(Menu()->Entries[1], "Fish_Treatment_LevelScreen_View"),
      nullptr);
  for (int fish = 1; fish <= 6; ++fish) {
    SCOPED_TRACE("fish " + std::to_string(fish));
    auto* treatment =
        Open<Fish_Treatment_View>(Fish_Menu()->Fish_Buttons[fish - 1], "Fish_Treatment_View");
    ASSERT_NE(treatment, nullptr);
    ASSERT_EQ(treatment->Fish_Number, fish);
    ASSERT_NO_FATAL_FAILURE(fishplay::Treat_Up_To_Syringe(game.h(), *treatment));
    ASSERT_NO_FATAL_FAILURE(fishplay::Inject(game.h(), *treatment));
    ASSERT_TRUE(game.waitFor("Fish_Treatment_LevelScreen_View", 6.1));
    EXPECT_TRUE(Fish_No_Treatment_Complete[fish]);
    for (int k = 1; k <= 6; ++k) {
      const std::string shadow = k <= fish ? "Shadow_" : "";
      EXPECT_EQ(Fish_Menu()->Fish_Buttons[k - 1]->pictureName(),
                "Tidora_LevelScren_Btn_" + shadow + std::to_string(k) + ".png");
    }
  }
  // Four steps on the injured fish, three on the others, each with its burst at the fish.
  EXPECT_EQ(Bursts(), 4u + 3 + 3 + 4 + 3 + 3);
  // Every button is a shadow now; only the back button answers.
  const std::size_t taps = Taps();
  Tap(Fish_Menu()->Fish_Buttons[0]);
  game.seconds(1.2);
  EXPECT_EQ(game.screen(), "Fish_Treatment_LevelScreen_View");
  EXPECT_EQ(Taps(), taps);
  ASSERT_NE(
      Open<Fish_Care_LevelScreen_View>(Fish_Menu()->Back_Button, "Fish_Care_LevelScreen_View"),
      nullptr);

  // The aquarium, cleaned to its end, which brings the level-2 menu back.
  auto* aquarium = Open<Fish_Aquariam_View>(Menu()->Entries[0], "Fish_Aquariam_View");
  ASSERT_NE(aquarium, nullptr);
  ASSERT_EQ(aquarium->Stage, Fish_Aquariam_View::Stage_Net);
  ASSERT_NO_FATAL_FAILURE(fishplay::Clean_Up_To_Last_Pour(game.h(), *aquarium));
  ASSERT_NO_FATAL_FAILURE(fishplay::Last_Pour(game.h(), *aquarium));
  ASSERT_TRUE(game.waitFor("Fish_Care_LevelScreen_View", 4.0));
  EXPECT_TRUE(IS_Fish_Aquariam_Compete);
  EXPECT_EQ(Bursts(), 20u + 6);

  // The next visit opens bowl mode: the fish back into the clean tank, then new looks.
  aquarium = Open<Fish_Aquariam_View>(Menu()->Entries[0], "Fish_Aquariam_View");
  ASSERT_NE(aquarium, nullptr);
  ASSERT_EQ(aquarium->Stage, Fish_Aquariam_View::Stage_Bowl_Net);
  ASSERT_NO_FATAL_FAILURE(fishplay::Net_All_Back(game.h(), *aquarium));
  Tap(aquarium->Decoration_Buttons[2]);
  EXPECT_EQ(aquarium->Decorations[4]->pictureName(),
            "Tidora_Fish_Auqariam_Tank_Decoraion_In_Aquariam_5_1.png");
  EXPECT_EQ(Bursts(), 26u + 1);

  // Out by the back key, to the level map.
  ASSERT_TRUE(game.leaveLevelByBackKey());
  const std::vector<std::string> chain(game.rec().scenes.end() - 20, game.rec().scenes.end());
  EXPECT_EQ(chain.front(), "Level_Screen");
  EXPECT_EQ(chain[1], "Fish_Care_LevelScreen_View");
  EXPECT_EQ(Count_Scene("Fish_Treatment_View"), 6u);
  EXPECT_EQ(Count_Scene("Fish_Treatment_LevelScreen_View"), 7u);
  EXPECT_EQ(Count_Scene("Fish_Aquariam_View"), 2u);
  EXPECT_EQ(Count_Scene("Fish_Care_LevelScreen_View"), 3u);
  EXPECT_EQ(chain.back(), "Level_Screen");

  // What the player heard and the host saw.
  EXPECT_EQ(Effects("spa_glitter.mp3"), Bursts());
  EXPECT_EQ(Effects("inject.mp3"), 6u);
  EXPECT_EQ(Effects("spray.mp3"), 3u * 3 * 5);
  EXPECT_EQ(Effects("hairDryer.mp3"), 3u);
  EXPECT_EQ(Effects("digging.mp3"), 12u + 12);
  EXPECT_EQ(testkit::loopsPlaying(game.rec()), 0u);
  EXPECT_EQ(game.rec().countHost("showRatingBarDialog"), 0u);
  EXPECT_EQ(Count_Screen_Name("Tidora_Fish_Care_LevelScreen_View"), 3u);
  EXPECT_EQ(Count_Screen_Name("Tidora_Fish_Treatment_LevelScreen_View"), 7u);
  EXPECT_EQ(Count_Screen_Name("Tidora_Fish_Treatment_View"), 6u);
  EXPECT_EQ(Count_Screen_Name("Tidora_Fish_Aquariam_View"), 2u);
  EXPECT_TRUE(Banner_Down());
}

TEST_F(FishLevel, LeavingDuringAHandOverKeepsTheProgressAndReachesTheLevelMap) {
  // Back during the injection: the fish counts as treated, the overlay alone changes the scene.
  Open<Fish_Treatment_LevelScreen_View>(Menu()->Entries[1], "Fish_Treatment_LevelScreen_View");
  auto* treatment = Open<Fish_Treatment_View>(Fish_Menu()->Fish_Buttons[0], "Fish_Treatment_View");
  ASSERT_NE(treatment, nullptr);
  ASSERT_NO_FATAL_FAILURE(fishplay::Treat_Up_To_Syringe(game.h(), *treatment));
  ASSERT_NO_FATAL_FAILURE(fishplay::Inject(game.h(), *treatment));
  game.seconds(2.0);
  ASSERT_TRUE(game.leaveLevelByBackKey());
  EXPECT_TRUE(Fish_No_Treatment_Complete[1]);
  EXPECT_EQ(Count_Scene("Fish_Treatment_LevelScreen_View"), 1u);
  EXPECT_TRUE(Banner_Down());

  // Back in: the fish menu shows the fish treated.
  ASSERT_EQ(game.enterLevel(2), "Fish_Care_LevelScreen_View");
  Open<Fish_Treatment_LevelScreen_View>(Menu()->Entries[1], "Fish_Treatment_LevelScreen_View");
  EXPECT_EQ(Fish_Menu()->Fish_Buttons[0]->pictureName(), "Tidora_LevelScren_Btn_Shadow_1.png");
  Open<Fish_Care_LevelScreen_View>(Fish_Menu()->Back_Button, "Fish_Care_LevelScreen_View");

  // Back during the aquarium's end: it counts as cleaned, and the next visit is bowl mode.
  auto* aquarium = Open<Fish_Aquariam_View>(Menu()->Entries[0], "Fish_Aquariam_View");
  ASSERT_NE(aquarium, nullptr);
  ASSERT_NO_FATAL_FAILURE(fishplay::Clean_Up_To_Last_Pour(game.h(), *aquarium));
  ASSERT_NO_FATAL_FAILURE(fishplay::Last_Pour(game.h(), *aquarium));
  game.seconds(1.0);
  const std::size_t menus = Count_Scene("Fish_Care_LevelScreen_View");
  ASSERT_TRUE(game.leaveLevelByBackKey());
  EXPECT_TRUE(IS_Fish_Aquariam_Compete);
  EXPECT_EQ(Count_Scene("Fish_Care_LevelScreen_View"), menus);
  EXPECT_TRUE(Banner_Down());

  ASSERT_EQ(game.enterLevel(2), "Fish_Care_LevelScreen_View");
  aquarium = Open<Fish_Aquariam_View>(Menu()->Entries[0], "Fish_Aquariam_View");
  ASSERT_NE(aquarium, nullptr);
  EXPECT_EQ(aquarium->Stage, Fish_Aquariam_View::Stage_Bowl_Net);
}

}  // namespace

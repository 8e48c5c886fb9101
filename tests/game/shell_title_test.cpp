// The title screen, its settings panel, the language picker and the social-links popup.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "app/Globals.h"
#include "shell/Baby_setting_panel.h"
#include "shell/LanguageSelection.h"
#include "shell/Loading_Screen.h"
#include "shell/Main_Screen.h"
#include "shell/SocialMedia.h"
#include "support/GameDriver.h"

namespace {

using testkit::GameDriver;

// Title panel buttons once fanned out (the panel at (-40, 620), menus at (100, 100)).
constexpr eng::Point kEffectsButton{60, 600};
constexpr eng::Point kMusicButton{60, 480};
constexpr eng::Point kLanguageButton{944, 400};
constexpr eng::Point kPrivacyButton{944, 250};
constexpr eng::Point kSocialIcon{250, 270};

std::string Title_Picture(GameDriver& game) {
  auto* title = game.layer<Main_Screen>();
  return title && title->Language_Title ? title->Language_Title->pictureName() : "";
}

TEST(ShellTitle, InputIsLiveFromOneSecondAndBackKeyAsksForExitDialog) {
  GameDriver game;
  game.launch();
  ASSERT_TRUE(game.waitFor("Main_Screen", 12.0));
  game.key(6);
  game.tap({543, 384});
  EXPECT_EQ(game.rec().countHost("extiDialog"), 0u);
  game.seconds(0.8);
  EXPECT_EQ(game.screen(), "Main_Screen");

  game.key(6);
  game.key(6);
  EXPECT_EQ(game.rec().countHost("extiDialog"), 2u);
  EXPECT_EQ(game.rec().countHost("hide_RectAngle_BannerAd"), 1u);

  // The finger's box is enough: a touch just beside the play sprite starts the level map.
  game.tap({543 + 115, 384});
  EXPECT_TRUE(game.waitFor("Level_Screen", 1.2));
}

TEST(ShellTitle, PanelTogglesEffectsAndMusicAndStoresThem) {
  GameDriver game;
  game.launch();
  ASSERT_TRUE(game.toTitle());
  game.seconds(1.0);  // the fan-out has come to rest
  eng::Settings& store = eng::Settings::instance();
  eng::Audio& audio = eng::Audio::instance();
  auto* panel = Mainscreen_setting;
  ASSERT_NE(panel, nullptr);
  EXPECT_TRUE(panel->panel_open);

  game.tap(kEffectsButton);
  EXPECT_FALSE(store.boolValue(keys::IS_VFX_Sound, true));
  EXPECT_EQ(audio.soundVolume(), 0.0f);
  EXPECT_EQ(panel->panel_items[2]->idlePicture(), "Tidora_Setting_VFX-Off.png");
  game.tap(kEffectsButton);  // within the 1 s lock: not taken
  EXPECT_FALSE(store.boolValue(keys::IS_VFX_Sound, true));

  // Effects off: the play sprite is silent, the language button still taps.
  game.seconds(1.0);
  const auto taps = game.rec().countEffect("Tap.mp3");
  game.tap(kLanguageButton);
  EXPECT_EQ(game.rec().countEffect("Tap.mp3"), taps + 1);
  game.launch();
  ASSERT_TRUE(game.toTitle());
  game.seconds(1.0);
  panel = Mainscreen_setting;
  EXPECT_EQ(panel->panel_items[2]->idlePicture(), "Tidora_Setting_VFX-Off.png");

  game.tap(kEffectsButton);
  EXPECT_TRUE(store.boolValue(keys::IS_VFX_Sound, false));
  EXPECT_EQ(game.rec().countEffect("tap_sound.mp3"), 1u);

  // Music off, a trip to the background, music on: it plays again.
  game.seconds(1.0);
  game.tap(kMusicButton);
  EXPECT_FALSE(store.boolValue(keys::IS_BackGround_Sound, true));
  EXPECT_EQ(audio.musicVolume(), 0.0f);
  game.h().background();
  game.h().foreground();
  EXPECT_TRUE(audio.musicPaused());
  game.seconds(1.0);
  game.tap(kMusicButton);
  EXPECT_TRUE(store.boolValue(keys::IS_BackGround_Sound, false));
  EXPECT_EQ(audio.musicVolume(), 1.0f);
  EXPECT_TRUE(audio.musicPlaying());
  EXPECT_EQ(panel->panel_items[3]->idlePicture(), "Tidora_Setting_Sound-On.png");
}

TEST(ShellTitle, PanelFoldsBackOntoItsStack) {
  GameDriver game;
  game.launch();
  ASSERT_TRUE(game.toTitle());
  game.seconds(1.0);
  auto* panel = Mainscreen_setting;
  ASSERT_NE(panel, nullptr);
  for (int tag = 1; tag <= 5; ++tag) {
    EXPECT_NEAR(panel->panel_menus[tag]->y(), 100 - 120 * (tag - 1), 1e-3) << tag;
  }
  game.tap({60, 720});  // settings: fold
  EXPECT_FALSE(panel->panel_open);
  game.seconds(1.1);
  game.tap({60, 720});  // open again while the last buttons still fold
  EXPECT_TRUE(panel->panel_open);
  game.seconds(0.3);
  game.tap({60, 720});  // within the 1 s lock: not taken
  EXPECT_TRUE(panel->panel_open);
  game.seconds(0.8);
  game.tap({60, 720});  // fold while share still moves out
  EXPECT_FALSE(panel->panel_open);
  game.seconds(2.0);
  for (int tag = 1; tag <= 5; ++tag) {
    EXPECT_NEAR(panel->panel_menus[tag]->y(), 100, 1e-3) << tag;
    EXPECT_NEAR(panel->panel_menus[tag]->x(), 100, 1e-3) << tag;
  }
  EXPECT_THAT(game.undeclaredPictures(), ::testing::IsEmpty());
}

TEST(ShellTitle, LanguagePickerStoresTheChoiceAndRebuildsTheTitle) {
  GameDriver game;
  game.launch();
  ASSERT_TRUE(game.toTitle());
  EXPECT_EQ(Title_Picture(game), "Tidora_Language_title_3.png");
  // No picture files ship: the title stands as a placeholder, never missing.
  EXPECT_TRUE(eng::PictureCatalogue::instance().isPlaceholder(Title_Picture(game)));

  game.tap(kLanguageButton);
  game.tap({310, 280});  // button 6 is not shown before 1 s
  EXPECT_EQ(game.rec().settings.size(), 7u);
  game.seconds(1.0);
  auto* first_title = game.layer<Main_Screen>();
  game.tap({310, 280});
  game.frames(1);
  EXPECT_EQ(eng::Settings::instance().intValue(keys::set_language), 7);
  ASSERT_TRUE(game.waitFor("Main_Screen", 0.1));
  EXPECT_NE(game.layer<Main_Screen>(), first_title);
  EXPECT_EQ(Title_Picture(game), "Tidora_Language_title_7.png");

  // Closing: "click.mp3" even with effects off; the popup stays, far away.
  game.seconds(1.0);
  eng::Settings::instance().storeBool(keys::IS_VFX_Sound, false);
  game.tap(kLanguageButton);
  game.seconds(2.0);
  game.tap({815, 725});
  EXPECT_EQ(game.rec().countEffect("click.mp3"), 1u);
  auto popups = game.h().findByKind("LanguageSelection");
  ASSERT_EQ(popups.size(), 1u);
  EXPECT_EQ(popups[0]->position(), (eng::Point{564654592.0f, 56456456.0f}));
  EXPECT_THAT(game.undeclaredPictures(), ::testing::IsEmpty());
}

TEST(ShellTitle, TitlePictureFollowsStoredAndDeviceLanguage) {
  struct Case {
    const char* device;
    int stored;  // 0: nothing stored
    int expected;
  };
  const Case cases[] = {{"en", 0, 3},  {"de", 0, 5},   {"it", 0, 3}, {"zh", 0, 2},  {"es", 7, 7},
                        {"ar", 12, 1}, {"ru", -1, 10}, {"", 0, 3},   {"ko", 11, 11}};
  for (const Case& c : cases) {
    eng::Headless::Options options;
    options.language = c.device;
    GameDriver game(options);
    game.launch();
    if (c.stored != 0) {
      eng::Settings::instance().storeInt(keys::set_language, c.stored);
      eng::Settings::instance().flush();
      game.launch();
    }
    auto* loading = game.layer<Loading_Screen>();
    ASSERT_NE(loading, nullptr);
    EXPECT_EQ(loading->Language_Title->pictureName(),
              "Tidora_Language_title_" + std::to_string(c.expected) + ".png")
        << c.device << " " << c.stored;
  }
}

TEST(ShellTitle, SocialPopupOpensLinksAndClosesAway) {
  GameDriver game;
  game.launch();
  ASSERT_TRUE(game.toTitle());
  game.tap(kPrivacyButton);
  ASSERT_EQ(game.rec().links.size(), 1u);
  EXPECT_EQ(game.rec().links[0].rfind("https://", 0), 0u);

  game.tap(kSocialIcon);
  auto popups = game.h().findByKind("SocialMedia");
  ASSERT_EQ(popups.size(), 1u);
  // Link 1 stands 100 left of the window centre (the container sits at (512, 394)).
  game.tap({412, 394});
  ASSERT_EQ(game.rec().links.size(), 2u);
  EXPECT_EQ(game.rec().links[1], SocialMedia::Link_For(1));
  // A tap on the backdrop goes nowhere: neither the play sprite nor a link.
  game.tap({543, 384 + 150});
  EXPECT_EQ(game.screen(), "Main_Screen");
  game.tap({712, 574});  // close, at (200, 180) from the centre
  EXPECT_EQ(popups[0]->position(), (eng::Point{564654592.0f, 56456456.0f}));
  game.seconds(6.0);  // the wobble goes on out of sight
  game.tap(kSocialIcon);
  EXPECT_EQ(game.h().findByKind("SocialMedia").size(), 2u);
  EXPECT_THAT(game.undeclaredPictures(), ::testing::IsEmpty());
}

}  // namespace

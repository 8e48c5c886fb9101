// Start-up, the loading screen and the background/foreground hooks, as a player meets them.
#include <gtest/gtest.h>

#include <algorithm>

#include "app/Globals.h"
#include "shell/Loading_Screen.h"
#include "support/GameDriver.h"

namespace {

using testkit::GameDriver;

// Matches whole strings, so "Main_Screen" does not count an entry such as "Tidora_Main_Screen".
std::size_t Count(const std::vector<std::string>& v, const std::string& s) {
  return static_cast<std::size_t>(std::count(v.begin(), v.end(), s));
}

// Unlike Count, this looks for the name anywhere inside the first argument, so a longer name that
// contains it counts too. Calls without arguments are passed over before args[0] is read.
std::size_t Screen_Name_Reports(eng::Record& rec, const std::string& name) {
  std::size_t n = 0;
  for (const auto& c : rec.hostCalls) {
    if (c.method == "SET_GAME_SCREEN_NAME" && !c.args.empty() &&
        c.args[0].find(name) != std::string::npos)
      ++n;
  }
  return n;
}

TEST(ShellStartup, FreshInstallWritesFirstRunValuesAndReachesTitleAtBarEnd) {
  GameDriver game;
  game.launch();

  std::vector<std::string> written;
  for (const auto& w : game.rec().settings) written.push_back(w.key + "=" + w.value);
  // Compared as one list, so the order matters as well, and an extra or repeated write fails the
  // test.
  const std::vector<std::string> first_run = {"temp=1",
                                              "Winning_score=0",
                                              "IS_BackGround_Sound=true",
                                              "IS_VFX_Sound=true",
                                              "Lock_Level_12_open=false",
                                              "Lock_Level_13_open=false",
                                              "Lock_Level_14_open=false"};
  EXPECT_EQ(written, first_run);
  EXPECT_TRUE(
      game.rec().hasLog("Lock_Level_12_open ,  Lock_Level_13_open  ,  Lock_Level_14_open = 0"));
  EXPECT_TRUE(game.rec().hasLog("IS_BackGround_Sound= TRUE"));
  EXPECT_TRUE(game.rec().hasLog("IS_VFX_Sound = TRUE"));
  EXPECT_TRUE(eng::Audio::instance().musicPlaying());
  EXPECT_EQ(eng::Audio::instance().currentMusic(), "Tidora_BG.mp3");
  EXPECT_EQ(eng::Audio::instance().musicVolume(), 1.0f);
  EXPECT_EQ(game.screen(), "Loading_Screen");

  auto* loading = game.layer<Loading_Screen>();
  ASSERT_NE(loading, nullptr);
  EXPECT_EQ(loading->Bar.label->text(), "0%");
  game.seconds(0.1);
  EXPECT_EQ(loading->Bar.label->text(), "2 ");
  // 9.9 s after launch in all: the bar reads full, yet the loading screen is still up.
  game.seconds(9.8);
  EXPECT_EQ(loading->Bar.label->text(), "100 ");

  // Touches and keys during loading do nothing.
  game.tap({512, 384});
  game.key(6);
  EXPECT_EQ(game.screen(), "Loading_Screen");
  // The title screen answers key 6 with this host call, so zero shows that the key was ignored
  // here.
  EXPECT_EQ(game.rec().countHost("extiDialog"), 0u);

  ASSERT_TRUE(game.waitFor("Main_Screen", 0.6));
  EXPECT_EQ(Count(game.rec().scenes, "Main_Screen"), 1u);

  // A second launch is no first run: nothing is written again.
  game.launch();
  // The first launch made seven writes, so an empty list also shows that the record starts afresh
  // with each launch.
  EXPECT_TRUE(game.rec().settings.empty());
}

TEST(ShellStartup, StoredTempOtherThanOneRewritesFirstRunValues) {
  GameDriver game;
  game.launch();
  // A value is present but is not 1, so the start has to look at the value and not merely at
  // whether the key exists.
  eng::Settings::instance().storeInt(keys::temp, 2);
  // The opposite of the first-run value, so reading false afterwards can only come from the
  // rewrite.
  eng::Settings::instance().storeBool(keys::Lock_Level_13_open, true);
  eng::Settings::instance().flush();
  game.launch();
  EXPECT_EQ(eng::Settings::instance().intValue(keys::temp), 1);
  EXPECT_FALSE(eng::Settings::instance().boolValue(keys::Lock_Level_13_open));
}

TEST(ShellStartup, BannerReportLeadsToTitleEarlyAndOnlyOnce) {
  GameDriver game;
  game.launch();
  ASSERT_TRUE(game.h().hostEntry("IsBannerAdLoaded"));
  game.frames(2);
  EXPECT_FALSE(IS_BannerAdLoaded.load());  // consumed by the first poll, on the second frame
  // Without the banner the title would not come before 9.9 s, so arriving within 1.5 s proves the
  // early route.
  ASSERT_TRUE(game.waitFor("Main_Screen", 1.5));

  // A banner whose 1 s route comes due with the bar end: one title screen, built once.
  GameDriver late;
  late.launch();
  // 8.95 s plus the 1 s route gives about 9.95 s, close to where the bar's own route fires.
  late.seconds(8.95);
  ASSERT_TRUE(late.h().hostEntry("IsBannerAdLoaded"));
  ASSERT_TRUE(late.waitFor("Main_Screen", 2.0));
  // Time for a second route to fire, should it still be pending, before the counts are taken.
  late.seconds(1.0);
  EXPECT_EQ(Count(late.rec().scenes, "Main_Screen"), 1u);
  EXPECT_EQ(Screen_Name_Reports(late.rec(), "Tidora_Main_Screen"), 1u);
}

TEST(ShellStartup, HostViewScaleSqueezesTheLoadingScreenOnce) {
  eng::Headless::Options options;
  options.hostScale = 0.9f;
  GameDriver game(options);
  game.launch();
  auto* loading = game.layer<Loading_Screen>();
  ASSERT_NE(loading, nullptr);
  game.frames(2);  // first frame: the poll is scheduled; second: it asks the host
  EXPECT_EQ(scale_view, 0.9f);
  // The global already holds 0.9 while the screen is still unscaled; it takes the value over
  // within the next two frames.
  EXPECT_EQ(loading->scaleY(), 1.0f);
  game.frames(2);
  EXPECT_FLOAT_EQ(loading->scaleY(), 0.9f);
  // Scaling works about the pivot, so the edge at full height stays put and the opposite one moves
  // in by a tenth.
  EXPECT_EQ(loading->pivot(), eng::Point(0.5f, 1.0f));
}

TEST(ShellStartup, MusicOffStaysSilentThroughBackgroundAndForeground) {
  GameDriver game;
  game.launch();
  // The launch before this is needed: it stores temp as 1, so the relaunch keeps these false
  // values instead of writing true as a first run does.
  eng::Settings::instance().storeBool(keys::IS_BackGround_Sound, false);
  eng::Settings::instance().storeBool(keys::IS_VFX_Sound, false);
  eng::Settings::instance().flush();
  game.launch();
  eng::Audio& audio = eng::Audio::instance();
  EXPECT_TRUE(audio.musicPlaying());  // started all the same, at volume 0
  EXPECT_EQ(audio.musicVolume(), 0.0f);
  EXPECT_EQ(audio.soundVolume(), 0.0f);
  EXPECT_FALSE(game.rec().hasLog("IS_BackGround_Sound= TRUE"));
  EXPECT_FALSE(game.rec().hasLog("IS_VFX_Sound = TRUE"));

  // A looping effect is still running when the app goes away, which gives the pause and resume
  // something to act on.
  const unsigned loop = audio.playSound("Rubbing.mp3", true);
  game.h().background();
  EXPECT_TRUE(audio.musicPaused());
  const auto frame = eng::Runtime::instance()->frameCount();
  game.frames(30);
  EXPECT_EQ(eng::Runtime::instance()->frameCount(), frame);  // the loop stands still
  game.h().foreground();
  // With the music setting off, the return leaves the music paused; the title panel's music button
  // is what starts it again.
  EXPECT_TRUE(audio.musicPaused());
  // Effects paused with the app come back with it.
  const auto& last = game.rec().sounds.back();
  // Holds only while the resume is the newest sound operation, so play nothing between
  // foreground() and this check.
  EXPECT_EQ(last.op, "resume_all");
  audio.stopSound(loop);
}

}  // namespace

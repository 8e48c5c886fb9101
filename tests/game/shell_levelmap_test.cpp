// The level map, the locked rooms and the loading overlays into a level and back.
#include <gtest/gtest.h>

#include <algorithm>

#include "app/Globals.h"
#include "app/LevelTable.h"
#include "shell/Level_Screen.h"
#include "shell/PlayArea_Enter_Loading.h"
#include "shell/PlayArea_Exit_Loading.h"
#include "shell/Setting_Playarea.h"
#include "support/GameDriver.h"

namespace {

using testkit::GameDriver;

// Counts exact matches only, so a scene visited twice is counted twice in the recorded scene list.
// The cast is there because std::count returns a signed number, while the tests compare with
// unsigned literals such as 2u.
std::size_t Count(const std::vector<std::string>& v, const std::string& s) {
  return static_cast<std::size_t>(std::count(v.begin(), v.end(), s));
}

// Room 13 goes with index 1 of Room_Locks, so the checks at the end look at indexes 0 and 2 as
// well: the reward must open that one room and leave its neighbours locked.
TEST(ShellLevelMap, LockedRoomAsksForVideoAndOpensAfterReward) {
  GameDriver game;
  game.launch();
  ASSERT_TRUE(game.toLevelMap());
  auto* map = game.layer<Level_Screen>();
  ASSERT_NE(map, nullptr);
  EXPECT_TRUE(map->Room_Locks[1]->isShown());

  game.tapRoom(13);
  // The tapped number is stored even though the room is locked; what the lock holds back is the
  // entering overlay, checked two lines down.
  EXPECT_EQ(Level_no.load(), 13);
  EXPECT_EQ(game.rec().countHost("callRewardedVideo"), 1u);
  EXPECT_TRUE(game.h().findByKind("PlayArea_Enter_Loading").empty());
  // The burst stands where the room is drawn, inside the window.
  ASSERT_NE(map->Particle.get(), nullptr);
  const eng::Point room = game.roomPoint(13);
  EXPECT_NEAR(map->Burst_Point.x, room.x, 1.0f);
  EXPECT_NEAR(map->Burst_Point.y, room.y, 1.0f);
  EXPECT_GT(map->Burst_Point.y, 0.0f);
  EXPECT_LT(map->Burst_Point.y, 768.0f);

  // A tap on another room before the reward arrives does not take the reward away.
  game.tapRoom(1);
  game.frames(1);
  // This host call stands for the reward arriving. The flag and the lock picture are looked at one
  // frame later.
  ASSERT_TRUE(game.h().hostEntry("callCppMethod"));
  game.frames(1);
  EXPECT_TRUE(eng::Settings::instance().boolValue(keys::Lock_Level_13_open));
  EXPECT_FALSE(map->Room_Locks[1]->isShown());
  EXPECT_TRUE(map->Room_Locks[0]->isShown());
  EXPECT_TRUE(map->Room_Locks[2]->isShown());
}

TEST(ShellLevelMap, OpenedRoomStartsTheEnteringOverlay) {
  GameDriver game;
  game.launch();
  // Stored before the map is entered, so the map has to pick the open room up from the settings,
  // with no reward arriving while it is shown.
  eng::Settings::instance().storeBool(keys::Lock_Level_13_open, true);
  ASSERT_TRUE(game.toLevelMap());
  auto* map = game.layer<Level_Screen>();
  EXPECT_FALSE(map->Room_Locks[1]->isShown());
  game.tapRoom(13);
  EXPECT_EQ(game.rec().countHost("callRewardedVideo"), 0u);
  EXPECT_EQ(game.h().findByKind("PlayArea_Enter_Loading").size(), 1u);
  EXPECT_EQ(game.rec().countHost("show_RectAngle_BannerAd"), 1u);
}

TEST(ShellLevelMap, RoomLeadsThroughOverlayIntoItsLevelAndBackWithoutAdvert) {
  GameDriver game;
  game.launch();
  ASSERT_TRUE(game.toLevelMap());
  game.tapRoom(1);
  auto overlays = game.h().findByKind("PlayArea_Enter_Loading");
  ASSERT_EQ(overlays.size(), 1u);
  auto* overlay = static_cast<PlayArea_Enter_Loading*>(overlays[0]);
  // The overlay takes every touch: another room does nothing.
  game.tapRoom(2);
  // A tap on a room stores its number even when that room is locked, so a value still at 1 shows
  // that the second tap never got to the map.
  EXPECT_EQ(Level_no.load(), 1);

  // At 9.9 s the label already reads 100, yet neither the advert nor the scene change has come;
  // both must follow within the next 0.6 s.
  game.seconds(9.9);
  EXPECT_EQ(overlay->Bar.label->text(), "100 ");
  EXPECT_EQ(game.rec().countHost("showFullAd"), 0u);
  ASSERT_TRUE(game.waitForOtherThan("Level_Screen", 0.6));
  EXPECT_EQ(game.screen(), "BedRoom_View");
  EXPECT_EQ(game.rec().countHost("showFullAd"), 1u);

  // Taken after the level was entered, so the comparison below covers the way back alone.
  const auto adverts = game.rec().countHost("showFullAd");
  game.seconds(1.0);
  ASSERT_TRUE(game.leaveLevelByBackKey());
  EXPECT_EQ(game.rec().countHost("showFullAd"), adverts);
  // One entry for the map on the way in and one for the return.
  EXPECT_EQ(Count(game.rec().scenes, "Level_Screen"), 2u);
}

TEST(ShellLevelMap, LevelWithoutSceneKeepsTheOverlayAt99) {
  GameDriver game;
  game.launch();
  int absent = 0;
  // Stops at the first level from 1 to 11 that has no factory. If absent stays 0, the skip below
  // ends the test before room 0 could be tapped.
  for (int level = 1; level <= 11 && absent == 0; ++level) {
    if (Level_Scene_Factory(level) == nullptr) absent = level;
  }
  if (absent == 0) GTEST_SKIP() << "every open level has its scene";
  ASSERT_TRUE(game.toLevelMap());
  game.tapRoom(absent);
  // One second past the 10 s the bar takes, so a scene change would have shown by now.
  game.seconds(11.0);
  EXPECT_EQ(game.screen(), "Level_Screen");
  auto* overlay =
      static_cast<PlayArea_Enter_Loading*>(game.h().findByKind("PlayArea_Enter_Loading")[0]);
  EXPECT_EQ(overlay->Bar.bar->filled(), 99.0f);
  // The back key still leads out, overlay and all.
  game.key(6);
  EXPECT_TRUE(game.waitFor("Main_Screen", 0.5));
}

TEST(ShellLevelMap, KeyLateInTheOverlayMakesOneSceneChange) {
  GameDriver game;
  game.launch();
  ASSERT_TRUE(game.toLevelMap());
  game.tapRoom(1);
  // About 9.97 s in, so the key's way to the title and the bar's way into the level fall almost
  // together. The key comes first and must win: no advert, no bedroom.
  game.seconds(10.0 - 2.0 / 60);  // the bar ends in the next frame but one
  game.key(6);
  game.seconds(1.0);
  EXPECT_EQ(game.screen(), "Main_Screen");
  EXPECT_EQ(game.rec().countHost("showFullAd"), 0u);
  EXPECT_EQ(Count(game.rec().scenes, "BedRoom_View"), 0u);
  // Keys after the first do nothing while the fade runs.
  EXPECT_EQ(Count(game.rec().scenes, "Main_Screen"), 2u);
}

TEST(ShellLevelMap, HomeAndKeysLeaveForTheTitleOnce) {
  GameDriver game;
  game.launch();
  ASSERT_TRUE(game.toTitle());
  game.tap({543, 384});
  ASSERT_TRUE(game.waitFor("Level_Screen", 1.2));
  game.key(6);  // keys are live only from 2 s
  EXPECT_EQ(game.screen(), "Level_Screen");
  game.seconds(1.5);
  game.key(42);  // any key, not only back
  // The first key has already begun the change, so this one must not add another title scene; the
  // count below stays at 2.
  game.key(6);
  game.frames(1);
  EXPECT_TRUE(game.waitFor("Main_Screen", 0.4));
  EXPECT_EQ(Count(game.rec().scenes, "Main_Screen"), 2u);

  game.seconds(1.0);
  game.tap({543, 384});
  ASSERT_TRUE(game.toLevelMap());
  game.tap({71.7f, 715.5f});  // home
  // The tap on home clears the flag at once, so the key that follows finds it off and the title
  // count rises by just one, from 2 to 3.
  EXPECT_FALSE(IS_KeyBack_Enabled);
  game.key(6);
  EXPECT_TRUE(game.waitFor("Main_Screen", 1.1));
  EXPECT_EQ(Count(game.rec().scenes, "Main_Screen"), 3u);
}

TEST(ShellLevelMap, InPlayPanelHomeLeadsOutOnceAndDisarmsTheBackKey) {
  GameDriver game;
  game.launch();
  ASSERT_EQ(game.enterLevel(1), "BedRoom_View");
  game.seconds(1.0);
  auto panels = game.h().findByKind("Setting_Playarea");
  ASSERT_EQ(panels.size(), 1u);
  auto* panel = static_cast<Setting_Playarea*>(panels[0]);
  // The panel at design (10, 600), its stack 100 right and 100 up.
  const eng::Point settings = game.h().worldCentre(panel->setting_button);
  EXPECT_NEAR(settings.x, 110, 1.0f);
  EXPECT_NEAR(settings.y, 700, 1.0f);
  game.tap(settings);
  game.seconds(1.5);
  EXPECT_TRUE(panel->panel_open);
  // Read only after the panel has had 1.5 s to open; home then lies 120 below the settings button,
  // 700 - 580.
  const eng::Point home = game.h().worldCentre(panel->panel_items[1]);
  EXPECT_NEAR(home.y, 580, 1.0f);

  game.tap(home);
  EXPECT_FALSE(IS_KeyBack_Enabled);
  game.key(6);
  game.seconds(1.0);
  EXPECT_EQ(game.h().findByKind("PlayArea_Exit_Loading").size(), 1u);
  // A second late key, a full second after the first, must not stack another leaving overlay on
  // the one already running.
  game.key(6);
  game.seconds(1.0);
  EXPECT_EQ(game.h().findByKind("PlayArea_Exit_Loading").size(), 1u);
  EXPECT_TRUE(game.waitFor("Level_Screen", 10.0));
  // The single advert belongs to entering the level; leaving by the panel adds none, just as
  // leaving by the back key does.
  EXPECT_EQ(game.rec().countHost("showFullAd"), 1u);
}

}  // namespace

TEST(ShellLevelMap, TheLastBurstIsForgottenOnceItHasRemovedItself) {
  GameDriver game;
  game.launch();
  ASSERT_TRUE(game.toLevelMap());
  auto* map = game.layer<Level_Screen>();
  ASSERT_NE(map, nullptr);
  game.tapRoom(13);
  // Checked first so that the null at the end means the burst was let go, not that it was never
  // made.
  ASSERT_NE(map->Particle.get(), nullptr);
  game.seconds(10.0);
  EXPECT_EQ(map->Particle.get(), nullptr);
}

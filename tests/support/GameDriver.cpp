#include "support/GameDriver.h"

#include <algorithm>
#include <cmath>

#include "app/Globals.h"
#include "app/TidoraApp.h"
#include "shell/Level_Screen.h"
#include "shell/Main_Screen.h"

namespace testkit {

namespace {

// Everything the game shares between screens starts as in a fresh process.
void Reset_Shared_State() {
  Level_no = 0;
  Rewarded_Level_no = 0;
  IS_KeyBack_Enabled = false;
  scale_view = 1.0f;
  IS_BannerAdLoaded = false;
  setting_panel_open_mode = 0;
  Is_Effect_Sound_Playing = false;
  Effect_sound = 0;
  Fish_No_In_Treatment = 0;
  std::fill(std::begin(Fish_No_Treatment_Complete), std::end(Fish_No_Treatment_Complete), false);
  IS_Fish_Aquariam_Compete = false;
  Mainscreen_setting = nullptr;
}

// The play sprite of the title screen and a free strip of the level map to drag on.
constexpr eng::Point kPlaySprite{543, 384};
constexpr float kDragX = 40.0f;

}  // namespace

GameDriver::GameDriver(eng::Headless::Options options)
    : headless_(std::move(options), [] { return Make_Tidora_App(); }) {}

void GameDriver::launch() {
  Reset_Shared_State();
  headless_.launch();
}

std::vector<std::string> GameDriver::undeclaredPictures() const {
  return eng::PictureCatalogue::instance().undeclaredAsked();
}

bool GameDriver::waitFor(const std::string& name, double max_seconds) {
  const int limit = static_cast<int>(std::lround(max_seconds * 60.0));
  eng::Runtime* runtime = eng::Runtime::instance();
  for (int i = 0; i <= limit; ++i) {
    if (screen() == name && !runtime->inTransition()) return true;
    if (i < limit) frames(1);
  }
  return false;
}

bool GameDriver::waitForOtherThan(const std::string& name, double max_seconds) {
  const int limit = static_cast<int>(std::lround(max_seconds * 60.0));
  eng::Runtime* runtime = eng::Runtime::instance();
  for (int i = 0; i <= limit; ++i) {
    if (!screen().empty() && screen() != name && !runtime->inTransition()) return true;
    if (i < limit) frames(1);
  }
  return false;
}

bool GameDriver::waitUntil(const std::function<bool()>& done, double max_seconds) {
  for (int i = 0; i < max_seconds * 60 && !done(); ++i) frames(1);
  return done();
}

bool GameDriver::toTitle() {
  if (screen() == "Main_Screen") return waitFor("Main_Screen", 1.0);
  if (!waitFor("Main_Screen", 12.0)) return false;
  seconds(1.0);  // input is held off for the title's first second
  return true;
}

bool GameDriver::toLevelMap() {
  if (screen() != "Level_Screen") {
    if (!toTitle()) return false;
    tap(kPlaySprite);
    if (!waitFor("Level_Screen", 2.0)) return false;
  }
  seconds(3.1);  // the glide to the bottom ends 4 s after set-up; keys are live from 2 s
  return true;
}

eng::Point GameDriver::roomPoint(int level) const {
  auto* map = layer<Level_Screen>();
  if (map == nullptr || level < 1 || level > 14) return {};
  return headless_.worldCentre(map->Room_Buttons[level]);
}

void GameDriver::showRoom(int level) {
  for (int tries = 0; tries < 6; ++tries) {
    const float y = roomPoint(level).y;
    if (y >= 150.0f && y <= 600.0f) return;
    const float shift = std::clamp(384.0f - y, -450.0f, 450.0f);
    const float from = shift > 0 ? 120.0f : 620.0f;
    headless_.drag(eng::Point{kDragX, from}, eng::Point{kDragX, from + shift}, 0.5);
  }
}

void GameDriver::tapRoom(int level) {
  showRoom(level);
  tap(roomPoint(level));
}

bool GameDriver::unlockRoom(int level) {
  if (level < 12 || level > 14 || !toLevelMap()) return false;
  const std::size_t videos = rec().countHost("callRewardedVideo");
  tapRoom(level);
  if (rec().countHost("callRewardedVideo") != videos + 1) return false;
  frames(1);
  if (!headless_.hostEntry("callCppMethod")) return false;
  frames(2);  // the map reads the unlocked rooms every frame
  auto* map = layer<Level_Screen>();
  return map != nullptr && !map->Room_Locks[level - 12]->isShown();
}

std::string GameDriver::enterLevel(int level) {
  if (!toLevelMap()) return "";
  tapRoom(level);
  // The overlay's bar takes 10 s, then a transition of 0.3 s.
  if (!waitForOtherThan("Level_Screen", 11.0)) return "";
  return screen();
}

bool GameDriver::leaveLevelByBackKey() {
  key(6);
  return waitFor("Level_Screen", 11.0);
}

}  // namespace testkit

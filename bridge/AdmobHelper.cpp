#include "bridge/AdmobHelper.h"

#include <cmath>
#include <vector>

#include "app/Globals.h"
#include "bridge/HostEntries.h"
#include "eng/java_bridge.h"

const char* const AppActivityClassName = "org/tidora/host/TidoraActivity";

namespace {

// A host that lacks the method simply does not get the call.
void callHostVoid(const char* method, const char* signature, std::vector<eng::JavaArg> args = {}) {
  eng::JavaBridge& bridge = eng::javaBridge();
  const auto found = bridge.findStaticMethod(AppActivityClassName, method, signature);
  if (!found) return;
  bridge.callStaticVoid(*found, args);
}

}  // namespace

void AdmobHelper::SET_GAME_SCREEN_NAME(const char* name) {
  callHostVoid("SET_GAME_SCREEN_NAME", "(Ljava/lang/String;)V",
               {eng::JavaArg::ofString(name != nullptr ? name : "")});
}

void AdmobHelper::getScale_View() {
  eng::JavaBridge& bridge = eng::javaBridge();
  const auto found = bridge.findStaticMethod(AppActivityClassName, "getScaleLevel", "()F");
  if (!found) return;
  const float answer = bridge.callStaticFloat(*found, {});
  // Zero hides the screen, a negative scale mirrors it and NaN breaks the transform: keep
  // polling instead.
  if (std::isfinite(answer) && answer > 0.0f) scale_view = answer;
}

void AdmobHelper::Hide_RectAngleBannerAd() {
  callHostVoid("hide_RectAngle_BannerAd", "()V");
}

void AdmobHelper::Show_RectAngleBannerAd(rectangleBannerPostion position) {
  callHostVoid("show_RectAngle_BannerAd", "(I)V",
               {eng::JavaArg::ofInt(static_cast<int>(position))});
}

void AdmobHelper::showAdFullScreen() {
  callHostVoid("showFullAd", "()V");
}

void AdmobHelper::hint_rewarded() {
  // The reward arrives later on a host thread; by then the player may have tapped another room,
  // so remember which locked room asked.
  const int level = Level_no.load();
  if (lockKeyForLevel(level) != nullptr) Rewarded_Level_no.store(level);
  callHostVoid("callRewardedVideo", "()V");
}

void AdmobHelper::showRatingBarDialog() {
  callHostVoid("showRatingBarDialog", "()V");
}

void AdmobHelper::shareApp() {
  callHostVoid("shareApp", "()V");
}

void AdmobHelper::moreGames() {
  callHostVoid("moreGames", "()V");
}

void AdmobHelper::exitDialog() {
  callHostVoid("extiDialog", "()V");
}

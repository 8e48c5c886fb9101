#include "bridge/AdmobHelper.h"

#include <cmath>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "app/Globals.h"
#include "bridge/HostEntries.h"
#include "eng/java_bridge.h"

const char* const AppActivityClassName = "org/tidora/host/TidoraActivity";

namespace {

// A host that lacks the method simply does not get the call.
void Call_Host_Void(const char* method, const char* signature,
                    std::vector<eng::JavaArg> args = {}) {
  eng::JavaBridge& bridge = eng::javaBridge();
  const auto found = bridge.findStaticMethod(AppActivityClassName, method, signature);
  if (!found) return;
  bridge.callStaticVoid(*found, args);
}

}  // namespace

void AdmobHelper::SET_GAME_SCREEN_NAME(const char* name) {
  Call_Host_Void("SET_GAME_SCREEN_NAME", "(Ljava/lang/String;)V",
                 {eng::JavaArg::ofString(name != nullptr ? name : "")});
}

void AdmobHelper::getScale_View() {
  // Asked every frame until the host gives a scale (on the frame thread): a found method is kept
  // while the bridge stays as it was, so that a poll allocates nothing.
  static const std::string kActivity = AppActivityClassName, kMethod = "getScaleLevel",
                           kSignature = "()F";
  static std::optional<eng::JavaMethod> found;
  static std::uint64_t found_in = 0;
  eng::JavaBridge& bridge = eng::javaBridge();
  if (!found || found_in != eng::javaBridgeRevision()) {
    found_in = eng::javaBridgeRevision();
    found = bridge.findStaticMethod(kActivity, kMethod, kSignature);
  }
  if (!found) return;
  const float answer = bridge.callStaticFloat(*found, {});
  // The scale makes room beside a banner, so it can only shrink the screen: above 1 it pushes
  // the title's buttons off the window, zero hides the screen, a negative scale mirrors it and
  // NaN breaks the transform. Anything outside (0, 1] is ignored and the polling goes on.
  if (answer > 0.0f && answer <= 1.0f) scale_view = answer;
}

void AdmobHelper::Hide_RectAngleBannerAd() {
  Call_Host_Void("hide_RectAngle_BannerAd", "()V");
}

void AdmobHelper::Show_RectAngleBannerAd(rectangleBannerPostion position) {
  Call_Host_Void("show_RectAngle_BannerAd", "(I)V",
                 {eng::JavaArg::ofInt(static_cast<int>(position))});
}

void AdmobHelper::showAdFullScreen() {
  Call_Host_Void("showFullAd", "()V");
}

void AdmobHelper::hint_rewarded() {
  // The reward arrives later on a host thread; by then the player may have tapped another room,
  // so remember which locked room asked.
  const int level = Level_no.load();
  if (Lock_Key_For_Level(level) != nullptr) Rewarded_Level_no.store(level);
  Call_Host_Void("callRewardedVideo", "()V");
}

void AdmobHelper::showRatingBarDialog() {
  Call_Host_Void("showRatingBarDialog", "()V");
}

void AdmobHelper::shareApp() {
  Call_Host_Void("shareApp", "()V");
}

void AdmobHelper::moreGames() {
  Call_Host_Void("moreGames", "()V");
}

void AdmobHelper::exitDialog() {
  Call_Host_Void("extiDialog", "()V");
}

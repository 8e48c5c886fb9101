// Outward calls to the host activity: each looks up one static Java method by name and
// signature and calls it. A missing method makes the call do nothing.
#pragma once

// The host activity's class path, in the slash form the Java bridge's lookup takes.
extern const char* const AppActivityClassName;

class AdmobHelper {
 public:
  enum rectangleBannerPostion { Banner_Top = 1, Banner_Bottom = 2, Banner_Centre = 3 };

  static void SET_GAME_SCREEN_NAME(const char* name);
  // Stores the host's answer in scale_view when it lies in (0, 1].
  static void getScale_View();
  static void Hide_RectAngleBannerAd();
  static void Show_RectAngleBannerAd(rectangleBannerPostion position);
  static void showAdFullScreen();
  static void hint_rewarded();
  static void showRatingBarDialog();
  static void shareApp();
  static void moreGames();
  static void exitDialog();

  AdmobHelper() = delete;
};

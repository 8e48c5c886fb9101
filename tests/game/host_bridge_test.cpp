// The host bridge without a Java VM: AdmobHelper against the engine's stand-in host, and the
// host entries through the engine's entry table (as the runner and the headless tests call them).
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <limits>

#include "app/Globals.h"
#include "bridge/AdmobHelper.h"
#include "bridge/HostEntries.h"
#include "eng/java_bridge.h"
#include "eng/services.h"

namespace {

// Equality is memberwise, so comparing two lists of calls checks method, signature, argument text
// and number of calls at once.
struct HostCall {
  std::string method, signature, args;
  bool operator==(const HostCall&) const = default;
};

// Lets a failed EXPECT_EQ print the calls as readable text instead of raw bytes.
std::ostream& operator<<(std::ostream& os, const HostCall& c) {
  return os << c.method << " " << c.signature << " [" << c.args << "]";
}

// Each pair is a method name and its JNI signature: (I)V takes an int and returns nothing, ()F
// returns a float. Names are matched as spelled, "extiDialog" included, so correcting one here
// alone would leave that call unrecorded.
const char* const kHostMethods[][2] = {
    {"SET_GAME_SCREEN_NAME", "(Ljava/lang/String;)V"},
    {"getScaleLevel", "()F"},
    {"hide_RectAngle_BannerAd", "()V"},
    {"show_RectAngle_BannerAd", "(I)V"},
    {"showFullAd", "()V"},
    {"callRewardedVideo", "()V"},
    {"showRatingBarDialog", "()V"},
    {"shareApp", "()V"},
    {"moreGames", "()V"},
    {"extiDialog", "()V"},
};

class StandInBridge : public ::testing::Test {
 protected:
  void SetUp() override {
    auto host = std::make_unique<eng::StandInHost>();
    // The raw pointer is taken before ownership moves to the bridge, and may be used only until
    // TearDown() installs another host.
    host_ = host.get();
    eng::setJavaBridge(std::move(host));
    // These globals outlive a test, so they are reset here to keep the tests independent of their
    // order.
    scale_view = 1.0f;
    Level_no = 0;
    Rewarded_Level_no = 0;
    IS_BannerAdLoaded = false;
  }
  void TearDown() override {
    // The recording lambdas capture this fixture, so their host is replaced before the fixture is
    // destroyed.
    eng::setJavaBridge(std::make_unique<eng::StandInHost>());
    std::error_code ignored;
    if (!dir_.empty()) std::filesystem::remove_all(dir_, ignored);
  }

  // Defines every host method of the game; each records its call and answers `scale`.
  void defineHost() {
    for (const auto& [method, signature] : kHostMethods) {
      // The lambda reads scale_ when it is called, not when it is defined, so a test can change
      // the answer between calls.
      host_->define(AppActivityClassName, method, signature,
                    [this, m = std::string(method),
                     s = std::string(signature)](const std::vector<eng::JavaArg>& args) {
                      std::string text;
                      for (const eng::JavaArg& a : args) {
                        // An int argument becomes decimal text, which is why Banner_Centre is
                        // expected as "3".
                        text += a.kind == eng::JavaArg::Kind::Int ? std::to_string(a.i) : a.s;
                      }
                      calls_.push_back({m, s, text});
                      return scale_;
                    });
    }
  }

  void openFreshSettings() {
    std::string pattern = (std::filesystem::temp_directory_path() / "tidora_host_XXXXXX").string();
    // mkdtemp writes the final name over the X's in place. dir_ is set only after it succeeds, so
    // TearDown() never removes a directory that was not created here.
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
    eng::Settings::instance().open(dir_ + "/settings.dat");
  }

  eng::StandInHost* host_ = nullptr;
  std::vector<HostCall> calls_;
  float scale_ = 1.0f;
  std::string dir_;
};

TEST_F(StandInBridge, EveryHostCallUsesItsMethodSignatureAndArgument) {
  defineHost();
  const std::vector<std::pair<std::function<void()>, HostCall>> cases = {
      {[] { AdmobHelper::SET_GAME_SCREEN_NAME("Tidora_Main_Screen"); },
       {"SET_GAME_SCREEN_NAME", "(Ljava/lang/String;)V", "Tidora_Main_Screen"}},
      {[] { AdmobHelper::getScale_View(); }, {"getScaleLevel", "()F", ""}},
      {[] { AdmobHelper::Hide_RectAngleBannerAd(); }, {"hide_RectAngle_BannerAd", "()V", ""}},
      {[] { AdmobHelper::Show_RectAngleBannerAd(AdmobHelper::Banner_Centre); },
       {"show_RectAngle_BannerAd", "(I)V", "3"}},
      {[] { AdmobHelper::showAdFullScreen(); }, {"showFullAd", "()V", ""}},
      {[] { AdmobHelper::hint_rewarded(); }, {"callRewardedVideo", "()V", ""}},
      {[] { AdmobHelper::showRatingBarDialog(); }, {"showRatingBarDialog", "()V", ""}},
      {[] { AdmobHelper::shareApp(); }, {"shareApp", "()V", ""}},
      {[] { AdmobHelper::moreGames(); }, {"moreGames", "()V", ""}},
      {[] { AdmobHelper::exitDialog(); }, {"extiDialog", "()V", ""}},
  };
  for (const auto& [call, expected] : cases) {
    calls_.clear();
    call();
    // The one-element list fails on a missing call as well as on a repeated one.
    EXPECT_EQ(calls_, std::vector<HostCall>{expected});
  }
}

TEST_F(StandInBridge, AHostWithoutTheMethodsGetsNoCallAndTheGameGoesOn) {
  AdmobHelper::SET_GAME_SCREEN_NAME("Tidora_Level_Screen");
  AdmobHelper::getScale_View();
  AdmobHelper::Show_RectAngleBannerAd(AdmobHelper::Banner_Centre);
  AdmobHelper::Hide_RectAngleBannerAd();
  AdmobHelper::showAdFullScreen();
  AdmobHelper::hint_rewarded();
  AdmobHelper::showRatingBarDialog();
  AdmobHelper::shareApp();
  AdmobHelper::moreGames();
  AdmobHelper::exitDialog();
  EXPECT_EQ(scale_view, 1.0f);
}

TEST_F(StandInBridge, ViewScaleIsKeptOnlyWhenItShrinksTheScreen) {
  defineHost();
  const float answers[] = {0.0f,
                           -1.0f,
                           std::numeric_limits<float>::quiet_NaN(),
                           std::numeric_limits<float>::infinity(),
                           1.25f,
                           0.9f,
                           0.0f,
                           1.0001f,
                           1.0f};
  // scale_view carries over between answers, so this is a running value: 0.9 is taken, survives 0
  // and 1.0001, then gives way to 1.0. The accepted range is above 0 up to and including 1.
  const float kept[] = {1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 0.9f, 0.9f, 0.9f, 1.0f};
  for (std::size_t i = 0; i < std::size(answers); ++i) {
    scale_ = answers[i];
    AdmobHelper::getScale_View();
    EXPECT_EQ(scale_view, kept[i]) << "answer " << answers[i];
  }
}

TEST_F(StandInBridge, OnlyALockedRoomRecordsItsRewardRequest) {
  defineHost();
  // 14 comes after 12 and replaces it, while the closing 3 must leave it alone. All seven requests
  // still reach the host.
  for (int level : {0, 1, 11, 15, 12, 14, 3}) {
    Level_no = level;
    AdmobHelper::hint_rewarded();
  }
  EXPECT_EQ(Rewarded_Level_no, 14);
  EXPECT_EQ(calls_.size(), 7u);
}

TEST_F(StandInBridge, HostEntriesAreReachedByTheirHostNames) {
  openFreshSettings();
  Register_Host_Entries();
  eng::Settings& store = eng::Settings::instance();

  Level_no = 14;
  AdmobHelper::hint_rewarded();
  // The level changes between request and reward, proving that the reward opens the recorded room
  // 14 and not the current 12.
  Level_no = 12;
  EXPECT_TRUE(eng::callHostEntry("callCppMethod"));
  EXPECT_TRUE(store.boolValue(keys::Lock_Level_14_open));
  EXPECT_FALSE(store.boolValue(keys::Lock_Level_12_open));

  EXPECT_TRUE(eng::callHostEntry("IsBannerAdLoaded"));
  EXPECT_TRUE(IS_BannerAdLoaded);
  EXPECT_TRUE(eng::callHostEntry("AppRated"));
  EXPECT_TRUE(store.boolValue(keys::Rate_Once));

  // TimerStart and KeybackCalled must be found by name yet leave every stored setting as it was.
  const auto before = store.snapshot();
  EXPECT_TRUE(eng::callHostEntry("TimerStart"));
  EXPECT_TRUE(eng::callHostEntry("KeybackCalled"));
  EXPECT_EQ(store.snapshot(), before);

  // Stored and flushed at once: a fresh read of the file holds them.
  store.open(dir_ + "/settings.dat");
  EXPECT_TRUE(store.boolValue(keys::Lock_Level_14_open));
  EXPECT_TRUE(store.boolValue(keys::Rate_Once));
}

}  // namespace

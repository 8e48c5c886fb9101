// The host bridge over JNI: AdmobHelper reaching the test host's Java methods, and the host's
// entries reaching the game, through a running VM.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <set>
#include <thread>

#include "app/Globals.h"
#include "bridge/AdmobHelper.h"
#include "bridge/HostEntries.h"
#include "eng/java_bridge.h"
#include "support/LogLines.h"
#include "test_vm.h"

namespace {

using Calls = std::vector<std::string>;
using testvm::takeCalls;

// One test's recorded calls and global values must not reach the next, so every test begins with
// an empty call record, a scale of 1, no level chosen or awaiting a reward, and no banner loaded.
class JvmBridge : public ::testing::Test {
 protected:
  void SetUp() override {
    testvm::host();
    takeCalls();
    testvm::setHostScale(1.0f, false);
    scale_view = 1.0f;
    Level_no = 0;
    Rewarded_Level_no = 0;
    IS_BannerAdLoaded = false;
  }
  // The pointer does not own its listener, which lives on a test's stack, so it is cleared before
  // another test can send a call-back through it.
  void TearDown() override { zupriaRewardListener = nullptr; }
};

// Only the key names, so that one comparison shows both that the expected keys were stored and
// that no others were. The values are checked separately.
std::set<std::string> keysOf(const std::map<std::string, std::string>& store) {
  std::set<std::string> keys;
  for (const auto& [key, value] : store) keys.insert(key);
  return keys;
}

// Each case pairs a bridge call with the text the Java host records for it, under the Java
// method's own name: `hint_rewarded()` shows up as `callRewardedVideo()`. In the malformed case
// \xC3 opens a two-byte sequence that "(" cannot complete, so it becomes U+FFFD (EF BF BD) and the
// "(" stays; \xFF is never valid UTF-8 and is replaced too.
TEST_F(JvmBridge, EveryHostCallReachesItsJavaMethodWithItsArgument) {
  const std::vector<std::pair<std::function<void()>, std::string>> cases = {
      {[] { AdmobHelper::SET_GAME_SCREEN_NAME("Tidora_Main_Screen"); },
       "SET_GAME_SCREEN_NAME(Tidora_Main_Screen)"},
      // Beyond ASCII, beyond the 16-bit plane, and malformed bytes (replaced, never a crash).
      {[] { AdmobHelper::SET_GAME_SCREEN_NAME("Tidora_Zoë_\xF0\x9F\x90\x9F"); },
       "SET_GAME_SCREEN_NAME(Tidora_Zoë_\xF0\x9F\x90\x9F)"},
      {[] { AdmobHelper::SET_GAME_SCREEN_NAME("bad\xC3(\xFF"); },
       "SET_GAME_SCREEN_NAME(bad\xEF\xBF\xBD(\xEF\xBF\xBD)"},
      {[] { AdmobHelper::getScale_View(); }, "getScaleLevel()"},
      {[] { AdmobHelper::Hide_RectAngleBannerAd(); }, "hide_RectAngle_BannerAd()"},
      {[] { AdmobHelper::Show_RectAngleBannerAd(AdmobHelper::Banner_Centre); },
       "show_RectAngle_BannerAd(3)"},
      {[] { AdmobHelper::showAdFullScreen(); }, "showFullAd()"},
      {[] { AdmobHelper::hint_rewarded(); }, "callRewardedVideo()"},
      {[] { AdmobHelper::showRatingBarDialog(); }, "showRatingBarDialog()"},
      {[] { AdmobHelper::shareApp(); }, "shareApp()"},
      {[] { AdmobHelper::moreGames(); }, "moreGames()"},
      {[] { AdmobHelper::exitDialog(); }, "extiDialog()"},
  };
  for (const auto& [call, expected] : cases) {
    call();
    // Taking the record also empties it, so comparing it with a single entry proves that the call
    // made no second one.
    EXPECT_EQ(takeCalls(), Calls{expected});
  }
}

TEST_F(JvmBridge, MissingOrThrowingMethodsReturnQuietlyAndTheNextCallWorks) {
  testkit::LogLines logs;
  eng::JavaBridge& bridge = eng::javaBridge();
  // Three ways to miss: an unknown method, a known one with the wrong signature, and an unknown
  // class. Each failed JNI lookup raises a Java exception, and one left pending would spoil the
  // `shareApp()` call that follows.
  EXPECT_FALSE(bridge.findStaticMethod(AppActivityClassName, "Game_1_clicked", "()V"));
  EXPECT_FALSE(bridge.findStaticMethod(AppActivityClassName, "SET_GAME_SCREEN_NAME", "(I)V"));
  EXPECT_FALSE(bridge.findStaticMethod("org/tidora/host/NoSuchActivity", "shareApp", "()V"));
  AdmobHelper::shareApp();
  EXPECT_EQ(takeCalls(), Calls{"shareApp()"});

  const auto failing = bridge.findStaticMethod(AppActivityClassName, "failingMethod", "()V");
  ASSERT_TRUE(failing);
  // The Java method notes its call before it throws, so it still appears in the record below.
  bridge.callStaticVoid(*failing, {});
  EXPECT_FALSE(testvm::env()->ExceptionCheck());
  EXPECT_TRUE(logs.has("UnsupportedOperationException: the test host fails on purpose"));
  // Arguments that do not fit the signature are refused rather than handed to the VM.
  bridge.callStaticVoid(*failing, {eng::JavaArg::ofInt(3)});
  AdmobHelper::moreGames();
  // `failingMethod()` was called twice but is recorded once: the call with an int for "()V" never
  // reached Java.
  EXPECT_EQ(takeCalls(), (Calls{"failingMethod()", "moreGames()"}));
}

TEST_F(JvmBridge, ViewScaleIsKeptOnlyWhenFiniteAndAboveZero) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  struct Case {
    float before, answer;
    bool throws;
    float after;
  };
  // A refused answer leaves the earlier scale as it was rather than setting it back to 1: with 0.9
  // before, an answer of 0 still gives 0.9. When the host throws, its 0.5 is not taken either.
  const Case cases[] = {
      {1.0f, 0.9f, false, 0.9f}, {1.0f, 0.0f, false, 1.0f},  {1.0f, -1.0f, false, 1.0f},
      {1.0f, nan, false, 1.0f},  {1.0f, inf, false, 1.0f},   {1.0f, 0.5f, true, 1.0f},
      {0.9f, 0.0f, false, 0.9f}, {0.9f, 1.25f, false, 0.9f},
  };
  for (const Case& c : cases) {
    scale_view = c.before;
    testvm::setHostScale(c.answer, c.throws);
    AdmobHelper::getScale_View();
    EXPECT_EQ(scale_view, c.after) << "host answer " << c.answer << (c.throws ? " (throws)" : "");
  }
  // The host is asked once in each case, so an answer is refused only after it has been asked for.
  EXPECT_EQ(takeCalls().size(), std::size(cases));
}

TEST_F(JvmBridge, ManyCallsLeaveNoLocalReferenceOrPendingException) {
  // -Xcheck:jni warns about both; a frame thread attached from native code never returns to
  // Java, so a leaked local reference would stay for the life of the process.
  eng::JavaBridge& bridge = eng::javaBridge();
  // Many rounds, so that even one reference leaked in each would pile up far past the 16 that JNI
  // guarantees room for.
  for (int i = 0; i < 200; ++i) {
    AdmobHelper::SET_GAME_SCREEN_NAME("Tidora_BedRoom_View");
    AdmobHelper::getScale_View();
    AdmobHelper::Show_RectAngleBannerAd(AdmobHelper::Banner_Centre);
    AdmobHelper::exitDialog();
    bridge.findStaticMethod(AppActivityClassName, "Game_1_clicked", "()V");
    if (auto failing = bridge.findStaticMethod(AppActivityClassName, "failingMethod", "()V")) {
      bridge.callStaticVoid(*failing, {});
    }
  }
  // Five calls a round are recorded, the throwing one included. The lookup of `Game_1_clicked`
  // finds nothing and adds none.
  EXPECT_EQ(takeCalls().size(), 200u * 5);
  const std::string output = testvm::vmOutput();
  EXPECT_EQ(output.find("WARNING"), std::string::npos) << output;
}

TEST_F(JvmBridge, ANativeThreadIsAttachedFindsTheHostClassesAndIsDetachedAtItsEnd) {
  // The host classes sit behind their own class loader, so FindClass from native code misses
  // them; the bridge must use the loader captured when the library was loaded.
  JNIEnv* env = testvm::env();
  // This lookup has to fail, or the thread's call below would not show that the bridge uses the
  // captured loader. It leaves an exception pending, which must be cleared before more JNI calls.
  EXPECT_EQ(env->FindClass("org/tidora/host/TidoraActivity"), nullptr);
  env->ExceptionClear();

  bool attachedDuringCall = false;
  std::thread frameThread([&] {
    AdmobHelper::SET_GAME_SCREEN_NAME("Tidora_Level_Screen");
    void* threadEnv = nullptr;
    // `GetEnv` does not attach a thread, it only reports on it, so JNI_OK here means that the
    // bridge call before it did the attaching.
    attachedDuringCall = testvm::host().vm->GetEnv(&threadEnv, JNI_VERSION_1_6) == JNI_OK;
  });
  // Clean-up tied to the thread's end has run once `join` returns, so the question to Java below
  // cannot come too early.
  frameThread.join();
  EXPECT_TRUE(attachedDuringCall);
  EXPECT_EQ(takeCalls(), Calls{"SET_GAME_SCREEN_NAME(Tidora_Level_Screen)"});

  jmethodID running =
      env->GetStaticMethodID(testvm::host().activity, "threadRunning", "(Ljava/lang/String;)Z");
  jstring name = env->NewStringUTF("tidora-native");
  EXPECT_FALSE(env->CallStaticBooleanMethod(testvm::host().activity, running, name));
  EXPECT_FALSE(env->ExceptionCheck());
  env->DeleteLocalRef(name);
}

// No video is asked for here, so the reward goes by `Level_no`. Levels 0 to 11 must store nothing,
// while 12, 13 and 14 each store their own key.
TEST_F(JvmBridge, RewardUnlocksOnlyTheLevelLastChosen) {
  for (int level = 0; level <= 14; ++level) {
    SCOPED_TRACE("level " + std::to_string(level));
    // A fresh store for each level keeps the key from level 12 out of the set expected for level
    // 13.
    const std::string path = testvm::openFreshSettings();
    Level_no = level;
    testvm::callHost(testvm::host().activity, "callCppMethod");
    std::set<std::string> expected;
    if (level >= 12) expected.insert("Lock_Level_" + std::to_string(level) + "_open");
    // Reading back from disk shows that the entry itself wrote the store out, not just changed it
    // in memory.
    EXPECT_EQ(keysOf(testvm::reloadFromDisk(path)), expected);
    for (const std::string& key : expected) {
      EXPECT_TRUE(eng::Settings::instance().boolValue(key.c_str()));
    }
  }
}

// The room is fixed when the video is asked for, not when the reward arrives: asked in 13 and
// rewarded while `Level_no` is 1, it opens 13.
TEST_F(JvmBridge, RewardGoesToTheRoomThatAskedForTheVideo) {
  const std::string path = testvm::openFreshSettings();
  Level_no = 13;
  AdmobHelper::hint_rewarded();
  EXPECT_EQ(takeCalls(), Calls{"callRewardedVideo()"});
  Level_no = 1;  // the player taps a free room before the reward arrives
  testvm::callHost(testvm::host().activity, "callCppMethod");
  EXPECT_EQ(keysOf(testvm::reloadFromDisk(path)), std::set<std::string>{"Lock_Level_13_open"});
  EXPECT_TRUE(eng::Settings::instance().boolValue(keys::Lock_Level_13_open));

  // A later video asked by room 12 gets its own reward.
  Level_no = 12;
  AdmobHelper::hint_rewarded();
  testvm::callHost(testvm::host().activity, "callCppMethod");
  // Were room 13 still remembered from the first video, `Lock_Level_12_open` would be absent here.
  EXPECT_EQ(keysOf(testvm::reloadFromDisk(path)),
            (std::set<std::string>{"Lock_Level_12_open", "Lock_Level_13_open"}));
}

// Each call-back adds its own word, so one string shows the order of the calls and any repeats.
class RecordingListener : public ZupriaRewardListener {
 public:
  void On_Reward_Ad_Loaded() override { seen += "loaded "; }
  void On_Reward_Ad_Failed_To_Load() override { seen += "failed "; }
  void On_User_Earned_Reward() override { seen += "earned "; }
  std::string seen;
};

TEST_F(JvmBridge, OtherEntriesStoreTheirOneValueOrNothing) {
  const std::string path = testvm::openFreshSettings();
  const jclass activity = testvm::host().activity;
  const jclass sdk = testvm::host().sdk;
  // These entries and call-backs run with no listener registered, and must neither fail nor store
  // anything.
  for (const char* entry : {"TimerStart", "KeybackCalled"}) testvm::callHost(activity, entry);
  for (const char* callback :
       {"ZupriaOnRewardADLoaded", "ZupriaOnRewardAdFailedToLoad", "ZupriaOnUserEarnedReward"}) {
    testvm::callHost(sdk, callback);
  }
  EXPECT_TRUE(testvm::reloadFromDisk(path).empty());
  EXPECT_FALSE(IS_BannerAdLoaded);

  // The banner flag lives in memory only: the store read back below holds nothing for it.
  testvm::callHost(activity, "IsBannerAdLoaded");
  EXPECT_TRUE(IS_BannerAdLoaded);
  testvm::callHost(activity, "AppRated");
  // A second rating must leave the same single key.
  testvm::callHost(activity, "AppRated");
  EXPECT_EQ(keysOf(testvm::reloadFromDisk(path)), std::set<std::string>{"Rate_Once"});
  EXPECT_TRUE(eng::Settings::instance().boolValue(keys::Rate_Once));

  // The game registers no listener; one that were registered would hear each call-back.
  RecordingListener listener;
  zupriaRewardListener = &listener;
  testvm::callHost(sdk, "ZupriaOnRewardADLoaded");
  testvm::callHost(sdk, "ZupriaOnRewardAdFailedToLoad");
  testvm::callHost(sdk, "ZupriaOnUserEarnedReward");
  EXPECT_EQ(listener.seen, "loaded failed earned ");
  // These entries run from Java into the game, and none of them may cause a call back to the host.
  EXPECT_TRUE(takeCalls().empty());
}

}  // namespace

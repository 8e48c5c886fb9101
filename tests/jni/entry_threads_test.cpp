// Host entries called from several Java threads at once while the frame thread reads and writes
// the store, as the level map and a settings panel do. Also run under ThreadSanitizer.
#include <gtest/gtest.h>

#include "app/Globals.h"
#include "bridge/AdmobHelper.h"
#include "test_vm.h"

namespace {

bool callHostBool(const char* method) {
  JNIEnv* env = testvm::env();
  jmethodID id = env->GetStaticMethodID(testvm::host().activity, method, "()Z");
  const bool answer = env->CallStaticBooleanMethod(testvm::host().activity, id);
  EXPECT_FALSE(env->ExceptionCheck());
  return answer;
}

TEST(HostEntryThreads, EntriesStoreAtOnceWithoutRacingTheFrameThread) {
  JNIEnv* env = testvm::env();
  const jclass activity = testvm::host().activity;
  const std::string path = testvm::openFreshSettings();
  Level_no = 12;
  Rewarded_Level_no = 0;
  IS_BannerAdLoaded = false;

  jmethodID start = env->GetStaticMethodID(activity, "startEntryThreads", "(II)V");
  env->CallStaticVoidMethod(activity, start, 4, 50);
  ASSERT_FALSE(env->ExceptionCheck());

  eng::Settings& store = eng::Settings::instance();
  int frames = 0;
  int bannersSeen = 0;
  do {
    // The level map's per-frame lock check and the loading screen's banner poll.
    store.boolValue(keys::Lock_Level_12_open);
    store.boolValue(keys::Rate_Once);
    if (IS_BannerAdLoaded.exchange(false)) ++bannersSeen;
    AdmobHelper::getScale_View();
    Level_no = 12;
    // A settings panel press.
    store.storeBool(keys::IS_VFX_Sound, frames % 2 == 0);
    store.storeInt(keys::set_language, frames % 11 + 1);
    store.flush();
    ++frames;
  } while (callHostBool("entryThreadsRunning") || frames < 20);
  testvm::callHost(activity, "joinEntryThreads");
  if (IS_BannerAdLoaded.exchange(false)) ++bannersSeen;

  testvm::reloadFromDisk(path);
  const int last = frames - 1;
  EXPECT_TRUE(store.boolValue(keys::Lock_Level_12_open));
  EXPECT_FALSE(store.boolValue(keys::Lock_Level_13_open));
  EXPECT_FALSE(store.boolValue(keys::Lock_Level_14_open));
  EXPECT_TRUE(store.boolValue(keys::Rate_Once));
  EXPECT_EQ(store.boolValue(keys::IS_VFX_Sound), last % 2 == 0);
  EXPECT_EQ(store.intValue(keys::set_language), last % 11 + 1);
  EXPECT_GE(bannersSeen, 1);
}

}  // namespace

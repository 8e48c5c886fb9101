/*
 * Turns calls from the host into stored state: a watched reward or a rating becomes a true
 * setting, a loaded banner an atomic flag. callCppMethod picks a level from two atomics and finds
 * its settings key through Lock_Key_For_Level. The ZupriaOn functions pass their event to a
 * listener, when one is set.
 */
#include "bridge/HostEntries.h"

#include "app/Globals.h"
#include "eng/services.h"

std::atomic<ZupriaRewardListener*> zupriaRewardListener{nullptr};

const char* Lock_Key_For_Level(int level) {
  switch (level) {
    case 12:
      return keys::Lock_Level_12_open;
    case 13:
      return keys::Lock_Level_13_open;
    case 14:
      return keys::Lock_Level_14_open;
    default:
      return nullptr;
  }
}

namespace {

// Flushed at once: a reward must survive the process being killed right after.
void Store_True(const char* key) {
  eng::Settings& settings = eng::Settings::instance();
  settings.storeBool(key, true);
  settings.flush();
}

}  // namespace

void callCppMethod() {
  // Read once: the frame thread may change the chosen level meanwhile.
  const int asked = Rewarded_Level_no.load();
  // Zero means no locked room asked. With 13 remembered and 5 chosen since, level 13 is unlocked;
  // with 0 remembered and 5 chosen, the key is null and nothing is stored.
  const int level = asked != 0 ? asked : Level_no.load();
  if (const char* key = Lock_Key_For_Level(level)) Store_True(key);
}

void IsBannerAdLoaded() {
  IS_BannerAdLoaded.store(true);
}

void AppRated() {
  Store_True(keys::Rate_Once);
}

void TimerStart() {}

void KeybackCalled() {}

void Register_Host_Entries() {
  eng::registerHostEntry("callCppMethod", callCppMethod);
  eng::registerHostEntry("IsBannerAdLoaded", IsBannerAdLoaded);
  eng::registerHostEntry("AppRated", AppRated);
  eng::registerHostEntry("TimerStart", TimerStart);
  eng::registerHostEntry("KeybackCalled", KeybackCalled);
}

void ZupriaOnRewardADLoaded() {
  // Loaded once into a local, so that the null test and the call use the same pointer.
  if (ZupriaRewardListener* listener = zupriaRewardListener.load()) listener->On_Reward_Ad_Loaded();
}

void ZupriaOnRewardAdFailedToLoad() {
  if (ZupriaRewardListener* listener = zupriaRewardListener.load()) {
    listener->On_Reward_Ad_Failed_To_Load();
  }
}

void ZupriaOnUserEarnedReward() {
  if (ZupriaRewardListener* listener = zupriaRewardListener.load())
    listener->On_User_Earned_Reward();
}

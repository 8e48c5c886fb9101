#include "bridge/HostEntries.h"

#include "app/Globals.h"
#include "eng/services.h"

std::atomic<ZupriaRewardListener*> zupriaRewardListener{nullptr};

const char* lockKeyForLevel(int level) {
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
void storeTrue(const char* key) {
  eng::Settings& settings = eng::Settings::instance();
  settings.storeBool(key, true);
  settings.flush();
}

}  // namespace

void callCppMethod() {
  // Read once: the frame thread may change the chosen level meanwhile.
  const int asked = Rewarded_Level_no.load();
  const int level = asked != 0 ? asked : Level_no.load();
  if (const char* key = lockKeyForLevel(level)) storeTrue(key);
}

void IsBannerAdLoaded() {
  IS_BannerAdLoaded.store(true);
}

void AppRated() {
  storeTrue(keys::Rate_Once);
}

void TimerStart() {}

void KeybackCalled() {}

void registerHostEntries() {
  eng::registerHostEntry("callCppMethod", callCppMethod);
  eng::registerHostEntry("IsBannerAdLoaded", IsBannerAdLoaded);
  eng::registerHostEntry("AppRated", AppRated);
  eng::registerHostEntry("TimerStart", TimerStart);
  eng::registerHostEntry("KeybackCalled", KeybackCalled);
}

void ZupriaOnRewardADLoaded() {
  if (ZupriaRewardListener* listener = zupriaRewardListener.load()) listener->onRewardAdLoaded();
}

void ZupriaOnRewardAdFailedToLoad() {
  if (ZupriaRewardListener* listener = zupriaRewardListener.load()) {
    listener->onRewardAdFailedToLoad();
  }
}

void ZupriaOnUserEarnedReward() {
  if (ZupriaRewardListener* listener = zupriaRewardListener.load()) listener->onUserEarnedReward();
}

// Entries the Java host calls into the game, as plain functions. The JNI exports in bridge/jni
// forward to them; the desktop runner and the tests reach them through the engine's host-entry
// table (Register_Host_Entries). They run on any host thread: each touches only atomics and the
// thread-safe settings store, and stores at once, so nothing waits for a frame that may never
// come (the process is often killed while in the background).
#pragma once

#include <atomic>

// The lock key of a locked level (12 to 14), or null for any other level.
const char* Lock_Key_For_Level(int level);

// The rewarded video has been watched: unlocks the level whose room asked for it, or the level
// last chosen on the level map when no room asked.
void callCppMethod();
// A banner advert has loaded.
void IsBannerAdLoaded();
// The user has rated the app.
void AppRated();
void TimerStart();
void KeybackCalled();

// Registers the five entries under their host names.
void Register_Host_Entries();

// Listener of the advertising SDK's rewarded adverts. The game registers none.
class ZupriaRewardListener {
 public:
  virtual ~ZupriaRewardListener() = default;
  virtual void On_Reward_Ad_Loaded() = 0;
  virtual void On_Reward_Ad_Failed_To_Load() = 0;
  virtual void On_User_Earned_Reward() = 0;
};
// Read by the SDK's callbacks on its own threads, hence atomic.
extern std::atomic<ZupriaRewardListener*> zupriaRewardListener;

void ZupriaOnRewardADLoaded();
void ZupriaOnRewardAdFailedToLoad();
void ZupriaOnUserEarnedReward();

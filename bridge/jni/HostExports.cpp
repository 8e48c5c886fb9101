// Native methods that the host activity and the advertising SDK declare. The export names
// follow the JNI naming for their classes: the host activity is AppActivityClassName
// ("org/tidora/host/TidoraActivity"), the SDK's class is "com/zupria/ads/ZupriaRewardedAdmob".
// Whether the host declares them static or not and whatever it passes, they take no arguments.
#include <jni.h>

#include "bridge/HostEntries.h"

extern "C" {

JNIEXPORT void JNICALL Java_org_tidora_host_TidoraActivity_callCppMethod(JNIEnv*, jobject) {
  callCppMethod();
}

JNIEXPORT void JNICALL Java_org_tidora_host_TidoraActivity_IsBannerAdLoaded(JNIEnv*, jobject) {
  IsBannerAdLoaded();
}

JNIEXPORT void JNICALL Java_org_tidora_host_TidoraActivity_AppRated(JNIEnv*, jobject) {
  AppRated();
}

JNIEXPORT void JNICALL Java_org_tidora_host_TidoraActivity_TimerStart(JNIEnv*, jobject) {
  TimerStart();
}

JNIEXPORT void JNICALL Java_org_tidora_host_TidoraActivity_KeybackCalled(JNIEnv*, jobject) {
  KeybackCalled();
}

JNIEXPORT void JNICALL Java_com_zupria_ads_ZupriaRewardedAdmob_ZupriaOnRewardADLoaded(JNIEnv*,
                                                                                      jobject) {
  ZupriaOnRewardADLoaded();
}

JNIEXPORT void JNICALL
Java_com_zupria_ads_ZupriaRewardedAdmob_ZupriaOnRewardAdFailedToLoad(JNIEnv*, jobject) {
  ZupriaOnRewardAdFailedToLoad();
}

JNIEXPORT void JNICALL Java_com_zupria_ads_ZupriaRewardedAdmob_ZupriaOnUserEarnedReward(JNIEnv*,
                                                                                        jobject) {
  ZupriaOnUserEarnedReward();
}

}  // extern "C"

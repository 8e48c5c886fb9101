// The library's entry point when a Java VM loads it.
#include <jni.h>

#include "app/TidoraApp.h"
#include "bridge/AdmobHelper.h"
#include "eng/jni_bridge.h"

extern "C" JNIEXPORT jint JNI_OnLoad(JavaVM* vm, void* /*reserved*/) {
  void* env = nullptr;
  if (vm->GetEnv(&env, JNI_VERSION_1_6) != JNI_OK) return JNI_ERR;
  // Made here, on the loading thread, whose class loader sees the host's classes.
  eng::setJavaBridge(eng::makeJniBridge(vm, static_cast<JNIEnv*>(env), AppActivityClassName));
  Tidora_Library_Entry();
  return JNI_VERSION_1_6;
}

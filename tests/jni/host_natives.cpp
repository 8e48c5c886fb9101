// The test host's own native library (libtidora_test_host_natives.so), loaded beside the game's.
#include <jni.h>

#include <cstdlib>

extern "C" JNIEXPORT void JNICALL Java_org_tidora_host_PlainHost_exitAsAndroidDoes(JNIEnv*, jclass,
                                                                                   jint status) {
  std::exit(status);
}

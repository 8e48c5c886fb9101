// The JNI back-end of the Java bridge. Only the engine's JNI layer and the library's load hook
// include this header (it brings in jni.h).
#pragma once

#include <jni.h>

#include <memory>

#include "eng/java_bridge.h"

namespace eng {

// Makes the bridge over a running VM; call it from the library's load hook, on the thread that
// loads the library. The class loader of `anchorClassPath` (a class of the host application)
// then serves every lookup: a thread attached from native code, such as the frame thread, would
// otherwise see only the system classes. Without the anchor the loading thread's context class
// loader is used, and failing that plain FindClass.
std::unique_ptr<JavaBridge> makeJniBridge(JavaVM* vm, JNIEnv* loadEnv, const char* anchorClassPath);

// The VM of the last bridge made (null before).
JavaVM* jniJavaVM();

// The calling thread's environment, attaching the thread when it is not attached yet (it is
// detached again when it ends). Null without a VM or when attaching fails.
JNIEnv* jniEnv();

}  // namespace eng

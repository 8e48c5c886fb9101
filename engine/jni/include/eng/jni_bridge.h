// The JNI back-end of the Java bridge. Only the engine's JNI layer and the library's load hook
// include this header (it brings in jni.h).
#pragma once

#include <jni.h>

#include <memory>

#include "eng/java_bridge.h"
#include "eng/services.h"

namespace eng {

// The engine's own Java side. Its natives (engine_native.cpp), all static:
//   int[] surfaceFormat() (red, green, blue, alpha, depth, stencil, samples), setDataDir(String
//     dir), the app's private folder for the settings file, and setAssetsDir(String dir), the
//     folder of the assets with their manifest.txt: on the UI thread, before the first surface;
//   surfaceCreated(int w, int h), surfaceChanged(int w, int h), drawFrame(long frameTimeNanos),
//     pause(), resume() on the render thread (the frame thread); w and h in device pixels, the
//     frame time from a monotonic clock (System.nanoTime or the display's frame time);
//   touchDown / touchMove / touchUp / touchCancel(int pointerId, float x, float y), with device
//     pixels from the view's top left, keyDown / keyUp(int androidKeyCode) and
//     setDeviceLanguage(String code), from any thread.
inline constexpr const char* kEngineNativeClass = "org/tidora/engine/EngineNative";
// Opens links (static void openLink(String url)) and plays sound: its static methods are listed
// in java_audio.cpp.
inline constexpr const char* kEngineHelperClass = "org/tidora/engine/EngineHelper";

// Makes the bridge over a running VM; call it from the library's load hook, on the thread that
// loads the library. The class loader of `anchorClassPath` (a class of the host application)
// then serves every lookup: a thread attached from native code, such as the frame thread, would
// otherwise see only the system classes. Without the anchor the loading thread's context class
// loader is used, and failing that plain FindClass. It also readies the engine's natives: the
// runtime is made here, on the loading thread, and links and sound go through kEngineHelperClass.
std::unique_ptr<JavaBridge> makeJniBridge(JavaVM* vm, JNIEnv* loadEnv, const char* anchorClassPath);

// Music and effects through the static methods of kEngineHelperClass (see java_audio.cpp);
// makeJniBridge installs one in the audio facade.
std::unique_ptr<AudioSink> makeJavaAudioSink();

// The VM of the last bridge made (null before).
JavaVM* jniJavaVM();

// The calling thread's environment, attaching the thread when it is not attached yet (it is
// detached again when it ends). Null without a VM or when attaching fails.
JNIEnv* jniEnv();

}  // namespace eng

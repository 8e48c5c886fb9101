// A Java VM for the host-bridge tests: started once per process, with the test host's classes
// behind a class loader of their own (as on a device) and the game library loaded through them,
// so its load hook installs the JNI bridge.
#pragma once

#include <jni.h>

#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "eng/services.h"

namespace testvm {

struct Host {
  JavaVM* vm = nullptr;
  jclass activity = nullptr;  // org.tidora.host.TidoraActivity (global reference)
  jclass sdk = nullptr;       // com.zupria.ads.ZupriaRewardedAdmob (global reference)
  jclass engine = nullptr;    // org.tidora.engine.EngineNative (global reference)
  jclass helper = nullptr;    // org.tidora.engine.EngineHelper (global reference)
};

// Starts the VM on first use; later calls return the same host.
Host& host();
// The calling thread's environment (the test's main thread created the VM).
JNIEnv* env();

// Calls a static method of the test host that takes no arguments and returns nothing; a Java
// exception fails the test.
void callHost(jclass cls, const char* method);
// The calls the test host recorded since the last take, in order.
std::vector<std::string> takeCalls();
// The sound calls the engine's Java helper recorded since the last take, in order.
std::vector<std::string> takeSounds();
void setHostScale(float value, bool throwing);
// Everything the VM printed so far (-Xcheck:jni warnings among it).
std::string vmOutput();

// A fresh settings file in a folder of its own, opened in the store.
std::string openFreshSettings();
// Reloads the store from its file and returns what it holds: what a new process would read.
std::map<std::string, std::string> reloadFromDisk(const std::string& path);

}  // namespace testvm

// The library's entry point when a Java VM loads it.
#include <jni.h>

#include <memory>

#include "app/AppDelegate.h"
#include "bridge/AdmobHelper.h"
#include "eng/jni_bridge.h"

namespace {

// Stands in for the application object while the app shell does not define its entry yet.
class PlaceholderApp final : public eng::Application {
 public:
  bool applicationDidFinishLaunching() override { return true; }
  void applicationDidEnterBackground() override {}
  void applicationWillEnterForeground() override {}
};

}  // namespace

// Weak: the app shell's own definition wins wherever it exists.
__attribute__((weak)) eng::Application* Tidora_Library_Entry() {
  static std::unique_ptr<eng::Application> app;
  app = std::make_unique<PlaceholderApp>();
  return app.get();
}

extern "C" JNIEXPORT jint JNI_OnLoad(JavaVM* vm, void* /*reserved*/) {
  void* env = nullptr;
  if (vm->GetEnv(&env, JNI_VERSION_1_6) != JNI_OK) return JNI_ERR;
  // Made here, on the loading thread, whose class loader sees the host's classes.
  eng::setJavaBridge(eng::makeJniBridge(vm, static_cast<JNIEnv*>(env), AppActivityClassName));
  Tidora_Library_Entry();
  return JNI_VERSION_1_6;
}

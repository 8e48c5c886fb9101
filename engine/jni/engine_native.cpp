// The engine's own natives for its Java side (kEngineNativeClass). Threads: the surface, frame,
// pause and resume natives run on the render thread, which is the frame thread; touches, keys
// and the language may come from any thread (the UI thread) and only queue their work.
#include <jni.h>

#include <chrono>
#include <exception>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "eng/frame_pacer.h"
#include "eng/jni_bridge.h"
#include "eng/runtime.h"
#include "eng/services.h"
#include "eng/sprite.h"
#include "eng_gles/gles.h"
#include "eng_media/pictures.h"
#include "engine_glue.h"

namespace eng {
namespace {

using Phase = InputRouter::FingerPhase;

constexpr int kAndroidKeyBack = 4;  // KeyEvent.KEYCODE_BACK

// Shared between the input threads and the frame thread.
struct InputState {
  std::mutex mutex;
  // Device pixels to design units, refreshed on the frame thread from the view.
  float toDesignX = 1.0f;
  float toDesignY = 1.0f;
  // The one pointer followed (the game assumes one finger).
  bool tracking = false;
  int pointer = 0;
  Point last;  // where the followed pointer was last
  // The device language pushed by Java, applied on the frame thread.
  std::optional<std::string> language;
  // The app's private data folder, where the settings file lives.
  std::string dataDir;
  // The folder holding the manifest, pictures, particle descriptions and fonts.
  std::string assetsDir;
};
InputState g_input;

// Frame thread only.
FramePacer g_pacer;
// Draws on the surface the Java side made, with that surface's context current.
std::unique_ptr<gles::GlesRenderer> g_renderer;
bool g_launched = false;
bool g_paused = false;

void refreshViewMapping() {
  const Surface* view = Runtime::instance()->surface();
  const Point unit = view != nullptr ? view->pixelToDesign({1.0f, 1.0f}) : Point(1.0f, 1.0f);
  std::lock_guard<std::mutex> lock(g_input.mutex);
  g_input.toDesignX = unit.x;
  g_input.toDesignY = unit.y;
}

void applyPendingLanguage() {
  std::optional<std::string> code;
  {
    std::lock_guard<std::mutex> lock(g_input.mutex);
    code.swap(g_input.language);
  }
  if (code) Platform::instance().setDeviceLanguageCode(std::move(*code));
}

// Before the launch: the launch hook reads the settings at once and its first screen names
// pictures, whose sizes every hit test depends on; and every run must draw its own random
// sequence. The clock is read here, outside any frame.
void prepareLaunch() {
  std::string dataDir, assetsDir;
  {
    std::lock_guard<std::mutex> lock(g_input.mutex);
    dataDir = g_input.dataDir;
    assetsDir = g_input.assetsDir;
  }
  if (dataDir.empty()) {
    log("Engine: no data folder given; settings are not kept");
  } else {
    Settings::instance().open(dataDir + "/tidora_settings");
  }
  if (assetsDir.empty()) {
    log("Engine: no assets folder given; every picture is a 64 x 64 placeholder");
  } else {
    PictureCatalogue& pictures = PictureCatalogue::instance();
    pictures.setAssetsDir(assetsDir);
    pictures.loadManifest(assetsDir + "/manifest.txt");
    media::installPictures();
  }
  Random::instance().seed(
      static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()));
}

// A Java string's text; null counts as empty.
std::string javaText(JNIEnv* env, jstring s) {
  std::string text;
  if (s == nullptr) return text;
  if (const char* chars = env->GetStringUTFChars(s, nullptr)) {
    text = chars;
    env->ReleaseStringUTFChars(s, chars);
  }
  return text;
}

// A folder the Java side names before the first surface, kept for the launch.
void keepFolder(JNIEnv* env, jstring dir, std::string InputState::*folder) {
  std::string text = javaText(env, dir);
  std::lock_guard<std::mutex> lock(g_input.mutex);
  g_input.*folder = std::move(text);
}

// Frame-thread work common to every surface and frame call.
void syncFromPlatform() {
  applyPendingLanguage();
  refreshViewMapping();
}

void setSurfaceSize(jint width, jint height) {
  if (width <= 0 || height <= 0) {
    logf("Surface size %dx%d ignored", static_cast<int>(width), static_cast<int>(height));
    return;
  }
  Runtime* runtime = Runtime::instance();
  if (runtime->surface() == nullptr) runtime->setSurface(Surface::make("Tidora"));
  runtime->surface()->setPixelSize(static_cast<float>(width), static_cast<float>(height));
  if (g_renderer) g_renderer->setSurfaceSize(width, height);
}

// A new surface comes with a new context: whatever the last renderer made went with the old one.
void startDrawing(jint width, jint height) {
  if (g_renderer) g_renderer->abandonContext();
  g_renderer.reset();
  if (!gles::GlesRenderer::contextCurrent()) {
    log("Engine: no GL context on the render thread; frames are not drawn");
    return;
  }
  g_renderer = std::make_unique<gles::GlesRenderer>(width, height);
}

// Forwards one event of the first active pointer; other pointers are ignored until it lifts.
void touch(Phase phase, jint id, jfloat x, jfloat y) {
  std::lock_guard<std::mutex> lock(g_input.mutex);
  Point point(x * g_input.toDesignX, y * g_input.toDesignY);
  // A point that is not finite would poison every offset it reaches (the level map's scroll
  // among them): such a touch is dropped here, and the followed finger's end becomes a cancel
  // where the finger was last seen, so that nothing stays claimed.
  if (!Runtime::isUsablePoint(point)) {
    const bool end = phase == Phase::Ended || phase == Phase::Cancelled;
    if (!end || !g_input.tracking || id != g_input.pointer) return;
    phase = Phase::Cancelled;
    point = g_input.last;
  }
  g_input.last = point;
  Runtime* runtime = Runtime::instance();
  if (!g_input.tracking) {
    if (phase != Phase::Began) return;
    g_input.tracking = true;
    g_input.pointer = id;
  } else if (id != g_input.pointer) {
    return;
  } else if (phase == Phase::Began) {
    // The lift of the previous touch was lost: end that one so the new one starts clean.
    runtime->queueTouch(Phase::Cancelled, id, point);
  }
  if (phase == Phase::Ended || phase == Phase::Cancelled) g_input.tracking = false;
  runtime->queueTouch(phase, id, point);
}

void key(jint code, bool pressed) {
  // Only the back key means anything to the game; other device keys (volume and so on) stay
  // the system's.
  if (code != kAndroidKeyBack) return;
  Runtime::instance()->queueKey(Key::Back, pressed);
}

// No C++ exception may unwind into the VM.
template <typename Work>
void guarded(const char* what, Work work) {
  try {
    work();
  } catch (const std::exception& e) {
    logf("Engine native %s failed: %s", what, e.what());
  } catch (...) {
    logf("Engine native %s failed", what);
  }
}

void openLinkThroughJava(const std::string& url) {
  JavaBridge& bridge = javaBridge();
  if (auto method =
          bridge.findStaticMethod(kEngineHelperClass, "openLink", "(Ljava/lang/String;)V")) {
    bridge.callStaticVoid(*method, {JavaArg::ofString(url)});
  }
}

}  // namespace

void jniglue::install() {
  Runtime::instance();
  Platform::instance().setLinkOpener(openLinkThroughJava);
  Audio::instance().setSink(makeJavaAudioSink());
}

}  // namespace eng

using eng::guarded;
using Phase = eng::InputRouter::FingerPhase;

extern "C" {

// The first surface launches the application; a later one (after its context was lost) is drawn
// on afresh.
JNIEXPORT void JNICALL Java_org_tidora_engine_EngineNative_surfaceCreated(JNIEnv*, jclass,
                                                                          jint width, jint height) {
  guarded("surfaceCreated", [&] {
    eng::startDrawing(width, height);
    eng::setSurfaceSize(width, height);
    eng::syncFromPlatform();
    if (eng::g_launched) return;
    eng::g_launched = true;
    eng::prepareLaunch();
    eng::App* app = eng::App::instance();
    if (app == nullptr) {
      eng::log("Engine: no application to launch");
      return;
    }
    if (!app->onLaunch()) eng::log("Engine: the application did not launch");
    eng::refreshViewMapping();  // the launch sets the design size
  });
}

JNIEXPORT void JNICALL Java_org_tidora_engine_EngineNative_surfaceChanged(JNIEnv*, jclass,
                                                                          jint width, jint height) {
  guarded("surfaceChanged", [&] {
    eng::setSurfaceSize(width, height);
    eng::syncFromPlatform();
  });
}

// The drawing surface's attributes as the application chooses them: red, green, blue, alpha,
// depth, stencil, samples. The Java side asks before it makes the surface (the EGL config
// chooser needs them), so this runs on the UI thread, before any frame.
JNIEXPORT jintArray JNICALL Java_org_tidora_engine_EngineNative_surfaceFormat(JNIEnv* env, jclass) {
  jintArray out = nullptr;
  guarded("surfaceFormat", [&] {
    if (eng::App* app = eng::App::instance()) app->chooseSurfaceFormat();
    const eng::SurfaceFormat f = eng::App::surfaceFormat();
    const jint values[] = {f.red, f.green, f.blue, f.alpha, f.depth, f.stencil, f.samples};
    out = env->NewIntArray(static_cast<jsize>(std::size(values)));
    if (out != nullptr)
      env->SetIntArrayRegion(out, 0, static_cast<jsize>(std::size(values)), values);
  });
  return out;
}

// The frame time comes from Java's monotonic clock (System.nanoTime, or the display's frame
// time): the library reads no clock of its own for game time.
JNIEXPORT void JNICALL Java_org_tidora_engine_EngineNative_drawFrame(JNIEnv*, jclass,
                                                                     jlong frameTimeNanos) {
  guarded("drawFrame", [&] {
    eng::syncFromPlatform();
    const int steps = eng::g_pacer.advance(frameTimeNanos);
    eng::Runtime* runtime = eng::Runtime::instance();
    for (int i = 0; i < steps; ++i) runtime->step();
    // Every frame is drawn, stepped or not: the surface's buffer is undefined after a swap.
    if (eng::g_renderer && eng::gles::GlesRenderer::contextCurrent()) {
      eng::g_renderer->renderFrame(*runtime);
    }
  });
}

// touchDown, touchMove, touchUp, touchCancel(int pointerId, float x, float y).
#define TIDORA_TOUCH_NATIVE(name, phase)                                                      \
  JNIEXPORT void JNICALL Java_org_tidora_engine_EngineNative_##name(JNIEnv*, jclass, jint id, \
                                                                    jfloat x, jfloat y) {     \
    guarded(#name, [&] { eng::touch(phase, id, x, y); });                                     \
  }
TIDORA_TOUCH_NATIVE(touchDown, Phase::Began)
TIDORA_TOUCH_NATIVE(touchMove, Phase::Moved)
TIDORA_TOUCH_NATIVE(touchUp, Phase::Ended)
TIDORA_TOUCH_NATIVE(touchCancel, Phase::Cancelled)
#undef TIDORA_TOUCH_NATIVE

JNIEXPORT void JNICALL Java_org_tidora_engine_EngineNative_keyDown(JNIEnv*, jclass, jint code) {
  guarded("keyDown", [&] { eng::key(code, true); });
}

JNIEXPORT void JNICALL Java_org_tidora_engine_EngineNative_keyUp(JNIEnv*, jclass, jint code) {
  guarded("keyUp", [&] { eng::key(code, false); });
}

// Background: the application's hook stops the loop (which cancels every claimed touch).
JNIEXPORT void JNICALL Java_org_tidora_engine_EngineNative_pause(JNIEnv*, jclass) {
  guarded("pause", [] {
    if (eng::g_paused) return;
    eng::g_paused = true;
    {
      std::lock_guard<std::mutex> lock(eng::g_input.mutex);
      eng::g_input.tracking = false;  // its lift may never come
    }
    if (eng::App* app = eng::App::instance()) {
      app->onBackground();
    } else {
      eng::Runtime::instance()->pauseFrames();
    }
  });
}

// Foreground: the next frame is one normal step; the time away is not caught up.
JNIEXPORT void JNICALL Java_org_tidora_engine_EngineNative_resume(JNIEnv*, jclass) {
  guarded("resume", [] {
    if (!eng::g_paused) return;
    eng::g_paused = false;
    eng::g_pacer.reset();
    if (eng::App* app = eng::App::instance()) {
      app->onForeground();
    } else {
      eng::Runtime::instance()->resumeFrames();
    }
  });
}

// The app's private data folder (Context.getFilesDir()); call before the first surface.
JNIEXPORT void JNICALL Java_org_tidora_engine_EngineNative_setDataDir(JNIEnv* env, jclass,
                                                                      jstring dir) {
  guarded("setDataDir", [&] { eng::keepFolder(env, dir, &eng::InputState::dataDir); });
}

// The folder of the game's assets, with its manifest.txt; call before the first surface.
JNIEXPORT void JNICALL Java_org_tidora_engine_EngineNative_setAssetsDir(JNIEnv* env, jclass,
                                                                        jstring dir) {
  guarded("setAssetsDir", [&] { eng::keepFolder(env, dir, &eng::InputState::assetsDir); });
}

// Java's language code for the device (Locale.getLanguage()); null counts as none.
JNIEXPORT void JNICALL Java_org_tidora_engine_EngineNative_setDeviceLanguage(JNIEnv* env, jclass,
                                                                             jstring code) {
  guarded("setDeviceLanguage", [&] {
    std::string text = eng::javaText(env, code);
    for (char& c : text) {
      if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    std::lock_guard<std::mutex> lock(eng::g_input.mutex);
    eng::g_input.language = std::move(text);
  });
}

}  // extern "C"

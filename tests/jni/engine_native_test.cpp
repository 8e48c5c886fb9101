// The engine's own natives, called the way its Java side calls them: input reaches the
// runtime's queue in design units (one finger only), pause and resume reach the current
// application's hooks, and the language and link helpers cross the bridge.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <string>
#include <vector>

#include "eng/runtime.h"
#include "eng/scene.h"
#include "eng/services.h"
#include "test_vm.h"

namespace {

using Seen = std::vector<std::string>;

// Calls a static native of EngineNative; a Java exception fails the test.
template <typename... Args>
void callEngine(const char* name, const char* sig, Args... args) {
  JNIEnv* env = testvm::env();
  const jclass cls = testvm::host().engine;
  jmethodID id = env->GetStaticMethodID(cls, name, sig);
  if (id != nullptr) env->CallStaticVoidMethod(cls, id, args...);
  if (env->ExceptionCheck()) {
    env->ExceptionDescribe();
    env->ExceptionClear();
    FAIL() << "Java exception in " << name;
  }
}
void touch(const char* name, int id, float x, float y) {
  callEngine(name, "(IFF)V", static_cast<jint>(id), static_cast<jfloat>(x), static_cast<jfloat>(y));
}
void key(const char* name, int code) {
  callEngine(name, "(I)V", static_cast<jint>(code));
}
void call(const char* name) {
  callEngine(name, "()V");
}
constexpr std::int64_t kSecond = 1'000'000'000;
// A frame drawn at this time of the host's monotonic clock.
void drawFrameAt(std::int64_t nanos) {
  callEngine("drawFrame", "(J)V", static_cast<jlong>(nanos));
}

// Notes every touch and key that reaches it.
class InputLayer : public eng::Pane {
 public:
  bool setUp() override {
    Pane::setUp();
    listenForBackKey(true);
    auto l = eng::FingerListener::make();
    l->onDown = [this](eng::Finger* t, eng::InputEvent*) {
      note("began", t);
      return true;
    };
    l->onMove = [this](eng::Finger* t, eng::InputEvent*) { note("moved", t); };
    l->onUp = [this](eng::Finger* t, eng::InputEvent*) { note("ended", t); };
    l->onCancel = [this](eng::Finger* t, eng::InputEvent*) { note("cancelled", t); };
    eng::Runtime::instance()->input()->listen(std::move(l), this);
    return true;
  }
  void onKeyDown(eng::Key code, eng::InputEvent*) override {
    seen.push_back("key down " + std::to_string(static_cast<int>(code)));
  }
  void onKeyUp(eng::Key code, eng::InputEvent*) override {
    seen.push_back("key up " + std::to_string(static_cast<int>(code)));
  }
  Seen seen;

 private:
  void note(const char* phase, const eng::Finger* t) {
    const eng::Point p = t->point();
    seen.push_back(std::string(phase) + " " + std::to_string(t->id()) + " (" +
                   std::to_string(std::lround(p.x)) + "," + std::to_string(std::lround(p.y)) + ")");
  }
};

// Its hooks do what the game's do to the loop, and are noted.
class RecordingApp : public eng::App {
 public:
  bool onLaunch() override { return true; }
  void onBackground() override {
    hooks.push_back("background");
    eng::Runtime::instance()->pauseFrames();
  }
  void onForeground() override {
    hooks.push_back("foreground");
    eng::Runtime::instance()->resumeFrames();
  }
  Seen hooks;
};

class EngineNatives : public ::testing::Test {
 protected:
  void SetUp() override {
    testvm::host();
    eng::Runtime::resetForTests();
    eng::Runtime* runtime = eng::Runtime::instance();
    runtime->setSurface(eng::Surface::make("test"));
    runtime->surface()->setDesignSize(1024, 768, eng::Fit::Stretch);
    // Device pixels are 2 per design unit across and 4 down.
    callEngine("surfaceChanged", "(II)V", 2048, 3072);
    layer = eng::intoPool(new InputLayer());
    layer->setUp();
    eng::Scene* scene = eng::Scene::make();
    scene->attach(layer);
    runtime->startWith(scene);
  }
  void TearDown() override { eng::Runtime::resetForTests(); }
  static std::uint64_t frame() { return eng::Runtime::instance()->frameCount(); }

  InputLayer* layer = nullptr;
};

TEST_F(EngineNatives, OnlyTheFirstPointerAndTheBackKeyReachTheDirectorInDesignUnits) {
  EXPECT_EQ(eng::Runtime::instance()->surface()->pixelSize().width, 2048);
  touch("touchDown", 0, 200, 800);
  touch("touchDown", 1, 900, 900);  // a second finger: ignored until the first lifts
  touch("touchMove", 1, 910, 910);
  touch("touchMove", 0, 220, 880);
  touch("touchUp", 1, 910, 910);
  touch("touchUp", 0, 220, 880);
  touch("touchDown", 1, 400, 1200);  // now the first active pointer
  touch("touchCancel", 1, 400, 1200);
  key("keyDown", 4);  // the device's back key
  key("keyUp", 4);
  key("keyDown", 24);  // volume up stays the system's
  key("keyUp", 24);
  EXPECT_TRUE(layer->seen.empty()) << "input waits for the next step";
  eng::Runtime::instance()->step();
  EXPECT_EQ(layer->seen,
            (Seen{"began 0 (100,568)", "moved 0 (110,548)", "ended 0 (110,548)",
                  "began 1 (200,468)", "cancelled 1 (200,468)", "key down 6", "key up 6"}));
}

// Touches whose points are not finite (or far beyond any screen) are dropped where they enter; the
// end of the followed finger still ends it, where it was last.
TEST_F(EngineNatives, TouchesWithPointsThatAreNotFiniteAreDroppedWhereTheyEnter) {
  const float nan = std::nanf(""), inf = HUGE_VALF;
  touch("touchDown", 0, nan, 800);
  touch("touchDown", 0, 200, 800);
  touch("touchMove", 0, inf, 5);
  touch("touchMove", 0, 3e38f, -3e38f);  // finite, but sums of such points overflow
  touch("touchMove", 0, 240, 820);
  touch("touchUp", 0, nan, nan);
  touch("touchDown", 1, -inf, 0);
  touch("touchCancel", 1, nan, 0);  // not followed: nothing to end
  eng::Runtime::instance()->step();
  EXPECT_EQ(layer->seen, (Seen{"began 0 (100,568)", "moved 0 (120,563)", "cancelled 0 (120,563)"}));
}

// The launch hook reads and writes settings at once, so the store must be open by then.
class StoringApp : public eng::App {
 public:
  bool onLaunch() override {
    eng::Settings::instance().storeInt("temp", 1);
    flushed = eng::Settings::instance().flush();
    return true;
  }
  void onBackground() override {}
  void onForeground() override {}
  bool flushed = false;
};

TEST_F(EngineNatives, TheFirstSurfaceOpensTheStoreInTheDataFolderBeforeTheLaunch) {
  char dir[] = "/tmp/tidora-data-XXXXXX";
  ASSERT_NE(mkdtemp(dir), nullptr);
  StoringApp app;
  jstring path = testvm::env()->NewStringUTF(dir);
  callEngine("setDataDir", "(Ljava/lang/String;)V", path);
  testvm::env()->DeleteLocalRef(path);
  callEngine("surfaceCreated", "(II)V", 1024, 768);
  EXPECT_TRUE(app.flushed);
  EXPECT_EQ(eng::Settings::instance().path(), std::string(dir) + "/tidora_settings");
  EXPECT_EQ(access((std::string(dir) + "/tidora_settings").c_str(), F_OK), 0);
}

TEST_F(EngineNatives, PauseAndResumeRunTheHooksOnceAndTheTimeAwayIsNotCaughtUp) {
  RecordingApp app;  // the current application while it lives
  ASSERT_EQ(eng::App::instance(), &app);
  touch("touchDown", 0, 200, 800);
  eng::Runtime::instance()->step();
  call("pause");
  call("pause");
  EXPECT_EQ(app.hooks, Seen{"background"});
  EXPECT_EQ(layer->seen, (Seen{"began 0 (100,568)", "cancelled 0 (100,568)"}));

  const std::uint64_t before = frame();
  drawFrameAt(10 * kSecond);
  EXPECT_EQ(frame(), before) << "no step while in the background";
  call("resume");
  call("resume");
  EXPECT_EQ(app.hooks, (Seen{"background", "foreground"}));
  // Two seconds away: the first frame back is one step, and so is the next one 1/60 s later.
  drawFrameAt(12 * kSecond);
  EXPECT_EQ(frame(), before + 1);
  drawFrameAt(12 * kSecond + kSecond / 60);
  EXPECT_EQ(frame(), before + 2);

  // The finger held across the pause is no longer followed: a new one is.
  touch("touchMove", 0, 220, 880);
  touch("touchDown", 3, 400, 1200);
  eng::Runtime::instance()->step();
  EXPECT_EQ(layer->seen.back(), "began 3 (200,468)");
  EXPECT_EQ(layer->seen.size(), 3u);
  touch("touchUp", 3, 400, 1200);
}

TEST_F(EngineNatives, LanguageArrivesOnTheFrameThreadAndLinksOpenThroughTheHelper) {
  JNIEnv* env = testvm::env();
  const std::pair<const char*, std::string> languages[] = {{"PT", "pt"}, {nullptr, ""}};
  for (const auto& [pushed, expected] : languages) {
    jstring code = pushed != nullptr ? env->NewStringUTF(pushed) : nullptr;
    callEngine("setDeviceLanguage", "(Ljava/lang/String;)V", code);
    if (code != nullptr) env->DeleteLocalRef(code);
    drawFrameAt(0);
    EXPECT_EQ(eng::Platform::instance().deviceLanguageCode(), expected);
  }

  eng::Platform::instance().openLink("https://www.tidora.example/privacy");
  jmethodID take =
      env->GetStaticMethodID(testvm::host().helper, "takeOpened", "()Ljava/lang/String;");
  auto opened = static_cast<jstring>(env->CallStaticObjectMethod(testvm::host().helper, take));
  ASSERT_FALSE(env->ExceptionCheck());
  ASSERT_NE(opened, nullptr);
  const char* chars = env->GetStringUTFChars(opened, nullptr);
  EXPECT_STREQ(chars, "https://www.tidora.example/privacy");
  env->ReleaseStringUTFChars(opened, chars);
  env->DeleteLocalRef(opened);
  const std::string output = testvm::vmOutput();
  EXPECT_EQ(output.find("WARNING"), std::string::npos) << output;
}

}  // namespace

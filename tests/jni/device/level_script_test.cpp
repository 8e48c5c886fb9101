// The device library as a Java host drives it: the surface attributes asked for before the
// surface, the data and assets folders handed over, a render thread that makes the surface (an
// off-screen GL ES one) and draws frames, and a UI thread that sends input. A level script played
// so through the natives makes exactly the host calls the desktop runner makes for it, plays the
// same music and effects, with the same ids, through the engine's Java helper, and draws with GL
// ES at every shot what the runner's SDL drawing shows.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <condition_variable>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "eng/headless.h"
#include "eng/particles.h"
#include "eng/runtime.h"
#include "eng_gles/gles.h"
#include "eng_media/pictures.h"
#include "script.h"
#include "shell/Shell_Common.h"
#include "support/FrameComparison.h"
#include "test_vm.h"

namespace {

namespace fs = std::filesystem;
using Calls = std::vector<std::string>;

// The level every built level's flow starts like: launch, title, level map, room, level end.
constexpr const char* kScript = "level01_bedroom.txt";
constexpr int kAndroidBack = 4;  // KeyEvent.KEYCODE_BACK
// The surface, whose pixels are design units here.
constexpr int kWidth = 1024, kHeight = 768;

template <typename... Args>
void callStatic(JNIEnv* env, jclass cls, const char* name, const char* sig, Args... args) {
  jmethodID id = env->GetStaticMethodID(cls, name, sig);
  ASSERT_NE(id, nullptr) << name;
  env->CallStaticVoidMethod(cls, id, args...);
  if (env->ExceptionCheck()) {
    env->ExceptionDescribe();
    env->ExceptionClear();
    FAIL() << "Java exception in " << name;
  }
}

// A device's render thread: attached to the VM under its own name and with a GL ES context of its
// own current, as a GLSurfaceView's thread is, it runs what it is handed (the surface, frames,
// pause and resume) one job at a time.
class RenderThread {
 public:
  RenderThread() : thread_([this] { loop(); }) {}
  ~RenderThread() {
    run(nullptr);
    thread_.join();
  }
  // Runs `job` on the render thread and waits for it; null ends the thread.
  void run(std::function<void(JNIEnv*)> job) {
    std::unique_lock<std::mutex> lock(mutex_);
    job_ = std::move(job);
    pending_ = true;
    cv_.notify_all();
    cv_.wait(lock, [this] { return !pending_; });
  }
  // Frames each 1/60 s after the one before on the host's clock: one step each. They are drawn
  // only while the context is current, which it is not but for `drawn()`: drawing every frame
  // with Mesa's software GL would take most of the test's time.
  void frames(long n) {
    run([this, n](JNIEnv* env) {
      for (long i = 0; i < n; ++i) drawFrameAt(env, ++drawn_);
    });
  }
  // The surface's pixels (bottom row first) after the frame at the time of the last one: what
  // that frame drew, since a frame draws whether it steps or not.
  std::vector<std::uint8_t> drawn() {
    std::vector<std::uint8_t> pixels;
    run([&](JNIEnv* env) {
      surface_->makeCurrent();
      drawFrameAt(env, drawn_);
      pixels = surface_->readPixels();
      surface_->release();
    });
    return pixels;
  }
  // The Java side's making of the surface, with its context current.
  void makeSurface(int width, int height) {
    run([&](JNIEnv* env) {
      surface_->makeCurrent();
      callStatic(env, testvm::host().engine, "surfaceCreated", "(II)V", width, height);
      surface_->release();
    });
  }

 private:
  void loop() {
    JNIEnv* env = nullptr;
    JavaVMAttachArgs args{JNI_VERSION_1_6, const_cast<char*>("GLThread"), nullptr};
    testvm::host().vm->AttachCurrentThread(reinterpret_cast<void**>(&env), &args);
    surface_ = std::make_unique<eng::gles::PbufferContext>(kWidth, kHeight);
    surface_->release();
    for (bool more = true; more;) {
      std::unique_lock<std::mutex> lock(mutex_);
      cv_.wait(lock, [this] { return pending_; });
      more = static_cast<bool>(job_);
      if (more) job_(env);
      pending_ = false;
      cv_.notify_all();
    }
    surface_.reset();
    testvm::host().vm->DetachCurrentThread();
  }

  std::mutex mutex_;
  std::condition_variable cv_;
  std::function<void(JNIEnv*)> job_;
  bool pending_ = false;
  static void drawFrameAt(JNIEnv* env, std::int64_t frame) {
    callStatic(env, testvm::host().engine, "drawFrame", "(J)V",
               static_cast<jlong>(frame * 1'000'000'000LL / 60));
  }

  std::int64_t drawn_ = 0;
  std::unique_ptr<eng::gles::PbufferContext> surface_;
  std::thread thread_;
};

// The device's frame against the desktop runner's shot of the same moment (a PNG).
::testing::AssertionResult drawnAsTheRunnerDrew(const std::vector<std::uint8_t>& device,
                                                const fs::path& shot) {
  std::string why;
  const std::optional<eng::media::Bitmap> desktop =
      eng::media::readPictureFile(shot.string(), &why);
  if (!desktop) return ::testing::AssertionFailure() << shot << ": " << why;
  if (desktop->width != kWidth || desktop->height != kHeight ||
      device.size() != desktop->rgba.size()) {
    return ::testing::AssertionFailure() << shot << ": not a frame of the surface's size";
  }
  const testkit::FrameComparison c = testkit::compareFrames(
      kWidth, kHeight,
      [&](int x, int y) {
        const std::uint8_t* p = &device[(static_cast<std::size_t>(y) * kWidth + x) * 4];
        return eng::Rgba{p[0], p[1], p[2], p[3]};
      },
      [&](int x, int y) {
        const std::uint8_t* p =
            &desktop->rgba[(static_cast<std::size_t>(kHeight - 1 - y) * kWidth + x) * 4];
        return eng::Rgba{p[0], p[1], p[2], p[3]};
      });
  if (c.agrees()) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << shot.filename() << ": " << c.figures();
}

// A burst's kind (its particles, its voice) is the random source's pick, and the device seeds its
// source from the clock: a frame with one under way is not the runner's. Read while the render
// thread waits for its next job.
bool burstUnderWay() {
  bool particles = false;
  eng::walkTree(eng::Runtime::instance()->currentScene(), [&](eng::Node* n) {
    if (auto* e = dynamic_cast<eng::Emitter*>(n)) particles = particles || !e->particles().empty();
  });
  return particles;
}

// Plays a script as a device delivers it: input on this (the UI) thread, frames on the render
// thread, one after each input event. At each shot the device's frame is held against the
// runner's, which it wrote into `shots`; returns how many were.
int playThroughTheNatives(const runner::Script& script, RenderThread& render,
                          const fs::path& shots) {
  int compared = 0;
  JNIEnv* ui = testvm::env();
  const jclass engine = testvm::host().engine;
  auto touch = [&](const char* native, const runner::Command& c) {
    callStatic(ui, engine, native, "(IFF)V", 0, static_cast<jfloat>(c.x),
               static_cast<jfloat>(static_cast<float>(kHeight) - c.y));
  };
  using K = runner::Command::Kind;
  for (const runner::Command& command : script.commands) {
    for (const runner::Command& c : runner::deliveredAs(command)) {
      switch (c.kind) {
        case K::Frames:
          render.frames(c.frames);
          continue;
        case K::Down:
          touch("touchDown", c);
          break;
        case K::Move:
          touch("touchMove", c);
          break;
        case K::Up:
          touch("touchUp", c);
          break;
        case K::Cancel:
          touch("touchCancel", c);
          break;
        case K::Key:
          EXPECT_EQ(c.key, 6) << "a device has only the back key";
          callStatic(ui, engine, "keyDown", "(I)V", kAndroidBack);
          callStatic(ui, engine, "keyUp", "(I)V", kAndroidBack);
          break;
        case K::Host:
          callStatic(ui, testvm::host().activity, c.name.c_str(), "()V");
          break;
        case K::Background:
        case K::Foreground: {
          const char* native = c.kind == K::Background ? "pause" : "resume";
          render.run([&](JNIEnv* env) { callStatic(env, engine, native, "()V"); });
          continue;
        }
        case K::Shot:
          if (!burstUnderWay()) {
            EXPECT_TRUE(drawnAsTheRunnerDrew(render.drawn(), shots / (c.name + ".png")));
            ++compared;
          }
          continue;
        case K::Tap:
        case K::Drag:
        case K::Dump:
          continue;
      }
      render.frames(1);
    }
  }
  return compared;
}

// A JSON string's text (the trace's names hold no escapes but quotes and backslashes).
std::string unquoted(const std::string& json) {
  std::string text;
  for (std::size_t i = 1; i + 1 < json.size(); ++i) {
    if (json[i] == '\\') ++i;
    text += json[i];
  }
  return text;
}

// The host calls of a runner trace, as the Java test host records them: "method(arg,...)".
Calls hostCallsOf(const fs::path& trace) {
  Calls calls;
  std::ifstream in(trace);
  const std::string method = "\"method\":\"", args = "\"args\":[";
  for (std::string line; std::getline(in, line);) {
    if (line.find("\"ev\":\"host\"") == std::string::npos) continue;
    if (line.find("\"found\":true") == std::string::npos) continue;
    const std::size_t m = line.find(method) + method.size();
    std::string call = line.substr(m, line.find('"', m) - m) + "(";
    const std::size_t a = line.find(args) + args.size();
    const std::string list = line.substr(a, line.find("],\"found\"", a) - a);
    call += !list.empty() && list.front() == '"' ? unquoted(list) : list;
    calls.push_back(call + ")");
  }
  return calls;
}

// The music and effects a runner trace played, as the Java helper records them:
// "playMusic(file,loop)" and "playEffect(id,file,loop)".
Calls playedIn(const fs::path& trace) {
  Calls played;
  std::ifstream in(trace);
  auto field = [](const std::string& line, const std::string& name) {
    const std::string key = "\"" + name + "\":";
    const std::size_t at = line.find(key) + key.size();
    const std::size_t end =
        line[at] == '"' ? line.find('"', at + 1) + 1 : line.find_first_of(",}", at);
    const std::string value = line.substr(at, end - at);
    return value.front() == '"' ? unquoted(value) : value;
  };
  for (std::string line; std::getline(in, line);) {
    if (line.find("\"ev\":\"sound\"") == std::string::npos) continue;
    const std::string op = field(line, "op");
    if (op == "music") {
      played.push_back("playMusic(" + field(line, "file") + "," + field(line, "loop") + ")");
    } else if (op == "effect") {
      played.push_back("playEffect(" + field(line, "id") + "," + field(line, "file") + "," +
                       field(line, "loop") + ")");
    }
  }
  return played;
}

// The praise voice said with a burst is the random source's pick, and the device seeds its source
// from the clock: any of them stands for any other.
Calls praiseAsAny(Calls played) {
  for (std::string& call : played) {
    for (const shell::Burst_Kind& kind : shell::Burst_Kinds) {
      const std::string voice = "," + std::string(kind.voice) + ",";
      if (const std::size_t at = call.find(voice); at != std::string::npos) {
        call.replace(at, voice.size(), ",(a praise voice),");
      }
    }
  }
  return played;
}

// Where two call sequences first part, with the calls around it.
std::string firstDifference(const Calls& device, const Calls& desktop) {
  std::size_t i = 0;
  while (i < device.size() && i < desktop.size() && device[i] == desktop[i]) ++i;
  if (i == device.size() && i == desktop.size()) return "";
  std::string text = "first difference at call " + std::to_string(i) + " of " +
                     std::to_string(device.size()) + " (device) and " +
                     std::to_string(desktop.size()) + " (desktop)\n";
  for (const auto& [name, calls] : {std::pair{"device", &device}, std::pair{"desktop", &desktop}}) {
    text += std::string(name) + ":";
    for (std::size_t k = i < 3 ? 0 : i - 3; k < std::min(calls->size(), i + 4); ++k) {
      text += " " + (*calls)[k];
    }
    text += "\n";
  }
  return text;
}

class DeviceLibrary : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "tidora_device_XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
  }
  void TearDown() override {
    std::error_code ignored;
    fs::remove_all(dir_, ignored);
  }
  fs::path dir_;
};

TEST_F(DeviceLibrary, GivesTheSurfaceAttributesBeforeTheSurfaceExists) {
  JNIEnv* ui = testvm::env();
  const jclass engine = testvm::host().engine;
  jmethodID ask = ui->GetStaticMethodID(engine, "surfaceFormat", "()[I");
  ASSERT_NE(ask, nullptr);
  auto answer = static_cast<jintArray>(ui->CallStaticObjectMethod(engine, ask));
  ASSERT_FALSE(ui->ExceptionCheck());
  ASSERT_NE(answer, nullptr);
  std::vector<jint> format(static_cast<std::size_t>(ui->GetArrayLength(answer)));
  ui->GetIntArrayRegion(answer, 0, static_cast<jsize>(format.size()), format.data());
  ui->DeleteLocalRef(answer);
  // Red, green, blue, alpha, depth, stencil, samples.
  EXPECT_EQ(format, (std::vector<jint>{8, 8, 8, 8, 24, 8, 0}));
}

TEST_F(DeviceLibrary, PlaysALevelScriptThroughTheNativesWithTheRunnersHostCallsAndSounds) {
  const std::string scriptPath = std::string(TIDORA_SOURCE_DIR) + "/runner/scripts/" + kScript;
  std::string error;
  const std::optional<runner::Script> script = runner::loadScript(scriptPath, error);
  ASSERT_TRUE(script) << error;

  // The desktop runner's calls for the script.
  const fs::path trace = dir_ / "trace.jsonl";
  const std::string runner = std::string("'") + TIDORA_RUNNER + "' --headless --script '" +
                             scriptPath + "' --trace '" + trace.string() + "' --shot-dir '" +
                             dir_.string() + "' > /dev/null";
  ASSERT_EQ(std::system(runner.c_str()), 0) << runner;
  const Calls desktop = hostCallsOf(trace);

  // What the Java side does before the first surface.
  JNIEnv* ui = testvm::env();
  const jclass engine = testvm::host().engine;
  testvm::takeCalls();
  testvm::takeSounds();
  fs::create_directories(dir_ / "data");
  for (const auto& [native, value] :
       {std::pair{"setDataDir", (dir_ / "data").string()},
        std::pair{"setAssetsDir", std::string(TIDORA_SOURCE_DIR) + "/assets"},
        std::pair{"setDeviceLanguage", std::string("en")}}) {
    jstring text = ui->NewStringUTF(value.c_str());
    callStatic(ui, engine, native, "(Ljava/lang/String;)V", text);
    ui->DeleteLocalRef(text);
  }
  {
    RenderThread render;
    render.makeSurface(kWidth, kHeight);
    // Bursts last for as long as their randomly picked kind says: how many shots have one varies.
    EXPECT_GE(playThroughTheNatives(*script, render, dir_), 5) << "shots compared";
  }
  const Calls device = testvm::takeCalls();
  Calls played;
  for (const std::string& call : testvm::takeSounds()) {
    if (call.rfind("playMusic(", 0) == 0 || call.rfind("playEffect(", 0) == 0) {
      played.push_back(call);
    }
  }

  EXPECT_EQ(firstDifference(device, desktop), "");
  EXPECT_EQ(firstDifference(praiseAsAny(played), praiseAsAny(playedIn(trace))), "");
  EXPECT_GT(played.size(), 20u);
  EXPECT_NE(std::find(device.begin(), device.end(), "showRatingBarDialog()"), device.end())
      << "the level was not finished";
  const std::string output = testvm::vmOutput();
  EXPECT_EQ(output.find("WARNING"), std::string::npos) << output;
}

}  // namespace

// The two drawing back-ends hold to each other: the GL ES renderer (Mesa's software GL through
// EGL, with no display) and SDL's software renderer draw the media tests' scenes and every
// screen of runner::kScreens (a frame of every level among them) to the same pixels, within the
// tolerance testkit::FrameComparison states. On a failure both frames and their difference are
// written as PNG files.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <string>

#include "eng/engine.h"
#include "eng/headless.h"
#include "eng_gles/gles.h"
#include "eng_media/pictures.h"
#include "eng_sdl/media.h"
#include "media_scenes.h"
#include "runner/app_factory.h"
#include "runner/play.h"
#include "runner/screens.h"
#include "support/FrameComparison.h"

namespace {

namespace fs = std::filesystem;
using eng::Rgba;

// A handful: the renderer batches pictures that share an atlas page (the screens need 1 to 14).
constexpr int kMostDrawCalls = 24;

constexpr int kWidth = 1024, kHeight = 768;

// Both renderers' take on the runtime's current frame, compared; on disagreement the frames and
// where they differ go into the test's output folder.
::testing::AssertionResult drawnAlike(const std::string& what) {
  eng::sdl::Offscreen sdl(kWidth, kHeight);
  sdl.renderFrame();
  eng::gles::Offscreen gl(kWidth, kHeight);
  if (!gl.failure().empty()) return ::testing::AssertionFailure() << "no GL ES: " << gl.failure();
  gl.renderFrame();

  const testkit::FrameComparison c = testkit::compareFrames(
      kWidth, kHeight, [&](int x, int y) { return sdl.pixel(x, y); },
      [&](int x, int y) { return gl.pixel(x, y); });
  const std::string figures = c.figures();
  if (gl.drawCalls() > kMostDrawCalls) {
    return ::testing::AssertionFailure()
           << what << ": " << gl.drawCalls() << " draw calls (" << figures << ")";
  }
  if (c.agrees()) return ::testing::AssertionSuccess() << what << ": " << figures;

  const fs::path dir = fs::path(TIDORA_TEST_OUTPUT_DIR) / "backends";
  fs::create_directories(dir);
  std::string stem = what;
  std::replace_if(
      stem.begin(), stem.end(), [](char ch) { return !std::isalnum(ch); }, '_');
  sdl.savePng((dir / (stem + "_sdl.png")).string());
  gl.savePng((dir / (stem + "_gles.png")).string());
  eng::media::Bitmap diff;
  diff.width = kWidth;
  diff.height = kHeight;
  for (int y = kHeight - 1; y >= 0; --y) {
    for (int x = 0; x < kWidth; ++x) {
      const auto v = static_cast<std::uint8_t>(
          std::min(255, c.differences[static_cast<std::size_t>(y) * kWidth + x] * 4));
      diff.rgba.insert(diff.rgba.end(), {v, v, v, 255});
    }
  }
  eng::media::writePng((dir / (stem + "_difference.png")).string(), diff);
  return ::testing::AssertionFailure() << what << ": " << figures << "; the frames are in " << dir;
}

using BackEnds = media_scenes::AssetsFolder;

void show(eng::Node* root) {
  eng::Scene* scene = eng::Scene::make();
  scene->attach(root);
  eng::Runtime::instance()->startWith(scene);
}

TEST_F(BackEnds, DrawTheMediaScenesAlike) {
  media_scenes::writeTwoTonePng(assets_ / "TwoTone.png", 40, 20, {255, 0, 0, 255},
                                {0, 255, 0, 255});
  media_scenes::writeTwoTonePng(assets_ / "SeeThrough.png", 64, 32, {200, 120, 40, 90},
                                {30, 220, 160, 200});
  using eng::Transition;
  const std::pair<const char*, std::function<void()>> scenes[] = {
      {"known tree", [] { show(media_scenes::knownTree()); }},
      {"erased texture",
       [] {
         auto [root, rt, brush] = media_scenes::erasingTree();
         brush->setScale(5);
         rt->beginCleared(1, 0, 0, 1);
         for (float x : {100.0f, 300.5f, 700.0f}) rt->stampAt(brush, {x, x * 0.6f}, 1.0f);
         rt->end();
         rt->setAlpha(200);
         brush->place(12000, 12000);
         show(root);
       }},
      {"dirty room", [] { show(media_scenes::dirtyRoom(false)); }},
      {"dirty room in a clip", [] { show(media_scenes::dirtyRoom(true)); }},
      {"blended pictures", [] { show(media_scenes::blendedPictures()); }},
      {"fade out", [] { media_scenes::transitionUnderWay(Transition::fade(1.0f), 15); }},
      {"fade in", [] { media_scenes::transitionUnderWay(Transition::fade(1.0f), 45); }},
      {"sweep a quarter",
       [] { media_scenes::transitionUnderWay(Transition::clockSweep(1.0f), 15); }},
      {"sweep three quarters",
       [] { media_scenes::transitionUnderWay(Transition::clockSweep(1.0f), 45); }},
      {"columns", [] { media_scenes::transitionUnderWay(Transition::columnSplit(1.0f), 15); }},
  };
  for (const auto& [name, setUp] : scenes) {
    eng::Runtime::resetForTests();
    setUp();
    EXPECT_TRUE(drawnAlike(name));
  }
}

// Plays a script and compares the frames at the wanted shots; stops after the last of them.
class ComparingAtShots : public runner::ScriptHooks {
 public:
  explicit ComparingAtShots(std::map<std::string, std::string> wanted)
      : wanted_(std::move(wanted)) {}
  bool stopped() const override { return wanted_.empty(); }
  bool shot(const runner::Command& c) override {
    auto it = wanted_.find(c.name);
    if (it != wanted_.end()) {
      EXPECT_TRUE(drawnAlike(it->second));
      wanted_.erase(it);
    }
    return true;
  }
  const std::map<std::string, std::string>& missing() const { return wanted_; }

 private:
  std::map<std::string, std::string> wanted_;  // shot -> screen
};

TEST_F(BackEnds, DrawEveryScreenAlike) {
  // Each script once, from launch to the last shot a row wants of it.
  std::map<std::string, std::map<std::string, std::string>> byScript;
  for (const runner::Screen& s : runner::kScreens) byScript[s.script][s.shot] = s.name;
  for (const auto& [script, shots] : byScript) {
    SCOPED_TRACE(script);
    std::string error;
    const std::optional<runner::Script> loaded =
        runner::loadScript(std::string(TIDORA_SOURCE_DIR) + "/runner/scripts/" + script, error);
    ASSERT_TRUE(loaded) << error;
    eng::Headless::Options o;
    o.assetsDir = std::string(TIDORA_SOURCE_DIR) + "/assets";
    eng::Headless h(o, [] {
      eng::sdl::initMedia();
      return runner::makeApp();
    });
    h.launch();
    ComparingAtShots hooks(shots);
    runner::playScript(*loaded, h, hooks);
    for (const auto& [shot, screen] : hooks.missing())
      ADD_FAILURE() << script << " has no shot " << shot;
  }
}

}  // namespace

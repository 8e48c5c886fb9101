// Particle emitters: the shipped descriptions, the default burst, self-removal and the burst
// report.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>

#include "eng/engine.h"
#include "support/LogLines.h"

namespace {

namespace fs = std::filesystem;

struct Seen : eng::Observer {
  struct Burst {
    std::string file;
    float x = 0, y = 0;
  };
  std::vector<Burst> bursts;
  void onBurst(const std::string& f, float x, float y) override { bursts.push_back({f, x, y}); }
};

class ParticlesTest : public ::testing::Test {
 protected:
  // Cached emitter descriptions are dropped along with the runtime, so a file name used by an
  // earlier test is read again from this test's own directory.
  void SetUp() override {
    eng::Runtime::resetForTests();
    eng::Emitter::clearCache();
    dir_ = fs::temp_directory_path() /
           ("particles_test_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
            "_" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(dir_);
    eng::PictureCatalogue::instance().setAssetsDir(dir_.string());
    eng::addObserver(&seen_);
    auto* scene = eng::Scene::make();
    layer_ = eng::Pane::make();
    scene->attach(layer_);
    eng::Runtime::instance()->startWith(scene);
    eng::Runtime::instance()->step();
  }
  // The observer list holds a pointer to seen_, so it must be removed before the fixture, and
  // seen_ with it, is destroyed.
  void TearDown() override {
    eng::removeObserver(&seen_);
    eng::Runtime::resetForTests();
    eng::Emitter::clearCache();
    fs::remove_all(dir_);
  }
  void write(const std::string& name, const std::string& text) {
    // The temporary stream closes at the end of this statement, so the text is written out before
    // an emitter is made from it.
    std::ofstream(dir_ / name) << text;
  }
  // Frames until the layer has no children left (at most `limit`).
  int framesUntilGone(int limit) {
    // Steps before it looks, so success gives at least 1 and a limit that runs out gives -1;
    // callers test for greater than 0.
    for (int f = 1; f <= limit; ++f) {
      eng::Runtime::instance()->step();
      if (layer_->childCount() == 0) return f;
    }
    return -1;
  }

  fs::path dir_;
  eng::Pane* layer_ = nullptr;
  Seen seen_;
  testkit::LogLines logs_;
};

// Every file the game names ships with the engine, is ours and finishes by itself.
TEST_F(ParticlesTest, ShippedBurstsEmitAndRemoveThemselves) {
  for (const char* file : {"ToolComplete_1.plist", "ToolComplete_2.plist", "ToolComplete_3.plist",
                           "ToolComplete_4.plist", "ExplodingRing.plist"}) {
    auto* ps = eng::Emitter::make(file);
    ASSERT_NE(ps, nullptr) << file;
    EXPECT_FALSE(ps->isFallback()) << file;
    EXPECT_GT(ps->duration(), 0.0f) << file;
    layer_->attach(ps, 100);
    eng::Runtime::instance()->step();
    eng::Runtime::instance()->step();
    EXPECT_FALSE(ps->particles().empty()) << file;
    // 300 frames are 5 seconds. The layer holds just this emitter, so an empty layer means it
    // removed itself, and the next file starts on an empty layer again.
    const int gone = framesUntilGone(60 * 5);
    EXPECT_GT(gone, 0) << file << " never finished";
  }
  EXPECT_EQ(logs_.mentioning(".plist"), 0u);
}

TEST_F(ParticlesTest, MissingOrBrokenFilesGiveTheDefaultBurstAndOneLogLine) {
  // The duration is readable here, yet the missing end tags must reject the whole file: the
  // default burst replaces it instead of a half-read description.
  write("Broken.plist", "<plist><dict><key>duration</key><real>0.2</real>");  // cut short
  write("WrongType.plist", "<plist><dict><key>speed</key><string>fast</string></dict></plist>");
  for (const char* file : {"Missing.plist", "Broken.plist", "WrongType.plist"}) {
    // Each file is asked for twice, so the log count of 1 below shows that the second failure
    // stays silent.
    for (int i = 0; i < 2; ++i) {
      auto* ps = eng::Emitter::make(file);
      ASSERT_NE(ps, nullptr);
      EXPECT_TRUE(ps->isFallback()) << file;
      layer_->attach(ps);
    }
    EXPECT_EQ(logs_.mentioning(file), 1u) << file;
    eng::Runtime::instance()->step();
    eng::Runtime::instance()->step();
    EXPECT_GT(framesUntilGone(60 * 3), 0) << file;
  }
}

TEST_F(ParticlesTest, ReadsItsOwnKeysAndRepeatsExactly) {
  write("Slow.plist",
        "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict>"
        "<key>duration</key><real>-1</real>"
        "<key>emissionRate</key><real>60</real>"
        "<key>maxParticles</key><integer>5</integer>"
        "<key>lifespan</key><real>10</real>"
        "<key>startColor</key><dict><key>red</key><real>0</real><key>green</key><real>1</real>"
        "<key>blue</key><real>0</real><key>alpha</key><real>1</real></dict>"
        "<key>texture</key><string>Dot.png</string>"
        "<key>unknownNote</key><string>ignored</string>"
        "</dict></plist>");
  auto* a = eng::Emitter::make("Slow.plist");
  auto* b = eng::Emitter::make("Slow.plist");
  EXPECT_FALSE(a->isFallback());
  EXPECT_LT(a->duration(), 0.0f);
  EXPECT_EQ(a->texturePicture(), "Dot.png");
  layer_->attach(a);
  layer_->attach(b);
  // 60 particles a second reach the cap of 5 after about five frames. 30 frames are half a second,
  // well within the 10 second lifespan, so none has expired by the checks below.
  for (int i = 0; i < 30; ++i) eng::Runtime::instance()->step();
  // One particle a frame, capped at five, and a forever emitter stays.
  ASSERT_EQ(a->particles().size(), 5u);
  EXPECT_TRUE(a->isActive());
  EXPECT_EQ(layer_->childCount(), 2u);
  // Colour channels run from 0 to 1 in the file and from 0 to 255 here, so green 1 and alpha 1
  // both read 255.
  EXPECT_EQ(a->particles()[0].start, (eng::Rgba{0, 255, 0, 255}));
  // Two emitters of one file made in one frame move alike.
  ASSERT_EQ(b->particles().size(), 5u);
  // Positions must match exactly, without a tolerance, so both emitters have to use the same
  // random numbers in the same order.
  for (std::size_t i = 0; i < 5; ++i) EXPECT_EQ(a->particles()[i].pos, b->particles()[i].pos);
}

// Numbers far outside what a burst can use: the emitter neither loops for ever in a frame nor
// floods it, its particles stay finite, and a finite one still ends by itself.
TEST_F(ParticlesTest, ExtremeNumbersAreKeptInRangeAndAFrameMakesAtMostTheCap) {
  // 3e38 is just under the largest float, about 3.4e38, so doubling it gives infinity. A rate of
  // 1e10 would mean over 160 million particles in one 1/60 s frame.
  const char* const cases[] = {
      "<key>emissionRate</key><real>1e10</real>",
      "<key>emissionRate</key><real>3e38</real><key>maxParticles</key><integer>4e9</integer>",
      "<key>speed</key><real>3e38</real><key>gravityY</key><real>-3e38</real>",
      "<key>radialAcceleration</key><real>3e38</real><key>spawnRadius</key><real>3e38</real>",
      "<key>startSize</key><real>1e30</real><key>endSizeVariance</key><real>-1e30</real>",
      "<key>lifespan</key><real>1e30</real><key>lifespanVariance</key><real>-1e30</real>",
      "<key>direction</key><real>-3e38</real><key>spawnAreaX</key><real>3e38</real>",
  };
  for (const char* keys : cases) {
    SCOPED_TRACE(keys);
    // Each case rewrites the same file name, so without this a later case could get an earlier
    // description from the cache.
    eng::Emitter::clearCache();
    write("Wild.plist", std::string("<plist><dict><key>duration</key><real>0.1</real>") + keys +
                            "</dict></plist>");
    auto* ps = eng::Emitter::make("Wild.plist");
    ASSERT_FALSE(ps->isFallback());
    layer_->attach(ps);
    alarm(60);  // a frame that never ends fails the test instead of stalling the run
    eng::Runtime::instance()->step();
    alarm(0);
    EXPECT_LE(ps->particles().size(), 2000u);
    for (int f = 0; f < 30; ++f) eng::Runtime::instance()->step();
    for (const eng::Particle& p : ps->particles()) {
      ASSERT_TRUE(std::isfinite(p.pos.x) && std::isfinite(p.pos.y));
      ASSERT_LE(p.currentSize(), 256.0f);
    }
    // 36060 frames are 601 seconds, so a lifespan of 1e30 has to be cut to about ten minutes or
    // less for this to pass.
    EXPECT_GT(framesUntilGone(60 * 601), 0) << "never finished";
  }
}

TEST_F(ParticlesTest, ReportsTheBurstAtItsPlaceInTheScene) {
  auto* box = eng::Node::make();
  box->place(100, 50);
  layer_->attach(box);
  auto* ps = eng::Emitter::make("ExplodingRing.plist");
  // The burst is reported during attach(), as no step runs before the check, so the emitter needs
  // its place and its parent box needs to be in the layer by then. The expected point is 100 + 12
  // = 112 and 50 + 34 = 84.
  ps->place(12, 34);
  box->attach(ps);
  ASSERT_EQ(seen_.bursts.size(), 1u);
  EXPECT_EQ(seen_.bursts[0].file, "ExplodingRing.plist");
  EXPECT_FLOAT_EQ(seen_.bursts[0].x, 112.0f);
  EXPECT_FLOAT_EQ(seen_.bursts[0].y, 84.0f);
}

}  // namespace

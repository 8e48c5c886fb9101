// Off-screen frames through SDL's software renderer: what a small known tree puts at chosen
// pixels, the same on every run, real pictures beside placeholders, and the transitions.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "eng/engine.h"
#include "eng_media/pictures.h"
#include "eng_sdl/direct_draw.h"
#include "eng_sdl/media.h"
#include "media_scenes.h"
#include "support/LogLines.h"

namespace {

namespace fs = std::filesystem;
using eng::Rgba;

using media_scenes::kBackground;

bool near(Rgba a, Rgba b, int tol = 0) {
  return std::abs(a.r - b.r) <= tol && std::abs(a.g - b.g) <= tol && std::abs(a.b - b.b) <= tol &&
         std::abs(a.a - b.a) <= tol;
}

testing::AssertionResult pixelIs(const eng::sdl::Offscreen& o, int x, int y, Rgba want,
                                 int tol = 0) {
  const Rgba got = o.pixel(x, y);
  if (near(got, want, tol)) return testing::AssertionSuccess();
  return testing::AssertionFailure()
         << "pixel (" << x << ", " << y << ") is (" << int(got.r) << ", " << int(got.g) << ", "
         << int(got.b) << ", " << int(got.a) << "), want (" << int(want.r) << ", " << int(want.g)
         << ", " << int(want.b) << ", " << int(want.a) << ")";
}

template <class A, class B>
int differingPixels(const A& a, const B& b) {
  int differing = 0;
  for (int y = 0; y < 768; ++y) {
    for (int x = 0; x < 1024; ++x) differing += !(a.pixel(x, y) == b.pixel(x, y));
  }
  return differing;
}

class OffscreenTest : public media_scenes::AssetsFolder {
 protected:
  void writeTwoTonePng(const std::string& name, int w, int h, Rgba left, Rgba right) {
    media_scenes::writeTwoTonePng(assets_ / name, w, h, left, right);
  }

  testkit::LogLines logs_;
};

TEST_F(OffscreenTest, KnownTreeGivesExpectedPixelsEveryRun) {
  writeTwoTonePng("TwoTone.png", 40, 20, {255, 0, 0, 255}, {0, 255, 0, 255});
  eng::Node* root = media_scenes::knownTree();
  eng::sdl::Offscreen first;
  first.renderNode(root);

  const Rgba box = eng::placeholderColor("Red_Box.png");
  const Rgba half = eng::placeholderColor("Half.png");
  const Rgba corner = eng::placeholderColor("Corner.png");
  const Rgba tip = eng::placeholderColor("Tip.png");
  // Rotated 90 degrees clockwise, the 100 x 50 box stands 50 wide and 100 tall; its local
  // corner (6, 6) lands at (181, 644).
  EXPECT_TRUE(pixelIs(first, 181, 644, box));
  EXPECT_TRUE(pixelIs(first, 228, 600, kBackground));
  EXPECT_TRUE(pixelIs(first, 200, 653, kBackground));
  // Opacity 128 over the background.
  const Rgba mixed{static_cast<std::uint8_t>((half.r * 128 + kBackground.r * 127) / 255),
                   static_cast<std::uint8_t>((half.g * 128 + kBackground.g * 127) / 255),
                   static_cast<std::uint8_t>((half.b * 128 + kBackground.b * 127) / 255), 255};
  EXPECT_TRUE(pixelIs(first, 475, 575, mixed, 2));
  // Anchor (0, 0): the box starts at its position.
  EXPECT_TRUE(pixelIs(first, 804, 604, corner));
  EXPECT_TRUE(pixelIs(first, 796, 604, kBackground));
  // Clockwise: the child at the bar's right end ends up below the bar's centre.
  EXPECT_TRUE(pixelIs(first, 300, 255, tip));
  EXPECT_TRUE(pixelIs(first, 345, 300, kBackground));
  // The real picture (40 x 20, red then green) is used, at its own size, mirrored.
  EXPECT_FALSE(eng::PictureCatalogue::instance().isPlaceholder("TwoTone.png"));
  EXPECT_TRUE(pixelIs(first, 685, 300, {0, 255, 0, 255}));
  EXPECT_TRUE(pixelIs(first, 715, 300, {255, 0, 0, 255}));
  EXPECT_TRUE(pixelIs(first, 722, 300, kBackground));
  // The label's text hangs from its top centre, in white.
  int bright = 0;
  for (int y = 150; y <= 200; ++y) {
    for (int x = 440; x <= 584; ++x) bright += first.pixel(x, y).r > 200;
  }
  EXPECT_GT(bright, 50);
  EXPECT_TRUE(pixelIs(first, 512, 205, kBackground));
  EXPECT_EQ(logs_.mentioning("Marker Felt.ttf"), 1u);

  // A second run, from fresh caches, gives the same frame to the last pixel.
  eng::sdl::clearMediaCaches();
  eng::sdl::Offscreen second;
  second.renderNode(root);
  EXPECT_EQ(differingPixels(first, second), 0);

  const fs::path png = assets_ / "frame.png";
  std::string why;
  ASSERT_TRUE(second.savePng(png.string(), &why)) << why;
  std::ifstream in(png, std::ios::binary);
  char magic[4] = {};
  in.read(magic, 4);
  EXPECT_EQ(std::string(magic + 1, 3), "PNG");
}

TEST_F(OffscreenTest, RenderTextureShowsThroughWithItsErasedHoles) {
  auto [root, rt, brush] = media_scenes::erasingTree();
  brush->place(100, 100);
  rt->beginCleared(1, 0, 0, 1);
  rt->drawNode(brush);
  rt->end();
  brush->place(12000, 12000);  // parked off screen, as the game keeps it

  eng::sdl::Offscreen o;
  o.renderNode(root);
  EXPECT_TRUE(pixelIs(o, 100, 100, {0, 0, 255, 255}));  // erased: the layer below shows
  EXPECT_TRUE(pixelIs(o, 300, 300, {255, 0, 0, 255}));

  // Content drawn later shows in the next frame.
  rt->clear(0, 0, 0, 0);
  o.renderNode(root);
  EXPECT_TRUE(pixelIs(o, 300, 300, {0, 0, 255, 255}));
}

// A texture stamped between frames shows in each frame as it would from a renderer that uploads
// it whole: opaque, partly erased and clear, at its full opacity and below it.
TEST_F(OffscreenTest, StampedTextureShowsAsIfUploadedWhole) {
  auto [root, rt, brush] = media_scenes::erasingTree();
  brush->setScale(5);
  rt->beginCleared(1, 0, 0, 1);
  rt->end();
  eng::sdl::Offscreen kept;
  kept.renderNode(root);
  struct Step {
    float x, y;
    int brushOpacity, textureOpacity;
  };
  for (Step st : {Step{100, 100, 255, 255}, Step{300.5f, 200.25f, 128, 255},
                  Step{700, 600, 60, 200}, Step{20, 748, 255, 255}}) {
    brush->setAlpha(st.brushOpacity);
    rt->stampAt(brush, {st.x, st.y}, 1.0f);
    rt->setAlpha(st.textureOpacity);
    kept.renderNode(root);
    eng::sdl::Offscreen fresh;
    fresh.renderNode(root);
    EXPECT_EQ(differingPixels(kept, fresh), 0) << "after the stamp at " << st.x << ", " << st.y;
  }
  EXPECT_TRUE(pixelIs(kept, 100, 100, {0, 0, 255, 255}));       // erased
  EXPECT_TRUE(pixelIs(kept, 20, 748, {0, 0, 255, 255}));        // erased in the corner
  EXPECT_TRUE(pixelIs(kept, 300, 200, {127, 0, 128, 255}, 2));  // half
  EXPECT_TRUE(pixelIs(kept, 512, 384, {255, 0, 0, 255}));       // untouched
}

// An erasing screen: the texture holds opaque dirt with holes over a room. Pictures wholly under
// the dirt are left out and those partly under it are cut, yet every pixel is what drawing them
// all gives, as for the same texture inside a clip (which no texture may leave anything out for).
TEST_F(OffscreenTest, PicturesUnderOpaqueDirtChangeNoPixel) {
  eng::sdl::Offscreen cut, whole;
  cut.renderNode(media_scenes::dirtyRoom(false));
  whole.renderNode(media_scenes::dirtyRoom(true));
  EXPECT_EQ(differingPixels(cut, whole), 0);
  const Rgba dirt{128, 102, 77, 255}, vase = eng::placeholderColor("Vase.png");
  EXPECT_TRUE(pixelIs(cut, 150, 600, dirt));
  EXPECT_TRUE(pixelIs(cut, 300, 380, vase));      // in the hole
  EXPECT_TRUE(pixelIs(cut, 480, 530, vase));      // above the dirt
  EXPECT_FALSE(pixelIs(cut, 800, 200, dirt, 2));  // half erased: the room shows
}

// Where the engine blends by its own loops (copies with a tint, an opacity or neither, half-clear
// fills, a scaled-up backdrop reaching far past the window), every pixel is what SDL itself gives
// for the same sprites.
TEST_F(OffscreenTest, OwnBlendingGivesSdlsPixels) {
  writeTwoTonePng("SeeThrough.png", 64, 32, {200, 120, 40, 90}, {30, 220, 160, 200});
  eng::Node* root = media_scenes::blendedPictures();
  eng::sdl::Offscreen engine;
  engine.renderNode(root);
  eng::sdl::DirectDraw sdl;
  sdl.record(root);
  sdl.replay();
  EXPECT_EQ(differingPixels(engine, sdl), 0);
}

// What a screen that is gone drew is released a second after the next screen came (its textures
// and the store's pixels), and made again, the same, should it come back.
TEST_F(OffscreenTest, PicturesOfAScreenThatIsGoneAreReleasedAndMadeAgain) {
  auto& pics = eng::PictureCatalogue::instance();
  pics.declare("Room_A.png", eng::Extent(1024, 768));
  pics.declare("Room_B.png", eng::Extent(1024, 768));
  auto* d = eng::Runtime::instance();
  // A room, also drawn once into a small texture (so the store keeps its premultiplied copy).
  auto screen = [](const char* picture) {
    auto* s = eng::Scene::make();
    auto* p = eng::Sprite::make(picture);
    p->place(512, 384);
    s->attach(p);
    auto* rt = eng::Canvas::make(64, 64);
    rt->place(32, 32);
    s->attach(rt, 1);
    rt->beginCleared(0, 0, 0, 0);
    rt->drawNode(p);
    rt->end();
    return s;
  };
  eng::sdl::Offscreen o;
  auto frames = [&](int n) {
    for (int i = 0; i < n; ++i) {
      d->step();
      o.renderFrame();
    }
  };
  eng::media::PictureStore& store = eng::media::PictureStore::instance();
  d->startWith(screen("Room_A.png"));
  frames(2);
  const Rgba a = o.pixel(512, 384);
  d->switchTo(screen("Room_B.png"));
  frames(30);
  EXPECT_EQ(store.held(), 2u);  // the new screen has not settled yet
  frames(31);
  EXPECT_EQ(store.held(), 1u);  // only the new room's copy for its texture
  const Rgba b = o.pixel(512, 384);
  EXPECT_FALSE(a == b);
  d->switchTo(screen("Room_A.png"));
  frames(2);
  EXPECT_TRUE(pixelIs(o, 512, 384, a));
}

// The game launched anew on the same renderer (a window kept over several runs) counts its
// frames from naught again: what the run before drew still goes once the new run's screen settles.
TEST_F(OffscreenTest, PicturesOfARunBeforeAreReleasedInTheNextRun) {
  auto& pics = eng::PictureCatalogue::instance();
  eng::sdl::Offscreen o;
  auto start = [&](const char* picture) {
    pics.declare(picture, eng::Extent(1024, 768));
    auto* s = eng::Scene::make();
    auto* p = eng::Sprite::make(picture);
    p->place(512, 384);
    s->attach(p);
    eng::Runtime::instance()->startWith(s);
  };
  auto frames = [&](int n) {
    for (int i = 0; i < n; ++i) {
      eng::Runtime::instance()->step();
      o.renderFrame();
    }
  };
  start("Room_A.png");
  frames(300);
  eng::Runtime::resetForTests();
  start("Room_B.png");
  frames(60);
  EXPECT_EQ(o.picturesHeld(), 2u);  // the new run's screen has not settled yet
  frames(1);
  EXPECT_EQ(o.picturesHeld(), 1u);
}

// The transitions from a red scene to a green one, part of the way through.
TEST_F(OffscreenTest, TransitionsShowBothScenesAsTheyProgress) {
  const Rgba red{255, 0, 0, 255}, green{0, 255, 0, 255};
  struct Probe {
    int x, y;
    Rgba want;
  };
  struct Case {
    eng::Transition t;
    int frames;  // into the transition
    std::vector<Probe> probes;
  };
  const Case cases[] = {
      {eng::Transition::fade(1.0f), 15, {{512, 384, {128, 0, 0, 255}}}},
      {eng::Transition::fade(1.0f), 45, {{512, 384, {0, 128, 0, 255}}}},
      // The sweep has passed twelve to three o'clock, then to nine o'clock.
      {eng::Transition::clockSweep(1.0f),
       15,
       {{712, 584, green}, {712, 184, red}, {312, 584, red}}},
      {eng::Transition::clockSweep(1.0f),
       45,
       {{712, 184, green}, {312, 184, green}, {312, 584, red}}},
      // A quarter of the height: the first column rises, the second sinks.
      {eng::Transition::columnSplit(1.0f),
       15,
       {{100, 50, green}, {100, 400, red}, {500, 700, green}, {500, 400, red}}},
  };
  for (const Case& c : cases) {
    media_scenes::transitionUnderWay(c.t, c.frames);
    auto* d = eng::Runtime::instance();
    ASSERT_TRUE(d->inTransition());
    ASSERT_FLOAT_EQ(d->transitionProgress(), c.frames / 60.0f);
    eng::sdl::Offscreen o;
    o.renderFrame();
    for (const Probe& p : c.probes) {
      EXPECT_TRUE(pixelIs(o, p.x, p.y, p.want, 1)) << "transition " << static_cast<int>(c.t.kind);
    }
  }
}

// A half-transparent backdrop scaled five times reaches far past the window. Drawn into the
// texture a clock sweep shows, it goes through SDL cut down to the window, and shows the pixels
// it shows when drawn straight onto the frame.
TEST_F(OffscreenTest, AScaledUpBackdropInATransitionShowsAsOnTheFrame) {
  writeTwoTonePng("Backdrop.png", 300, 200, {250, 40, 10, 255}, {20, 90, 240, 200});
  media_scenes::transitionUnderWay(eng::Transition::clockSweep(1.0f), 45);
  auto* d = eng::Runtime::instance();
  eng::Scene* in = d->currentScene();
  auto* backdrop = eng::Sprite::make("Backdrop.png");
  backdrop->setScale(5);
  backdrop->setAlpha(150);
  backdrop->place(800, 390);
  in->attach(backdrop, 1);
  eng::sdl::Offscreen swept;
  swept.renderFrame();
  eng::sdl::Offscreen straight;
  straight.renderNode(in);
  // From twelve to six o'clock the sweep has passed: the right half shows the incoming scene.
  int differing = 0;
  for (int y = 0; y < 768; ++y) {
    for (int x = 560; x < 1024; ++x) differing += !(swept.pixel(x, y) == straight.pixel(x, y));
  }
  EXPECT_EQ(differing, 0);
  EXPECT_FALSE(straight.pixel(900, 300) == straight.pixel(700, 300));  // both halves show
}

}  // namespace

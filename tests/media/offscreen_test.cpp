// Off-screen frames through SDL's software renderer: what a small known tree puts at chosen
// pixels, the same on every run, real pictures beside placeholders, and the transitions.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "eng/engine.h"
#include "eng_sdl/direct_draw.h"
#include "eng_sdl/media.h"
#include "support/LogLines.h"

namespace {

namespace fs = std::filesystem;
using eng::Rgba;

const Rgba kBackground{30, 40, 50, 255};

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

// Where it is drawn, opens a clip over the whole window (which cuts nothing away) or closes it.
class WholeWindowClip : public eng::Node {
 public:
  explicit WholeWindowClip(bool open) : open_(open) {}
  void paint(eng::Renderer& r, const eng::Affine&) override {
    if (open_) {
      r.pushClip(eng::Box(0, 0, 1024, 768));
    } else {
      r.popClip();
    }
  }

 private:
  bool open_ = true;
};

class OffscreenTest : public ::testing::Test {
 protected:
  void SetUp() override {
    eng::Runtime::resetForTests();
    assets_ = fs::temp_directory_path() /
              ("offscreen_test_" + std::to_string(::getpid()) + "_" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(assets_);
    auto& pics = eng::PictureCatalogue::instance();
    pics.reset();
    pics.setAssetsDir(assets_.string());
    eng::sdl::clearMediaCaches();
    eng::sdl::initMedia();
  }
  void TearDown() override {
    eng::Runtime::resetForTests();
    eng::sdl::clearMediaCaches();
    fs::remove_all(assets_);
  }

  // Writes a picture: a left half in one colour and a right half in another.
  void writeTwoTonePng(const std::string& name, int w, int h, Rgba left, Rgba right) {
    eng::sdl::Offscreen o(w, h);
    auto* root = eng::Node::make();
    auto* l = eng::ColourPane::make(left, w / 2.0f, h);
    auto* r = eng::ColourPane::make(right, w / 2.0f, h);
    r->place(w / 2.0f, 0);
    root->attach(l);
    root->attach(r);
    o.renderNode(root, {0, 0, 0, 0});
    ASSERT_TRUE(o.savePng((assets_ / name).string()));
  }

  // The known tree: a rotated placeholder, a half-transparent one, an anchored one, a rotated
  // parent with a child at its right end, a flipped real picture and a label.
  eng::Node* buildTree() {
    auto& pics = eng::PictureCatalogue::instance();
    pics.declare("Red_Box.png", eng::Extent(100, 50));
    pics.declare("Half.png", eng::Extent(60, 60));
    pics.declare("Corner.png", eng::Extent(40, 40));
    pics.declare("Bar.png", eng::Extent(100, 20));
    pics.declare("Tip.png", eng::Extent(10, 10));
    auto* root = eng::Node::make();
    root->attach(eng::ColourPane::make(kBackground), -10);

    auto* a = eng::Sprite::make("Red_Box.png");
    a->place(200, 600);
    a->setAngle(90);
    root->attach(a);

    auto* b = eng::Sprite::make("Half.png");
    b->place(500, 600);
    b->setAlpha(128);
    root->attach(b);

    auto* c = eng::Sprite::make("Corner.png");
    c->setPivot(eng::Point(0, 0));
    c->place(800, 600);
    root->attach(c);

    auto* bar = eng::Sprite::make("Bar.png");
    bar->place(300, 300);
    bar->setAngle(90);
    root->attach(bar);
    auto* tip = eng::Sprite::make("Tip.png");
    tip->place(95, 10);  // right end, before the turn
    bar->attach(tip);

    auto* flipped = eng::Sprite::make("TwoTone.png");
    flipped->place(700, 300);
    flipped->setMirrored(true);
    root->attach(flipped);

    auto* label = eng::Caption::make("Hello", "Marker Felt.ttf", 40);
    label->place(512, 200);
    root->attach(label);
    return root;
  }

  // A blue layer, a window-sized texture over it and a 10 x 10 eraser brush (to be drawn into
  // the texture only).
  struct ErasingTree {
    eng::Node* root;
    eng::Canvas* texture;
    eng::Sprite* brush;
  };
  ErasingTree erasingTree() {
    auto* root = eng::Node::make();
    root->attach(eng::ColourPane::make({0, 0, 255, 255}), -10);
    auto* rt = eng::Canvas::make(1024, 768);
    rt->place(512, 384);
    root->attach(rt, 3);
    eng::PictureCatalogue::instance().declare("Brush.png", eng::Extent(10, 10));
    auto* brush = eng::Sprite::make("Brush.png");
    brush->setBlend({eng::BlendFactor::Zero, eng::BlendFactor::OneMinusSrcAlpha});
    root->attach(brush, -1);
    return {root, rt, brush};
  }

  fs::path assets_;
  testkit::LogLines logs_;
};

TEST_F(OffscreenTest, KnownTreeGivesExpectedPixelsEveryRun) {
  writeTwoTonePng("TwoTone.png", 40, 20, {255, 0, 0, 255}, {0, 255, 0, 255});
  eng::Node* root = buildTree();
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
  auto [root, rt, brush] = erasingTree();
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
  auto [root, rt, brush] = erasingTree();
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
  auto& pics = eng::PictureCatalogue::instance();
  pics.declare("Room.png", eng::Extent(1024, 768));
  pics.declare("Vase.png", eng::Extent(90, 70));
  pics.declare("Brush.png", eng::Extent(20, 20));
  auto build = [&](bool clipped) {
    auto* root = eng::Node::make();
    auto* room = eng::Sprite::make("Room.png");
    room->place(512, 384);
    root->attach(room, -1);
    struct Item {
      float x, y, rotation;
      int opacity;
    };
    // Under the dirt, across a hole's edge (on and off whole pixels), turned, half clear.
    for (Item it : {Item{150, 600, 0, 255}, Item{300, 400, 0, 255}, Item{352.5f, 331.25f, 0, 255},
                    Item{420, 420, 30, 255}, Item{260, 470, 0, 128}, Item{700, 150, 45, 128}}) {
      auto* vase = eng::Sprite::make("Vase.png");
      vase->place(it.x, it.y);
      vase->setAngle(it.rotation);
      vase->setAlpha(it.opacity);
      root->attach(vase);
    }
    auto* shade = eng::ColourPane::make({0, 80, 0, 255}, 200, 100);
    shade->place(600, 500);
    root->attach(shade);
    auto* holder = eng::Node::make();
    root->attach(holder, 3);
    auto* rt = eng::Canvas::make(1024, 768);
    rt->place(512, 384);
    holder->attach(rt);
    if (clipped) {
      holder->attach(eng::intoPool(new WholeWindowClip(true)), -1);
      holder->attach(eng::intoPool(new WholeWindowClip(false)), 1);
    }
    auto* brush = eng::Sprite::make("Brush.png");
    brush->setBlend({eng::BlendFactor::Zero, eng::BlendFactor::OneMinusSrcAlpha});
    brush->setScale(5);
    root->attach(brush, -1);
    rt->beginCleared(0.5f, 0.4f, 0.3f, 1.0f);
    for (float x = 300; x < 460; x += 7) {
      brush->place(x, 0.5f * x + 200);
      rt->drawNode(brush);
    }
    brush->setAlpha(100);
    brush->place(800, 200);
    rt->drawNode(brush);
    rt->end();
    brush->place(12000, 12000);
    auto* above = eng::Sprite::make("Vase.png");
    above->place(520, 560);
    root->attach(above, 10);
    return root;
  };
  eng::sdl::Offscreen cut, whole;
  cut.renderNode(build(false));
  whole.renderNode(build(true));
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
  auto& pics = eng::PictureCatalogue::instance();
  pics.declare("Room.png", eng::Extent(1024, 768));
  pics.declare("Shade.png", eng::Extent(1024, 768));
  pics.declare("Backdrop.png", eng::Extent(300, 200));
  pics.declare("Vase.png", eng::Extent(90, 70));
  struct Look {
    const char* picture;
    float x, y, scale;
    int opacity;
    eng::Rgb tint;
  };
  const Look looks[] = {
      {"Room.png", 512, 384, 1, 255, {255, 255, 255}},
      {"Vase.png", 200, 600, 1, 128, {255, 255, 255}},           // opaque, half clear
      {"Vase.png", 400, 600, 1, 255, {250, 100, 20}},            // opaque, tinted
      {"Vase.png", 600, 600, 1, 77, {90, 200, 255}},             // both
      {"SeeThrough.png", 200, 400, 1, 255, {255, 128, 0}},       // its own alpha, tinted
      {"SeeThrough.png", 600, 300, 1, 255, {255, 255, 255}},     // its own alpha only
      {"SeeThrough.png", 300, 150, 2.5f, 255, {255, 255, 255}},  // stretched inside the window
      {"Vase.png", 800, 150, 1.5f, 255, {255, 255, 255}},
      {"SeeThrough.png", 400, 400, 1, 140, {255, 255, 255}},
      {"Backdrop.png", 512, 384, 5, 255, {255, 255, 255}},  // far past the window
      {"Shade.png", 512, 384, 1, 150, {255, 255, 255}},
      {"Backdrop.png", 300, 200, 6, 100, {200, 255, 255}},
      {"SeeThrough.png", 700, 300, 30, 255, {255, 255, 255}},
      {"SeeThrough.png", 800, 500, 25, 180, {255, 200, 255}},
  };
  auto* root = eng::Node::make();
  int depth = 0;
  for (const Look& l : looks) {
    auto* s = eng::Sprite::make(l.picture);
    s->place(l.x, l.y);
    s->setScale(l.scale);
    s->setAlpha(l.opacity);
    s->setColour(l.tint);
    root->attach(s, depth++);
  }
  for (Rgba c : {Rgba{123, 23, 22, 2}, Rgba{0, 0, 0, 150}, Rgba{250, 240, 10, 254}}) {
    auto* pane = eng::ColourPane::make(c, 700, 500);
    pane->place(-100.5f + depth * 20, 60.25f);
    root->attach(pane, depth++);
  }
  eng::sdl::Offscreen engine;
  engine.renderNode(root);
  eng::sdl::DirectDraw sdl;
  sdl.record(root);
  sdl.replay();
  EXPECT_EQ(differingPixels(engine, sdl), 0);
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
    eng::Runtime::resetForTests();
    auto* d = eng::Runtime::instance();
    auto scene = [](Rgba col) {
      auto* s = eng::Scene::make();
      s->attach(eng::ColourPane::make(col));
      return s;
    };
    d->startWith(scene(red));
    d->step();
    d->switchTo(scene(green), c.t);
    d->step();
    ASSERT_TRUE(d->inTransition());
    for (int i = 0; i < c.frames; ++i) d->step();
    ASSERT_FLOAT_EQ(d->transitionProgress(), c.frames / 60.0f);
    eng::sdl::Offscreen o;
    o.renderFrame();
    for (const Probe& p : c.probes) {
      EXPECT_TRUE(pixelIs(o, p.x, p.y, p.want, 1)) << "transition " << static_cast<int>(c.t.kind);
    }
  }
}

}  // namespace

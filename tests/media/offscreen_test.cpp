// Off-screen frames through SDL's software renderer: what a small known tree puts at chosen
// pixels, the same on every run, real pictures beside placeholders, and the transitions.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "eng/engine.h"
#include "eng_sdl/media.h"
#include "media/log_lines.h"

namespace {

namespace fs = std::filesystem;
using eng::Color4B;

const Color4B kBackground{30, 40, 50, 255};

bool near(Color4B a, Color4B b, int tol = 0) {
  return std::abs(a.r - b.r) <= tol && std::abs(a.g - b.g) <= tol && std::abs(a.b - b.b) <= tol &&
         std::abs(a.a - b.a) <= tol;
}

testing::AssertionResult pixelIs(const eng::sdl::Offscreen& o, int x, int y, Color4B want,
                                 int tol = 0) {
  const Color4B got = o.pixel(x, y);
  if (near(got, want, tol)) return testing::AssertionSuccess();
  return testing::AssertionFailure()
         << "pixel (" << x << ", " << y << ") is (" << int(got.r) << ", " << int(got.g) << ", "
         << int(got.b) << ", " << int(got.a) << "), want (" << int(want.r) << ", " << int(want.g)
         << ", " << int(want.b) << ", " << int(want.a) << ")";
}

int differingPixels(const eng::sdl::Offscreen& a, const eng::sdl::Offscreen& b) {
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
  void draw(eng::Renderer& r, const eng::Affine&) override {
    if (open_) {
      r.pushClip(eng::Rect(0, 0, 1024, 768));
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
    eng::Director::resetForTests();
    assets_ = fs::temp_directory_path() /
              ("offscreen_test_" + std::to_string(::getpid()) + "_" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(assets_);
    auto& pics = eng::PictureCatalogue::instance();
    pics.reset();
    pics.setAssetsDir(assets_.string());
    eng::sdl::clearMediaCaches();
    eng::sdl::initMedia();
    eng::addObserver(&logs_);
  }
  void TearDown() override {
    eng::removeObserver(&logs_);
    eng::Director::resetForTests();
    eng::sdl::clearMediaCaches();
    fs::remove_all(assets_);
  }

  // Writes a picture: a left half in one colour and a right half in another.
  void writeTwoTonePng(const std::string& name, int w, int h, Color4B left, Color4B right) {
    eng::sdl::Offscreen o(w, h);
    auto* root = eng::Node::create();
    auto* l = eng::LayerColor::create(left, w / 2.0f, h);
    auto* r = eng::LayerColor::create(right, w / 2.0f, h);
    r->setPosition(w / 2.0f, 0);
    root->addChild(l);
    root->addChild(r);
    o.renderNode(root, {0, 0, 0, 0});
    ASSERT_TRUE(o.savePng((assets_ / name).string()));
  }

  // The known tree: a rotated placeholder, a half-transparent one, an anchored one, a rotated
  // parent with a child at its right end, a flipped real picture and a label.
  eng::Node* buildTree() {
    auto& pics = eng::PictureCatalogue::instance();
    pics.declare("Red_Box.png", eng::Size(100, 50));
    pics.declare("Half.png", eng::Size(60, 60));
    pics.declare("Corner.png", eng::Size(40, 40));
    pics.declare("Bar.png", eng::Size(100, 20));
    pics.declare("Tip.png", eng::Size(10, 10));
    auto* root = eng::Node::create();
    root->addChild(eng::LayerColor::create(kBackground), -10);

    auto* a = eng::Sprite::create("Red_Box.png");
    a->setPosition(200, 600);
    a->setRotation(90);
    root->addChild(a);

    auto* b = eng::Sprite::create("Half.png");
    b->setPosition(500, 600);
    b->setOpacity(128);
    root->addChild(b);

    auto* c = eng::Sprite::create("Corner.png");
    c->setAnchorPoint(eng::Vec2(0, 0));
    c->setPosition(800, 600);
    root->addChild(c);

    auto* bar = eng::Sprite::create("Bar.png");
    bar->setPosition(300, 300);
    bar->setRotation(90);
    root->addChild(bar);
    auto* tip = eng::Sprite::create("Tip.png");
    tip->setPosition(95, 10);  // right end, before the turn
    bar->addChild(tip);

    auto* flipped = eng::Sprite::create("TwoTone.png");
    flipped->setPosition(700, 300);
    flipped->setFlippedX(true);
    root->addChild(flipped);

    auto* label = eng::Label::createWithTTF("Hello", "Marker Felt.ttf", 40);
    label->setPosition(512, 200);
    root->addChild(label);
    return root;
  }

  // A blue layer, a window-sized texture over it and a 10 x 10 eraser brush (to be drawn into
  // the texture only).
  struct ErasingTree {
    eng::Node* root;
    eng::RenderTexture* texture;
    eng::Sprite* brush;
  };
  ErasingTree erasingTree() {
    auto* root = eng::Node::create();
    root->addChild(eng::LayerColor::create({0, 0, 255, 255}), -10);
    auto* rt = eng::RenderTexture::create(1024, 768);
    rt->setPosition(512, 384);
    root->addChild(rt, 3);
    eng::PictureCatalogue::instance().declare("Brush.png", eng::Size(10, 10));
    auto* brush = eng::Sprite::create("Brush.png");
    brush->setBlendFunc({eng::BlendFactor::ZERO, eng::BlendFactor::ONE_MINUS_SRC_ALPHA});
    root->addChild(brush, -1);
    return {root, rt, brush};
  }

  fs::path assets_;
  LogLines logs_;
};

TEST_F(OffscreenTest, KnownTreeGivesExpectedPixelsEveryRun) {
  writeTwoTonePng("TwoTone.png", 40, 20, {255, 0, 0, 255}, {0, 255, 0, 255});
  eng::Node* root = buildTree();
  eng::sdl::Offscreen first;
  first.renderNode(root);

  const Color4B box = eng::placeholderColor("Red_Box.png");
  const Color4B half = eng::placeholderColor("Half.png");
  const Color4B corner = eng::placeholderColor("Corner.png");
  const Color4B tip = eng::placeholderColor("Tip.png");
  // Rotated 90 degrees clockwise, the 100 x 50 box stands 50 wide and 100 tall; its local
  // corner (6, 6) lands at (181, 644).
  EXPECT_TRUE(pixelIs(first, 181, 644, box));
  EXPECT_TRUE(pixelIs(first, 228, 600, kBackground));
  EXPECT_TRUE(pixelIs(first, 200, 653, kBackground));
  // Opacity 128 over the background.
  const Color4B mixed{static_cast<std::uint8_t>((half.r * 128 + kBackground.r * 127) / 255),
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
  brush->setPosition(100, 100);
  rt->beginWithClear(1, 0, 0, 1);
  rt->visitNode(brush);
  rt->end();
  brush->setPosition(12000, 12000);  // parked off screen, as the game keeps it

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
  rt->beginWithClear(1, 0, 0, 1);
  rt->end();
  eng::sdl::Offscreen kept;
  kept.renderNode(root);
  struct Step {
    float x, y;
    int brushOpacity, textureOpacity;
  };
  for (Step st : {Step{100, 100, 255, 255}, Step{300.5f, 200.25f, 128, 255},
                  Step{700, 600, 60, 200}, Step{20, 748, 255, 255}}) {
    brush->setPosition(st.x, st.y);
    brush->setOpacity(st.brushOpacity);
    rt->begin();
    rt->visitNode(brush);
    rt->end();
    brush->setPosition(12000, 12000);
    rt->setOpacity(st.textureOpacity);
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
  pics.declare("Room.png", eng::Size(1024, 768));
  pics.declare("Vase.png", eng::Size(90, 70));
  pics.declare("Brush.png", eng::Size(20, 20));
  auto build = [&](bool clipped) {
    auto* root = eng::Node::create();
    auto* room = eng::Sprite::create("Room.png");
    room->setPosition(512, 384);
    root->addChild(room, -1);
    struct Item {
      float x, y, rotation;
      int opacity;
    };
    // Under the dirt, across a hole's edge (on and off whole pixels), turned, half clear.
    for (Item it : {Item{150, 600, 0, 255}, Item{300, 400, 0, 255}, Item{352.5f, 331.25f, 0, 255},
                    Item{420, 420, 30, 255}, Item{260, 470, 0, 128}, Item{700, 150, 45, 128}}) {
      auto* vase = eng::Sprite::create("Vase.png");
      vase->setPosition(it.x, it.y);
      vase->setRotation(it.rotation);
      vase->setOpacity(it.opacity);
      root->addChild(vase);
    }
    auto* shade = eng::LayerColor::create({0, 80, 0, 255}, 200, 100);
    shade->setPosition(600, 500);
    root->addChild(shade);
    auto* holder = eng::Node::create();
    root->addChild(holder, 3);
    auto* rt = eng::RenderTexture::create(1024, 768);
    rt->setPosition(512, 384);
    holder->addChild(rt);
    if (clipped) {
      holder->addChild(eng::autorelease(new WholeWindowClip(true)), -1);
      holder->addChild(eng::autorelease(new WholeWindowClip(false)), 1);
    }
    auto* brush = eng::Sprite::create("Brush.png");
    brush->setBlendFunc({eng::BlendFactor::ZERO, eng::BlendFactor::ONE_MINUS_SRC_ALPHA});
    brush->setScale(5);
    root->addChild(brush, -1);
    rt->beginWithClear(0.5f, 0.4f, 0.3f, 1.0f);
    for (float x = 300; x < 460; x += 7) {
      brush->setPosition(x, 0.5f * x + 200);
      rt->visitNode(brush);
    }
    brush->setOpacity(100);
    brush->setPosition(800, 200);
    rt->visitNode(brush);
    rt->end();
    brush->setPosition(12000, 12000);
    auto* above = eng::Sprite::create("Vase.png");
    above->setPosition(520, 560);
    root->addChild(above, 10);
    return root;
  };
  eng::sdl::Offscreen cut, whole;
  cut.renderNode(build(false));
  whole.renderNode(build(true));
  EXPECT_EQ(differingPixels(cut, whole), 0);
  const Color4B dirt{128, 102, 77, 255}, vase = eng::placeholderColor("Vase.png");
  EXPECT_TRUE(pixelIs(cut, 150, 600, dirt));
  EXPECT_TRUE(pixelIs(cut, 300, 380, vase));      // in the hole
  EXPECT_TRUE(pixelIs(cut, 480, 530, vase));      // above the dirt
  EXPECT_FALSE(pixelIs(cut, 800, 200, dirt, 2));  // half erased: the room shows
}

// The transitions from a red scene to a green one, part of the way through.
TEST_F(OffscreenTest, TransitionsShowBothScenesAsTheyProgress) {
  const Color4B red{255, 0, 0, 255}, green{0, 255, 0, 255};
  struct Probe {
    int x, y;
    Color4B want;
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
      {eng::Transition::radialCW(1.0f), 15, {{712, 584, green}, {712, 184, red}, {312, 584, red}}},
      {eng::Transition::radialCW(1.0f),
       45,
       {{712, 184, green}, {312, 184, green}, {312, 584, red}}},
      // A quarter of the height: the first column rises, the second sinks.
      {eng::Transition::splitCols(1.0f),
       15,
       {{100, 50, green}, {100, 400, red}, {500, 700, green}, {500, 400, red}}},
  };
  for (const Case& c : cases) {
    eng::Director::resetForTests();
    auto* d = eng::Director::getInstance();
    auto scene = [](Color4B col) {
      auto* s = eng::Scene::create();
      s->addChild(eng::LayerColor::create(col));
      return s;
    };
    d->runWithScene(scene(red));
    d->step();
    d->replaceScene(scene(green), c.t);
    d->step();
    ASSERT_TRUE(d->isInTransition());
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

// Render textures: what lands in the texels, the eraser blend, and which transform draws.
#include <gtest/gtest.h>

#include <cmath>

#include "eng/engine.h"

namespace {

using eng::Blend;
using eng::BlendFactor;
using eng::Rgba;

const Blend kEraser{BlendFactor::Zero, BlendFactor::OneMinusSrcAlpha};

class RenderTextureTest : public ::testing::Test {
 protected:
  void SetUp() override {
    eng::Runtime::resetForTests();
    eng::PictureCatalogue::instance().reset();
    eng::PictureCatalogue::instance().setAssetsDir("/nonexistent-assets");
    eng::PictureCatalogue::instance().declare("Brush.png", eng::Extent(8, 8));
    eng::PictureCatalogue::instance().declare("Bar.png", eng::Extent(20, 10));
    layer_ = eng::Pane::make();
    scene_ = eng::Scene::make();
    scene_->attach(layer_);
    rt_ = eng::Canvas::make(64, 64);
    rt_->place(32, 32);
    layer_->attach(rt_, 3);
  }
  void TearDown() override {
    eng::setPictureSource({});
    eng::Runtime::resetForTests();
  }

  eng::Sprite* sprite(const std::string& picture, float x, float y, eng::Node* parent = nullptr) {
    auto* s = eng::Sprite::make(picture);
    s->place(x, y);
    (parent ? parent : static_cast<eng::Node*>(layer_))->attach(s);
    return s;
  }
  void fillRed() {
    rt_->beginCleared(1, 0, 0, 1);
    rt_->end();
  }

  eng::Scene* scene_ = nullptr;
  eng::Pane* layer_ = nullptr;
  eng::Canvas* rt_ = nullptr;
};

// round(v * (255 - a) / 255), the 8-bit step of one eraser stamp.
int eraseStep(int v, int a) {
  return static_cast<int>(std::lround(v * (255 - a) / 255.0));
}

TEST_F(RenderTextureTest, StartsEmptyAndClearsPremultiplied) {
  EXPECT_EQ(rt_->pixel(10, 10), (Rgba{0, 0, 0, 0}));
  EXPECT_EQ(rt_->extent(), eng::Extent(64, 64));
  rt_->clear(1.0f, 0.5f, 0.0f, 0.5f);
  EXPECT_EQ(rt_->pixel(0, 0), (Rgba{128, 64, 0, 128}));
  EXPECT_EQ(rt_->pixel(64, 0), (Rgba{}));  // outside
  EXPECT_EQ(rt_->pixel(-1, 3), (Rgba{}));

  auto* tiny = eng::Canvas::make(0, 5);  // raised to 1, never empty
  ASSERT_NE(tiny, nullptr);
  EXPECT_EQ(tiny->pixelWidth(), 1);
  EXPECT_EQ(tiny->pixelHeight(), 5);
}

TEST_F(RenderTextureTest, EraserClearsStampedTexelsOnlyAndAlphaToo) {
  fillRed();
  auto* brush = sprite("Brush.png", 20, 20);
  brush->setBlend(kEraser);
  rt_->begin();
  rt_->drawNode(brush);
  rt_->end();
  // The 8 x 8 brush centred on (20, 20) covers texels 16..23 in x and y.
  for (auto [x, y] : {std::pair{16, 16}, {23, 23}, {20, 20}, {16, 23}}) {
    EXPECT_EQ(rt_->pixel(x, y), (Rgba{0, 0, 0, 0})) << x << "," << y;
  }
  for (auto [x, y] : {std::pair{15, 20}, {24, 20}, {20, 15}, {20, 24}, {50, 50}}) {
    EXPECT_EQ(rt_->pixel(x, y), (Rgba{255, 0, 0, 255})) << x << "," << y;
  }
}

TEST_F(RenderTextureTest, PartialStampsCompoundWithRoundingEachTime) {
  // A brush picture whose alpha is 200 everywhere.
  eng::setPictureSource([](const std::string&, eng::Extent) {
    auto img = std::make_shared<eng::PixelImage>();
    img->width = img->height = 1;
    img->rgba = {200, 200, 200, 200};
    return eng::PixelImagePtr(img);
  });
  struct Case {
    int opacity;
    int stamps;
  };
  for (Case c : {Case{255, 1}, Case{255, 3}, Case{128, 1}, Case{128, 4}, Case{30, 7}}) {
    fillRed();
    auto* brush = sprite("Brush.png", 20, 20);
    brush->setBlend(kEraser);
    brush->setScale(5);
    brush->setAlpha(c.opacity);
    rt_->begin();
    for (int i = 0; i < c.stamps; ++i) rt_->drawNode(brush);
    rt_->end();
    const int a = static_cast<int>(std::lround(200 * c.opacity / 255.0));
    int expect = 255;
    for (int i = 0; i < c.stamps; ++i) expect = eraseStep(expect, a);
    const Rgba got = rt_->pixel(20, 20);
    EXPECT_EQ(got.r, expect) << "opacity " << c.opacity << " stamps " << c.stamps;
    EXPECT_EQ(got.a, expect) << "opacity " << c.opacity << " stamps " << c.stamps;
    EXPECT_EQ(got.g, 0);
    // Scale 5 makes the footprint 40 x 40: texel 39 is inside, 41 beyond it.
    EXPECT_EQ(rt_->pixel(39, 20).a, expect);
    EXPECT_EQ(rt_->pixel(41, 20).a, 255);
    brush->detach();
  }
}

TEST_F(RenderTextureTest, NormalBlendIsPremultipliedOver) {
  eng::setPictureSource([](const std::string&, eng::Extent) {
    auto img = std::make_shared<eng::PixelImage>();
    img->width = img->height = 1;
    img->rgba = {0, 0, 255, 255};  // opaque blue
    return eng::PixelImagePtr(img);
  });
  auto* s = sprite("Brush.png", 10, 10);
  s->setAlpha(128);
  rt_->begin();
  rt_->drawNode(s);
  rt_->end();
  EXPECT_EQ(rt_->pixel(10, 10), (Rgba{0, 0, 128, 128}));
  fillRed();
  rt_->begin();
  rt_->drawNode(s);
  rt_->end();
  EXPECT_EQ(rt_->pixel(10, 10), (Rgba{127, 0, 128, 255}));
}

// Each node draws with its transform relative to the texture's parent: the layer's own squeeze
// does not apply, the transforms of the node's ancestors below the layer do.
TEST_F(RenderTextureTest, DrawsInTheTextureParentsSpace) {
  layer_->setPivot(eng::Point(0.5f, 1.0f));
  layer_->setScale(1.0f, 0.5f);
  auto* box = eng::Node::make();
  box->place(30, 10);
  layer_->attach(box);
  eng::PictureCatalogue::instance().declare("Plank.png", eng::Extent(20, 10));
  auto* plank = sprite("Plank.png", 10, 30, box);  // layer space (40, 40)
  plank->setAngle(90);                             // now 10 wide, 20 tall
  rt_->begin();
  rt_->drawNode(plank);
  rt_->end();
  auto on = [&](int x, int y) { return rt_->pixel(x, y).a == 255; };
  EXPECT_TRUE(on(35, 30));
  EXPECT_TRUE(on(44, 49));
  EXPECT_FALSE(on(34, 40));
  EXPECT_FALSE(on(45, 40));
  EXPECT_FALSE(on(40, 29));
  EXPECT_FALSE(on(40, 50));
  // Drawing moved nothing.
  EXPECT_EQ(plank->parent(), box);
  EXPECT_EQ(plank->position(), eng::Point(10, 30));
}

TEST_F(RenderTextureTest, HiddenNodesDrawNothingAndBeginKeepsContent) {
  fillRed();
  auto* s = sprite("Brush.png", 20, 20);
  s->setBlend(kEraser);
  s->setShown(false);
  rt_->begin();
  rt_->drawNode(s);
  rt_->end();
  EXPECT_EQ(rt_->pixel(20, 20), (Rgba{255, 0, 0, 255}));

  // A visible parent with the hidden child and a shown one: only the shown one erases.
  auto* holder = eng::Node::make();
  layer_->attach(holder);
  auto* hidden = sprite("Brush.png", 40, 40, holder);
  hidden->setBlend(kEraser);
  hidden->setShown(false);
  auto* shown = sprite("Brush.png", 50, 10, holder);
  shown->setBlend(kEraser);
  const std::uint64_t before = rt_->revision();
  rt_->begin();
  rt_->drawNode(holder);
  rt_->end();
  EXPECT_NE(rt_->revision(), before);
  EXPECT_EQ(rt_->pixel(40, 40).a, 255);
  EXPECT_EQ(rt_->pixel(50, 10).a, 0);
}

// A soft round brush, 16 x 16: alpha falls from the middle to 0 at the rim, colour runs across.
eng::PixelImagePtr softBrush() {
  auto img = std::make_shared<eng::PixelImage>();
  img->width = img->height = 16;
  for (int y = 0; y < 16; ++y) {
    for (int x = 0; x < 16; ++x) {
      const int dx = 2 * x - 15, dy = 2 * y - 15;
      const int a = std::max(0, 255 - (dx * dx + dy * dy) * 255 / 256);
      img->rgba.insert(
          img->rgba.end(),
          {static_cast<std::uint8_t>(x * 17 * a / 255), static_cast<std::uint8_t>(y * 17 * a / 255),
           static_cast<std::uint8_t>(a / 2), static_cast<std::uint8_t>(a)});
    }
  }
  return img;
}

// Every texel's bytes, folded into one number (FNV-1a).
std::uint64_t checksum(const std::vector<std::uint8_t>& bytes) {
  std::uint64_t h = 1469598103934665603ull;
  for (std::uint8_t b : bytes) h = (h ^ b) * 1099511628211ull;
  return h;
}

// Stamps of a soft brush at whole and fractional places, scaled, turned, tinted and flipped,
// with the eraser's, the normal and another blend: the texels are pinned to the last bit, so
// any change to sampling or rounding shows here.
TEST_F(RenderTextureTest, StampsKeepTheirExactTexels) {
  const eng::PixelImagePtr brush = softBrush();
  eng::setPictureSource([brush](const std::string&, eng::Extent) { return brush; });
  auto* rt = eng::Canvas::make(128, 96);
  rt->place(64, 48);
  layer_->attach(rt, 3);
  rt->beginCleared(0.8f, 0.6f, 0.4f, 1.0f);
  auto* s = sprite("Brush.png", 0, 0);
  struct Stamp {
    float x, y, scale, rotation;
    int opacity;
    Blend blend;
    eng::Rgb tint;
    bool flip;
  };
  const eng::Rgb white = eng::Rgb::kWhite;
  const Stamp stamps[] = {
      {40.3f, 50.6f, 5, 0, 200, kEraser, white, false},
      {43.3f, 50.6f, 5, 0, 200, kEraser, white, false},  // the same sub-pixel phase again
      {60, 47, 5, 0, 90, kEraser, white, false},
      {90.25f, 30.5f, 3.7f, 0, 150, Blend{}, {200, 120, 255}, true},
      {100, 70, 2, 30, 255, kEraser, white, false},
      {20, 20, 1.5f, 0, 255, {BlendFactor::SrcAlpha, BlendFactor::One}, white, false},
  };
  for (const Stamp& st : stamps) {
    s->place(st.x, st.y);
    s->setScale(st.scale);
    s->setAngle(st.rotation);
    s->setAlpha(st.opacity);
    s->setBlend(st.blend);
    s->setColour(st.tint);
    s->setMirrored(st.flip);
    rt->drawNode(s);
  }
  rt->end();
  EXPECT_EQ(rt->pixel(0, 0), (Rgba{204, 153, 102, 255}));   // untouched
  EXPECT_EQ(rt->pixel(41, 50), (Rgba{10, 7, 5, 12}));       // two stamps at 200
  EXPECT_EQ(rt->pixel(22, 50), (Rgba{185, 139, 92, 231}));  // near the soft rim
  EXPECT_EQ(rt->pixel(60, 47), (Rgba{100, 75, 50, 126}));
  EXPECT_EQ(rt->pixel(90, 30), (Rgba{140, 102, 117, 255}));  // tinted, over what was left
  EXPECT_EQ(rt->pixel(100, 70), (Rgba{1, 1, 0, 1}));
  EXPECT_EQ(rt->pixel(20, 20), (Rgba{255, 255, 229, 255}));  // added, clamped at 255
  EXPECT_EQ(checksum(rt->rgba()), 7920309539856994791u);
}

// A texture drawn into another at part opacity shows what it holds at that moment, also when it
// is drawn again after its content changed.
TEST_F(RenderTextureTest, TextureDrawnIntoAnotherShowsItsCurrentContent) {
  auto* src = eng::Canvas::make(8, 8);
  src->place(20, 20);
  src->setAlpha(128);
  layer_->attach(src, 3);
  for (Rgba want : {Rgba{128, 0, 0, 128}, Rgba{0, 0, 128, 128}}) {
    src->clear(want.r ? 1.0f : 0.0f, 0, want.b ? 1.0f : 0.0f, 1);
    rt_->beginCleared(0, 0, 0, 0);
    rt_->drawNode(src);
    rt_->end();
    EXPECT_EQ(rt_->pixel(20, 20), want);
  }
}

// What a back-end re-uploads: the area drawn since a revision, the whole texture after a clear,
// and "unknown" for revisions the texture no longer remembers.
TEST_F(RenderTextureTest, ChangedAreaCoversWhatWasDrawnSince) {
  const std::uint64_t start = rt_->revision();
  ASSERT_TRUE(rt_->changedSince(start));
  EXPECT_TRUE(rt_->changedSince(start)->empty());
  EXPECT_FALSE(rt_->changedSince(0));  // older than the texture

  auto stamp = [&](float x, float y) {
    auto* s = sprite("Brush.png", x, y);
    rt_->begin();
    rt_->drawNode(s);
    rt_->end();
    s->detach();
    return rt_->revision();
  };
  auto covers = [](const eng::TexelRect& r, eng::TexelRect texels) {
    return r.x0 <= texels.x0 && r.y0 <= texels.y0 && r.x1 >= texels.x1 && r.y1 >= texels.y1 &&
           r.x1 - r.x0 <= texels.x1 - texels.x0 + 4 && r.y1 - r.y0 <= texels.y1 - texels.y0 + 4;
  };
  const std::uint64_t first = stamp(20, 30);   // texels 16..23 x 26..33
  const std::uint64_t second = stamp(50, 10);  // texels 46..53 x 6..13
  ASSERT_TRUE(rt_->changedSince(first));
  EXPECT_TRUE(covers(*rt_->changedSince(first), {46, 6, 54, 14}));
  ASSERT_TRUE(rt_->changedSince(start));
  EXPECT_TRUE(covers(*rt_->changedSince(start), {16, 6, 54, 34}));
  EXPECT_TRUE(rt_->changedSince(second)->empty());

  rt_->clear(0, 0, 0, 0);
  EXPECT_TRUE(covers(*rt_->changedSince(second), {0, 0, 64, 64}));

  // A long run of stamps: the latest are known, the oldest folded together, so that a revision
  // from before the clear still sees the whole texture changed.
  std::uint64_t last = second;
  for (int i = 0; i < 40; ++i) last = stamp(10, 10);
  ASSERT_TRUE(rt_->changedSince(first));
  EXPECT_TRUE(covers(*rt_->changedSince(first), {0, 0, 64, 64}));
  ASSERT_TRUE(rt_->changedSince(last));
  EXPECT_TRUE(rt_->changedSince(last)->empty());
}

// A fast stroke makes far more stamps in a frame than the texture keeps areas for: what it
// changed is still the stroke's strip, so that a back-end uploads that and not the whole texture,
// also after a clear the back-end has uploaded (the clear is not folded into later stamps).
TEST_F(RenderTextureTest, AFastStrokeChangesOnlyItsStrip) {
  for (const bool clearedFirst : {false, true}) {
    SCOPED_TRACE(clearedFirst ? "after an uploaded clear" : "alone");
    const std::uint64_t before = rt_->revision();
    if (clearedFirst) rt_->clear(0, 0, 0, 0);
    const std::uint64_t uploaded = rt_->revision();
    for (int i = 0; i < 48; ++i) {
      auto* s = sprite("Brush.png", 8.0f + static_cast<float>(i), 10);
      rt_->begin();
      rt_->drawNode(s);
      rt_->end();
      s->detach();
    }
    const std::optional<eng::TexelRect> changed = rt_->changedSince(uploaded);
    ASSERT_TRUE(changed);
    EXPECT_LE(changed->x0, 4);
    EXPECT_GE(changed->x1, 59);
    EXPECT_LE(changed->y0, 6);
    EXPECT_GE(changed->y1, 14);
    EXPECT_LE(changed->y1 - changed->y0, 12);  // a strip, not the texture's 64 rows
    const std::optional<eng::TexelRect> all = rt_->changedSince(before);
    ASSERT_TRUE(all);
    if (clearedFirst) {
      EXPECT_EQ(all->y1 - all->y0, 64);  // the clear is still known
    }
  }
}

// A texture that does not stand at its parent's centre takes what is drawn where that shows on
// screen: texel space is its own content space, still reached through the texture's parent
// (whose own scale stays out of it).
TEST_F(RenderTextureTest, ATexturePlacedAnywhereTakesNodesWhereTheyAreSeen) {
  auto* holder = eng::Node::make();
  holder->setScale(3.0f);  // the parent's own squeeze: left out
  layer_->attach(holder);
  auto* small = eng::Canvas::make(32, 32);
  small->place(100, 60);  // content x 84..116, y 44..76 in the holder
  holder->attach(small);
  auto* brush = sprite("Brush.png", 90, 50, holder);  // 8 x 8 about (90, 50)
  auto alphaAt = [&](int x, int y) { return small->pixel(x, y).a; };
  small->begin();
  small->drawNode(brush);
  small->end();
  EXPECT_EQ(alphaAt(2, 2), 255);  // texels 2..9
  EXPECT_EQ(alphaAt(9, 9), 255);
  EXPECT_EQ(alphaAt(10, 5), 0);
  EXPECT_EQ(alphaAt(1, 5), 0);

  // Scaled by two about its centre, each texel shows as 2 x 2: the brush covers 4 x 4 texels.
  small->clear(0, 0, 0, 0);
  small->setScale(2.0f);  // content x 68..132, y 28..92
  brush->place(100, 60);
  small->begin();
  small->drawNode(brush);
  small->end();
  EXPECT_EQ(alphaAt(14, 14), 255);
  EXPECT_EQ(alphaAt(17, 17), 255);
  EXPECT_EQ(alphaAt(13, 15), 0);
  EXPECT_EQ(alphaAt(18, 15), 0);

  // Squeezed to nothing, nothing of it shows anywhere: it takes nothing.
  small->clear(0, 0, 0, 0);
  small->setScale(0.0f);
  const std::uint64_t before = small->revision();
  small->begin();
  small->drawNode(brush);
  small->end();
  EXPECT_EQ(small->revision(), before);
}

// One finger move of d: ceil(d) stamps at one point, none for no movement, at most 64 however
// far the finger jumped; the brush goes back to its parking place.
TEST_F(RenderTextureTest, EraserStampsOfAMoveAreCeilOfItsDistanceAtOnePointCapped) {
  const std::pair<float, int> counts[] = {
      {0.0f, 0},   {0.4f, 1},     {1.0f, 1},  {3.0f, 3},          {3.01f, 4},
      {63.5f, 64}, {1280.0f, 64}, {-2.0f, 0}, {std::nanf(""), 0}, {INFINITY, 64},
  };
  for (const auto& [d, n] : counts) EXPECT_EQ(eng::Canvas::stampsFor(d), n) << "d = " << d;

  auto* brush = sprite("Brush.png", 12000, 12000);
  brush->setBlend(kEraser);
  brush->setAlpha(40);  // partial, so that stamps compound
  const int a = 40;
  const std::pair<float, int> moves[] = {{2.5f, 3}, {0.0f, 0}, {200.0f, 64}};
  for (const auto& [d, n] : moves) {
    fillRed();
    const std::uint64_t before = rt_->revision();
    EXPECT_EQ(rt_->stampAt(brush, eng::Point(30, 30), d), n);
    EXPECT_FALSE(rt_->isDrawing());
    EXPECT_EQ(brush->position(), eng::Point(12000, 12000));
    int expect = 255;
    for (int i = 0; i < n; ++i) expect = eraseStep(expect, a);
    EXPECT_EQ(rt_->pixel(30, 30).a, expect) << "d = " << d;
    EXPECT_EQ(rt_->pixel(40, 40).a, 255);
    EXPECT_EQ(rt_->revision() != before, n > 0);
  }
  // Inside a session the caller opened, the session stays open.
  rt_->begin();
  rt_->stampAt(brush, eng::Point(30, 30), 1.0f);
  EXPECT_TRUE(rt_->isDrawing());
  rt_->end();
}

TEST_F(RenderTextureTest, LoadingBarFillsFromTheLeft) {
  auto* bar = eng::ProgressBar::make("Bar.png", 50);
  bar->setPivot(eng::Point(0.5f, 0.5f));
  bar->place(20, 20);  // 20 x 10, centred: x 10..29
  layer_->attach(bar);
  rt_->begin();
  rt_->drawNode(bar);
  rt_->end();
  EXPECT_EQ(rt_->pixel(10, 20).a, 255);
  EXPECT_EQ(rt_->pixel(19, 20).a, 255);
  EXPECT_EQ(rt_->pixel(20, 20).a, 0);
}

}  // namespace

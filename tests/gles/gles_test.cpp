// The GL ES renderer over several frames, as a device runs it: textures brought up to date as
// they change, more pictures than its atlas holds, a surface whose pixels are not the design
// size, and a context lost and made again. Its frames are held against SDL's drawing of the same
// trees with the tolerance of testkit::FrameComparison.
#include "eng_gles/gles.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "eng/engine.h"
#include "eng_media/pictures.h"
#include "eng_sdl/media.h"
#include "media_scenes.h"
#include "support/FrameComparison.h"

namespace {

using GlesDrawing = media_scenes::AssetsFolder;

// SDL's frame of `root` against the GL ES renderer's, which may be drawn at another size: its
// pixel (x, y) shows the design point (x, y) * 1024 / width.
::testing::AssertionResult alike(eng::gles::Offscreen& gl, int width, int height, eng::Node* root) {
  eng::sdl::Offscreen sdl;
  sdl.renderNode(root);
  gl.renderNode(root);
  if (!gl.failure().empty()) return ::testing::AssertionFailure() << gl.failure();
  const testkit::FrameComparison c = testkit::compareFrames(
      width, height, [&](int x, int y) { return gl.pixel(x, y); },
      [&](int x, int y) { return sdl.pixel(x * 1024 / width, y * 768 / height); });
  if (c.agrees()) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << c.figures();
}

TEST_F(GlesDrawing, AStampedTextureShowsWhatChangedInTheNextFrame) {
  auto [root, rt, brush] = media_scenes::erasingTree();
  brush->setScale(5);
  rt->beginCleared(1, 0, 0, 1);
  rt->end();
  eng::gles::Offscreen gl;
  ASSERT_TRUE(alike(gl, 1024, 768, root));
  struct Step {
    float x, y;
    int brushOpacity, textureOpacity;
  };
  // Each frame uploads only the rows the stamp reached; the texture is made once.
  for (Step st : {Step{100, 100, 255, 255}, Step{300.5f, 200.25f, 128, 255},
                  Step{700, 600, 60, 200}, Step{20, 748, 255, 255}}) {
    brush->setAlpha(st.brushOpacity);
    rt->stampAt(brush, {st.x, st.y}, 1.0f);
    rt->setAlpha(st.textureOpacity);
    brush->place(12000, 12000);
    EXPECT_TRUE(alike(gl, 1024, 768, root)) << "after the stamp at " << st.x << ", " << st.y;
  }
  EXPECT_EQ(gl.pixel(100, 100), (eng::Rgba{0, 0, 255, 255}));  // erased: the pane shows
  rt->clear(0, 0, 0, 0);
  EXPECT_TRUE(alike(gl, 1024, 768, root));
  EXPECT_EQ(gl.pixel(512, 384), (eng::Rgba{0, 0, 255, 255}));
}

// Big pictures, 36 of them in all, four to a frame and then twenty in one: the atlas's pages
// fill, the page used longest ago makes room, and what no page can take gets a texture of its own.
TEST_F(GlesDrawing, PicturesBeyondWhatTheAtlasHoldsStillShow) {
  auto sheet = [](int first, int count) {
    auto* root = eng::Node::make();
    for (int i = 0; i < count; ++i) {
      const std::string name = "Big_" + std::to_string(first + i) + ".png";
      eng::PictureCatalogue::instance().declare(name, eng::Extent(1000, 900));
      auto* s = eng::Sprite::make(name);
      s->setScale(0.2f);
      s->place(60.0f + (i % 5) * 200.0f, 700.0f - (i / 5) * 190.0f);
      root->attach(s);
    }
    return root;
  };
  eng::gles::Offscreen gl;
  for (int frame = 0; frame < 4; ++frame) {
    EXPECT_TRUE(alike(gl, 1024, 768, sheet(frame * 4, 4))) << "frame " << frame;
  }
  EXPECT_TRUE(alike(gl, 1024, 768, sheet(16, 20))) << "twenty at once";
  EXPECT_TRUE(alike(gl, 1024, 768, sheet(0, 4))) << "the first ones again";
}

// A screen that is gone takes its pictures with it: a second after the next one came, the
// store holds only what the new one draws, and the first one, back again, draws as before.
TEST_F(GlesDrawing, PicturesOfAScreenThatIsGoneLeaveTheStore) {
  auto screen = [](const char* picture) {
    eng::PictureCatalogue::instance().declare(picture, eng::Extent(1024, 768));
    auto* root = eng::Node::make();
    auto* s = eng::Sprite::make(picture);
    s->place(512, 384);
    root->attach(s);
    return root;
  };
  eng::media::PictureStore& store = eng::media::PictureStore::instance();
  eng::gles::Offscreen gl;
  eng::Node* a = screen("Room_A.png");
  eng::Node* b = screen("Room_B.png");
  gl.renderNode(a);
  for (int frame = 0; frame < 30; ++frame) gl.renderNode(b);
  EXPECT_EQ(store.held(), 2u);  // the new screen has not settled yet
  for (int frame = 0; frame < 31; ++frame) gl.renderNode(b);
  EXPECT_EQ(store.held(), 1u);
  EXPECT_TRUE(alike(gl, 1024, 768, a));
}

TEST_F(GlesDrawing, ASurfaceOfOtherPixelsShowsTheDesignStretched) {
  media_scenes::writeTwoTonePng(assets_ / "TwoTone.png", 40, 20, {255, 0, 0, 255},
                                {0, 255, 0, 255});
  struct Surface {
    int width, height;
  };
  for (Surface s : {Surface{2048, 1536}, Surface{1536, 768}}) {
    eng::gles::Offscreen gl(s.width, s.height);
    EXPECT_TRUE(alike(gl, s.width, s.height, media_scenes::knownTree())) << s.width;
    EXPECT_TRUE(alike(gl, s.width, s.height, media_scenes::dirtyRoom(true))) << s.width;
  }
}

// A device may lose the context with everything in it: the renderer made in it is forgotten,
// not deleted, and one made in the new context draws as before.
TEST_F(GlesDrawing, ARendererMadeAfterALostContextDrawsAsBefore) {
  eng::Node* root = media_scenes::knownTree();
  media_scenes::writeTwoTonePng(assets_ / "TwoTone.png", 40, 20, {255, 0, 0, 255},
                                {0, 255, 0, 255});
  {
    eng::gles::PbufferContext lost(1024, 768);
    ASSERT_EQ(lost.failure(), "");
    eng::gles::GlesRenderer first(1024, 768);
    first.renderTree(root, {0, 0, 0, 255});
    lost.release();
    first.abandonContext();
  }
  eng::gles::Offscreen again;
  EXPECT_TRUE(alike(again, 1024, 768, root));
}

}  // namespace

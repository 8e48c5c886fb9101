// The scenes the drawing tests draw: a small known tree, an erasing screen, screens of tinted,
// half-clear and stretched pictures, and the transitions. Each back-end's tests and the test that
// holds the back-ends against each other draw the same ones.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "eng/engine.h"
#include "eng_media/pictures.h"

namespace media_scenes {

inline constexpr eng::Rgba kBackground{30, 40, 50, 255};

// A test with an assets folder of its own (gone at its end), the picture catalogue pointed at it,
// the media caches fresh and the runtime reset before and after.
class AssetsFolder : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  std::filesystem::path assets_;
};

// A picture whose left half is one colour and right half another.
eng::media::Bitmap twoTone(int w, int h, eng::Rgba left, eng::Rgba right);
// The same written as a PNG.
void writeTwoTonePng(const std::filesystem::path& path, int w, int h, eng::Rgba left,
                     eng::Rgba right);

// A rotated placeholder, a half-transparent one, an anchored one, a rotated parent with a child
// at its right end, a flipped real picture ("TwoTone.png", 40 x 20, red then green, which the
// caller writes into the assets folder) and a label.
eng::Node* knownTree();

// A blue pane, a window-sized texture over it and a 10 x 10 eraser brush (to be drawn into the
// texture only).
struct ErasingTree {
  eng::Node* root = nullptr;
  eng::Canvas* texture = nullptr;
  eng::Sprite* brush = nullptr;
};
ErasingTree erasingTree();

// A room under a texture of opaque dirt with holes, pictures under, across and above it; with
// `clipped` the texture is drawn inside a clip over the whole window.
eng::Node* dirtyRoom(bool clipped);

// Pictures copied with a tint, an opacity or both, some of their own alpha ("SeeThrough.png", 64 x
// 32, which the caller writes), stretched far past the window, and half-clear fills.
eng::Node* blendedPictures();

// Where it is drawn, opens a clip over the whole window (which cuts nothing away) or closes it.
class WholeWindowClip : public eng::Node {
 public:
  explicit WholeWindowClip(bool open) : open_(open) {}
  void paint(eng::Renderer& r, const eng::Affine&) override;

 private:
  bool open_ = true;
};

// A red scene on its way out and a green one coming in, `frames` into the 1 s transition.
void transitionUnderWay(eng::Transition t, int frames);

}  // namespace media_scenes

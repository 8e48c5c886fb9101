// An off-screen RGBA buffer (premultiplied alpha) that nodes can be drawn into.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "eng/sprite.h"

namespace eng {

// A picture's pixels for software drawing: premultiplied RGBA, top row first.
struct PixelImage {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgba;
};
using PixelImagePtr = std::shared_ptr<const PixelImage>;

// Where software drawing gets a picture's pixels. Without a source (the headless build) every
// picture is a flat rectangle in its placeholder colour; a media back-end installs its loader so
// that render textures hold the same pixels as the screen.
using PictureSource = std::function<PixelImagePtr(const std::string& picture, Extent contentSize)>;
void setPictureSource(PictureSource source);
PixelImagePtr picturePixels(const std::string& picture, Extent contentSize);

// The stable colour of a missing picture's placeholder, derived from its name (opaque).
Rgba placeholderColor(const std::string& picture);

// Texels [x0, x1) x [y0, y1), rows counted from the bottom as in Canvas::rgba().
struct TexelRect {
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  bool empty() const { return x0 >= x1 || y0 >= y1; }
};

// Content size W x H, centre anchor; placed at (W/2, H/2) texel space equals its parent's space.
// Placed elsewhere, drawing still lands where the drawn node is seen: texel space is the
// texture's own content space.
class Canvas : public Node {
 public:
  // Sizes below 1 are raised to 1 and very large ones capped (with a log line).
  static Canvas* make(int width, int height);
  const char* kind() const override { return "Canvas"; }
  bool setUp(int width, int height);

  // Colour components in [0, 1], straight alpha; stored premultiplied.
  void beginCleared(float r, float g, float b, float a);
  void begin();
  // Draws the node and its visible subtree with its transform relative to this texture's
  // parent (carried into the texture's own space), its opacity and its blend factors. Nothing is
  // moved or re-parented. A texture squeezed to scale 0 takes nothing.
  void drawNode(Node* node);

  // The checkpoint eraser's stamps for one finger move of `distance` units: ceil(distance) of
  // them, none without movement, and at most kMaxStamps (a jump across the window would
  // otherwise give over a thousand, all on one point where the texels are long since clear).
  static constexpr int kMaxStamps = 64;
  static int stampsFor(float distance);
  // Puts the brush at `at` (its parent's space), draws it stampsFor(distance) times and parks it
  // again where it was, within one drawing session (its own, unless one is open). Returns the
  // number of stamps.
  int stampAt(Node* brush, Point at, float distance);
  // Content is final on return.
  void end();
  void clear(float r, float g, float b, float a);
  bool isDrawing() const { return drawing_; }

  int pixelWidth() const { return w_; }
  int pixelHeight() const { return h_; }
  // Texel (x, y), y up from the bottom row; (0, 0, 0, 0) outside the texture.
  Rgba pixel(int x, int y) const;
  // Rows bottom-up, 4 bytes a texel.
  const std::vector<std::uint8_t>& rgba() const { return pixels_; }
  // Changes whenever the content does (back-ends re-upload on change).
  std::uint64_t revision() const { return revision_; }
  // Where the content may differ from what it was at `revision` (an earlier revision of this
  // texture): empty when nothing changed; nullopt when that is not known, so that the whole
  // texture counts as changed. Lets a back-end re-upload only what a stamp touched.
  std::optional<TexelRect> changedSince(std::uint64_t revision) const;
  void paint(Renderer& r, const Affine& nodeToWorld) override;

 private:
  void fill(float r, float g, float b, float a);
  void drawRepeatedly(Node* node, int times);
  // Gives the content a new revision, changed within `area`.
  void changed(const TexelRect& area);
  int w_ = 0;
  int h_ = 0;
  bool drawing_ = false;
  std::vector<std::uint8_t> pixels_;
  std::uint64_t revision_ = 0;
  // The latest revisions with the area each changed (the oldest folded into the next once there
  // are many); changes up to `knownFrom_` are forgotten.
  struct Change {
    std::uint64_t revision = 0;
    TexelRect area;
  };
  std::vector<Change> changes_;
  std::uint64_t knownFrom_ = 0;
};

}  // namespace eng

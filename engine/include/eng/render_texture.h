// An off-screen RGBA buffer (premultiplied alpha) that nodes can be drawn into.
#pragma once

#include <cstdint>
#include <vector>

#include "eng/sprite.h"

namespace eng {

// Content size W x H, centre anchor; placed at (W/2, H/2) texel space equals its parent's space.
class RenderTexture : public Node {
 public:
  static RenderTexture* create(int width, int height);
  const char* kind() const override { return "RenderTexture"; }
  bool init(int width, int height);

  void beginWithClear(float r, float g, float b, float a);
  void begin();
  // Draws the node and its visible subtree with its transform relative to this texture's
  // parent, its opacity and its blend factors. Nothing is moved or re-parented.
  void visitNode(Node* node);
  // Content is final on return.
  void end();
  void clear(float r, float g, float b, float a);

  int pixelWidth() const { return w_; }
  int pixelHeight() const { return h_; }
  // Texel (x, y), y up from the bottom row.
  Color4B pixel(int x, int y) const;
  const std::vector<std::uint8_t>& rgba() const { return pixels_; }
  std::uint64_t revision() const { return revision_; }
  void draw(Renderer& r, const Affine& nodeToWorld) override;

 private:
  int w_ = 0;
  int h_ = 0;
  bool drawing_ = false;
  std::vector<std::uint8_t> pixels_;
  std::uint64_t revision_ = 0;
};

}  // namespace eng

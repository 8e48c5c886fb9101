// What a drawing back-end implements. The core walks the tree and hands over each drawable
// with its node-to-world transform; opacity is the node's own (it does not cascade).
#pragma once

#include <string>

#include "eng/geometry.h"

namespace eng {

class Sprite;
class ColourPane;
class Caption;
class ProgressBar;
class Emitter;
class Canvas;
class TapItem;
class PushButton;
class ScrollPane;

class Renderer {
 public:
  virtual ~Renderer() = default;
  // Draws a picture (or its placeholder) of the given content size in local space
  // [0,w] x [0,h] mapped through `world`.
  virtual void drawPicture(const std::string& picture, Extent contentSize, const Affine& world,
                           int opacity, bool flipX, Rgb tint) = 0;
  virtual void drawRect(Extent size, const Affine& world, Rgba color) = 0;
  virtual void drawLabel(const Caption& label, const Affine& world) = 0;
  virtual void drawLoadingBar(const ProgressBar& bar, const Affine& world) = 0;
  virtual void drawParticles(const Emitter& ps, const Affine& world) = 0;
  virtual void drawCanvas(const Canvas& rt, const Affine& world) = 0;
  // Clipping for scroll views (world-space rectangle); nested pushes intersect.
  virtual void pushClip(const Box& worldRect) = 0;
  virtual void popClip() = 0;
};

// Draws nothing; the headless test build uses it.
class NullRenderer : public Renderer {
 public:
  void drawPicture(const std::string&, Extent, const Affine&, int, bool, Rgb) override {}
  void drawRect(Extent, const Affine&, Rgba) override {}
  void drawLabel(const Caption&, const Affine&) override {}
  void drawLoadingBar(const ProgressBar&, const Affine&) override {}
  void drawParticles(const Emitter&, const Affine&) override {}
  void drawCanvas(const Canvas&, const Affine&) override {}
  void pushClip(const Box&) override {}
  void popClip() override {}
};

}  // namespace eng

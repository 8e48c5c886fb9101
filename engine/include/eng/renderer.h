// What a drawing back-end implements. The core walks the tree and hands over each drawable
// with its node-to-world transform; opacity is the node's own (it does not cascade).
#pragma once

#include <string>

#include "eng/geometry.h"

namespace eng {

class Sprite;
class LayerColor;
class Label;
class LoadingBar;
class ParticleSystemQuad;
class RenderTexture;
class MenuItemImage;
class Button;
class ScrollView;

class Renderer {
 public:
  virtual ~Renderer() = default;
  // Draws a picture (or its placeholder) of the given content size in local space
  // [0,w] x [0,h] mapped through `world`.
  virtual void drawPicture(const std::string& picture, Size contentSize, const Affine& world,
                           int opacity, bool flipX, Color3B tint) = 0;
  virtual void drawRect(Size size, const Affine& world, Color4B color) = 0;
  virtual void drawLabel(const Label& label, const Affine& world) = 0;
  virtual void drawLoadingBar(const LoadingBar& bar, const Affine& world) = 0;
  virtual void drawParticles(const ParticleSystemQuad& ps, const Affine& world) = 0;
  virtual void drawRenderTexture(const RenderTexture& rt, const Affine& world) = 0;
  // Clipping for scroll views (world-space rectangle); nested pushes intersect.
  virtual void pushClip(const Rect& worldRect) = 0;
  virtual void popClip() = 0;
};

// Draws nothing; the headless test build uses it.
class NullRenderer : public Renderer {
 public:
  void drawPicture(const std::string&, Size, const Affine&, int, bool, Color3B) override {}
  void drawRect(Size, const Affine&, Color4B) override {}
  void drawLabel(const Label&, const Affine&) override {}
  void drawLoadingBar(const LoadingBar&, const Affine&) override {}
  void drawParticles(const ParticleSystemQuad&, const Affine&) override {}
  void drawRenderTexture(const RenderTexture&, const Affine&) override {}
  void pushClip(const Rect&) override {}
  void popClip() override {}
};

}  // namespace eng

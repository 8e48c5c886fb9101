// The OpenGL ES 2 back-end: the device's drawing, also a desktop window's (the runner's
// `--renderer gles`) and off-screen frames through EGL. It draws what the SDL back-end draws
// (pictures, colour panes, captions, progress bars, particles, canvases, scroll-view clips and
// the three transitions), batched: pictures share atlas textures, so a frame is a handful of
// draw calls. Nothing in this header needs GL's or EGL's own headers.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "eng/renderer.h"
#include "eng/runtime.h"

namespace eng::gles {

// Draws into the framebuffer bound in the calling thread's current GL ES 2 context when a frame
// begins. Every call, its making and its end included, runs with that context current.
class GlesRenderer : public Renderer {
 public:
  // `width` x `height`: the surface's pixels, onto which the design size is stretched.
  GlesRenderer(int width, int height);
  ~GlesRenderer() override;
  GlesRenderer(const GlesRenderer&) = delete;
  GlesRenderer& operator=(const GlesRenderer&) = delete;

  // Whether the calling thread has a current GL context to draw with.
  static bool contextCurrent();

  void setSurfaceSize(int width, int height);
  // The runtime's frame: the running scene, or both scenes as a running transition shows them.
  void renderFrame(Runtime& runtime);
  // One subtree over a clear colour.
  void renderTree(Node* root, Rgba background);
  // The context was lost with everything in it (a device may do that while in the background):
  // what this renderer made is forgotten, not deleted.
  void abandonContext();
  // Draw calls of the last frame.
  int drawCalls() const;

  void drawPicture(const std::string& picture, Extent contentSize, const Affine& world, int opacity,
                   bool flipX, Rgb tint) override;
  void drawRect(Extent size, const Affine& world, Rgba color) override;
  void drawLabel(const Caption& label, const Affine& world) override;
  void drawLoadingBar(const ProgressBar& bar, const Affine& world) override;
  void drawParticles(const Emitter& ps, const Affine& world) override;
  void drawCanvas(const Canvas& rt, const Affine& world) override;
  void pushClip(const Box& worldRect) override;
  void popClip() override;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

// A GL ES 2 context of its own over an off-screen surface of `width` x `height` pixels, through
// EGL on a display without a window system (Mesa's software GL on the desktop). It is current on
// the thread that made it until another is made current.
class PbufferContext {
 public:
  PbufferContext(int width, int height);
  ~PbufferContext();
  PbufferContext(const PbufferContext&) = delete;
  PbufferContext& operator=(const PbufferContext&) = delete;

  // Empty when the context stands; else why there is none.
  const std::string& failure() const;
  void makeCurrent();
  // Leaves the calling thread with no current context (if this one was current).
  void release();
  int width() const;
  int height() const;
  // The surface's pixels as RGBA, the bottom row first.
  std::vector<std::uint8_t> readPixels() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

// Frames drawn by the GL ES renderer into a context of their own, read back pixel by pixel.
class Offscreen {
 public:
  explicit Offscreen(int width = 1024, int height = 768);
  ~Offscreen();
  Offscreen(const Offscreen&) = delete;
  Offscreen& operator=(const Offscreen&) = delete;

  // Empty when frames can be drawn; else why not.
  const std::string& failure() const;
  void renderFrame();
  void renderNode(Node* root, Rgba background = {0, 0, 0, 255});
  // Pixel (x, y) of the last frame, y up from the bottom row as in scenes.
  Rgba pixel(int x, int y) const;
  bool savePng(const std::string& path, std::string* error = nullptr) const;
  int drawCalls() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace eng::gles

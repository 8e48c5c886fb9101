// The yardstick for the drawing back-end: a frame's sprites handed to SDL one by one, as a
// program on SDL alone would draw them (every picture copied whole, turned copies turned by SDL,
// every copy blended, nothing left out or cut). Benchmarks time it beside the engine's own frame
// of the same tree.
#pragma once

#include <memory>

#include "eng/node.h"

namespace eng::sdl {

class DirectDraw {
 public:
  explicit DirectDraw(int width = 1024, int height = 768);
  ~DirectDraw();
  DirectDraw(const DirectDraw&) = delete;
  DirectDraw& operator=(const DirectDraw&) = delete;

  // Notes every sprite the tree draws now (textures are made here, once), replacing what was
  // noted before.
  void record(Node* root);
  // Draws what was noted over black, off screen with SDL's software renderer.
  void replay();
  std::size_t spriteCount() const;
  // Pixel (x, y) of the last replay, y up from the bottom row as in scenes.
  Rgba pixel(int x, int y) const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace eng::sdl

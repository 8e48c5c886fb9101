// The yardstick for the drawing back-end: a frame's sprites handed to SDL one by one, as a
// program on SDL alone would draw them (every picture copied whole, turned copies turned by SDL,
// every copy blended, nothing left out or cut). Benchmarks time it beside the engine's own frame
// of the same tree.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "eng/node.h"

namespace eng::sdl {

class DirectDraw {
 public:
  // The pixel formats SDL is given: the engine's own (pictures and target in the channel orders
  // the engine draws with, so that pixels can be compared with its frames), or one order for
  // both, as a program on SDL alone would have it (SDL's fastest blits: the benchmarks' yardstick).
  enum class Formats { Engine, Native };
  explicit DirectDraw(int width = 1024, int height = 768, Formats formats = Formats::Engine);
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

namespace eng::sdl {

// The other yardstick, for launch time: what a program on SDL alone does to show its first
// frame in a window like the game's (video started, the window and its renderer made, one
// cleared frame presented, then `presented` called), then closes it again. False (with the
// reason) without a display.
bool presentBareWindow(const std::string& title, const std::function<void()>& presented,
                       std::string* error);

}  // namespace eng::sdl

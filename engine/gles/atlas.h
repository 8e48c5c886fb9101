// Inside the GL ES back-end: pictures packed into a few large textures, so that sprites of
// different pictures still go to GL together.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

#include "eng/canvas.h"
#include "gl_batch.h"

namespace eng::gles {

// A texture made from premultiplied pixels (top row first), clamped at its edges and filtered
// linearly; 0 when GL cannot make it.
GLuint makeTexture(int width, int height, const std::uint8_t* rgba);

// Pages of kPageSide texels square, each filled shelf by shelf. Every picture sits in a frame of
// its own edge texels, so that filtering at its border never reaches a neighbour. When the pages
// are full, the page used longest ago (and not in this frame) is emptied for new pictures; a
// picture larger than a page gets a texture of its own, kept while it is drawn.
class Atlas {
 public:
  using Pixels = std::function<PixelImagePtr()>;

  ~Atlas();
  // The frame pictures are now placed for: pages used in it are never emptied.
  void startFrame(std::uint64_t frame);
  // The picture's region; on first use (or after its page was emptied) `pixels` gives it.
  // A texture of 0 when the picture cannot be had at all.
  Region place(const std::string& key, const Pixels& pixels);
  // Frees the textures of their own not drawn in the frame.
  void endFrame();
  // Deletes every texture (the context current), or forgets them (the context is gone).
  void release(bool contextAlive);
  int pageCount() const { return static_cast<int>(pages_.size()); }

 private:
  static constexpr int kMaxPages = 4;
  struct Shelf {
    int y = 0, height = 0, x = 0;
  };
  struct Page {
    GLuint texture = 0;
    std::vector<Shelf> shelves;
    int top = 0;  // rows below this hold shelves
    std::uint64_t lastUsed = 0;
  };
  struct Placed {
    int page = -1;  // -1: a texture of its own
    Region region;
  };
  struct Own {
    GLuint texture = 0;
    std::uint64_t lastUsed = 0;
  };
  int side();
  // A corner (x, y) for a w x h block in the page, or false when it has no room.
  static bool fit(Page& page, int side, int w, int h, int& x, int& y);
  Region put(const std::string& key, const PixelImage& image);
  void empty(int page);

  int side_ = 0;
  std::uint64_t frame_ = 0;
  std::vector<Page> pages_;
  std::unordered_map<std::string, Placed> placed_;
  std::unordered_map<std::string, Own> own_;
  std::vector<std::uint8_t> framed_;  // scratch for a picture with its frame
};

}  // namespace eng::gles

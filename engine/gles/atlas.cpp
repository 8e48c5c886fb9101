/*
 * Packs pictures into shared texture pages and answers with the texture and coordinates to draw
 * them by. place looks the key up in placed_ and, when it is new, fetches the pixels and lets put
 * find room: in an existing page, a new one, the stalest one emptied, or else a texture of the
 * picture's own. Each place call stamps what it used with the number given to startFrame, and both
 * put and endFrame judge age by that stamp. So a frame runs startFrame, the place calls, then
 * endFrame, with the context current.
 */
#include "atlas.h"

#include <algorithm>
#include <cstring>

#include "eng/services.h"

namespace eng::gles {

namespace {

// Large enough for a full-window background with room beside it, small enough for any device.
constexpr int kPageSide = 2048;

// The default minifying filter expects mipmaps, which are not made here, and ES 2 samples a
// texture whose sides are not powers of two only when it is clamped.
void setSampling() {
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
}

}  // namespace

// Leaves the new texture bound. A null rgba reserves storage with undefined contents, as put does
// for a fresh page.
GLuint makeTexture(int width, int height, const std::uint8_t* rgba) {
  GLuint texture = 0;
  glGenTextures(1, &texture);
  glBindTexture(GL_TEXTURE_2D, texture);
  setSampling();
  glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
  if (glGetError() != GL_NO_ERROR) {
    glDeleteTextures(1, &texture);
    return 0;
  }
  return texture;
}

Atlas::~Atlas() {
  // The owner releases with the context current; what is left here is only forgotten.
  release(false);
}

int Atlas::side() {
  if (side_ == 0) {
    GLint largest = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &largest);
    // A device limit of 8192 gives 2048, a limit of 1024 gives 1024.
    side_ = std::max(64, std::min(kPageSide, static_cast<int>(largest)));
  }
  return side_;
}

void Atlas::startFrame(std::uint64_t frame) {
  frame_ = frame;
}

// Takes the first shelf that is tall enough and has width left, else opens a new shelf below the
// last. With side 2048 and a shelf 100 high filled to x = 1900, a 120 x 80 block lands at 1900 and
// moves the shelf to 2020; a block 50 wide would then end at 2070, so it starts a new shelf. A
// shelf's height stays as its first block set it.
bool Atlas::fit(Page& page, int side, int w, int h, int& x, int& y) {
  for (Shelf& s : page.shelves) {
    if (h <= s.height && s.x + w <= side) {
      x = s.x;
      y = s.y;
      s.x += w;
      return true;
    }
  }
  if (page.top + h > side || w > side) return false;
  page.shelves.push_back({page.top, h, w});
  x = 0;
  y = page.top;
  page.top += h;
  return true;
}

// Forgets the pictures of the page but keeps its texture for reuse. Their regions are void from
// here on, and the next place of each fetches its pixels again.
void Atlas::empty(int page) {
  for (auto it = placed_.begin(); it != placed_.end();) {
    it = it->second.page == page ? placed_.erase(it) : std::next(it);
  }
  pages_[page].shelves.clear();
  pages_[page].top = 0;
}

Region Atlas::put(const std::string& key, const PixelImage& image) {
  const int w = image.width, h = image.height, framedW = w + 2, framedH = h + 2;
  const int side = this->side();
  int page = -1, x = 0, y = 0;
  if (framedW <= side && framedH <= side) {
    for (std::size_t p = 0; p < pages_.size() && page < 0; ++p) {
      if (fit(pages_[p], side, framedW, framedH, x, y)) page = static_cast<int>(p);
    }
    if (page < 0 && pages_.size() < kMaxPages) {
      Page fresh;
      fresh.texture = makeTexture(side, side, nullptr);
      if (fresh.texture != 0) {
        pages_.push_back(fresh);
        page = static_cast<int>(pages_.size()) - 1;
        fit(pages_[page], side, framedW, framedH, x, y);
      }
    }
    if (page < 0) {
      // The page used longest ago makes room, unless every page is in this frame's use.
      int oldest = -1;
      // Only a page stamped before this frame may go, since quads already gathered may still point
      // into the others. In frame 10, stamps 10, 7, 9, 10 make the second page give way.
      for (std::size_t p = 0; p < pages_.size(); ++p) {
        if (pages_[p].lastUsed < frame_ &&
            (oldest < 0 || pages_[p].lastUsed < pages_[oldest].lastUsed)) {
          oldest = static_cast<int>(p);
        }
      }
      if (oldest >= 0) {
        empty(oldest);
        if (fit(pages_[oldest], side, framedW, framedH, x, y)) page = oldest;
      }
    }
  }
  // Reached by a picture too large for a page (2047 wide is 2049 with its frame) or when this
  // frame uses every page. Clamping at the texture's edge does the frame's work here.
  if (page < 0) {
    Own own{makeTexture(w, h, image.rgba.data()), frame_};
    if (own.texture == 0) {
      logf("GL ES: no texture for %s (%dx%d)", key.c_str(), w, h);
      return {};
    }
    own_[key] = own;
    const Region region{own.texture, 0.0f, 0.0f, 1.0f, 1.0f};
    placed_[key] = {-1, region};
    return region;
  }

  // The picture and, around it, a copy of its outermost texels.
  framed_.resize(static_cast<std::size_t>(framedW) * framedH * 4);
  for (int fy = 0; fy < framedH; ++fy) {
    // For a picture 3 rows high, the 5 framed rows read rows 0, 0, 1, 2, 2.
    const int sy = std::clamp(fy - 1, 0, h - 1);
    const std::uint8_t* row = image.rgba.data() + static_cast<std::size_t>(sy) * w * 4;
    std::uint8_t* out = framed_.data() + static_cast<std::size_t>(fy) * framedW * 4;
    std::memcpy(out + 4, row, static_cast<std::size_t>(w) * 4);
    std::memcpy(out, row, 4);
    std::memcpy(out + (framedW - 1) * 4, row + (w - 1) * 4, 4);
  }
  glBindTexture(GL_TEXTURE_2D, pages_[page].texture);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
  glTexSubImage2D(GL_TEXTURE_2D, 0, x, y, framedW, framedH, GL_RGBA, GL_UNSIGNED_BYTE,
                  framed_.data());
  // The region leaves the frame out: a picture 100 wide in a block at x = 0 of a 2048 page spans
  // 1/2048 to 101/2048.
  const float s = static_cast<float>(side);
  // Rows go up the texture in the picture's order, top row first.
  const Region region{pages_[page].texture, (x + 1) / s, (y + 1) / s, (x + 1 + w) / s,
                      (y + 1 + h) / s};
  placed_[key] = {page, region};
  return region;
}

Region Atlas::place(const std::string& key, const Pixels& pixels) {
  auto it = placed_.find(key);
  if (it == placed_.end()) {
    const PixelImagePtr image = pixels();
    // A failure is not remembered, so the next place of this key asks for the pixels again.
    if (!image || image->width <= 0 || image->height <= 0) return {};
    put(key, *image);
    it = placed_.find(key);
    if (it == placed_.end()) return {};
  }
  // This stamp is what keeps the page from being emptied, or the own texture from being deleted,
  // for the rest of the frame.
  if (it->second.page >= 0) {
    pages_[it->second.page].lastUsed = frame_;
  } else {
    own_[key].lastUsed = frame_;
  }
  return it->second.region;
}

void Atlas::endFrame() {
  for (auto it = own_.begin(); it != own_.end();) {
    if (it->second.lastUsed >= frame_) {
      ++it;
      continue;
    }
    glDeleteTextures(1, &it->second.texture);
    // The key belongs to the own_ entry, so it must be used before that entry is erased.
    placed_.erase(it->first);
    it = own_.erase(it);
  }
}

// After either form the atlas is empty, and the next place builds pages anew.
void Atlas::release(bool contextAlive) {
  if (contextAlive) {
    for (const Page& p : pages_) glDeleteTextures(1, &p.texture);
    for (const auto& [key, own] : own_) glDeleteTextures(1, &own.texture);
  }
  pages_.clear();
  own_.clear();
  placed_.clear();
}

}  // namespace eng::gles

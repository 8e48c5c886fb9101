// Pictures by name: real files or labelled placeholders.
#include "eng_media/pictures.h"

#include <algorithm>
#if defined(__GLIBC__)
#include <malloc.h>
#endif
#include <cmath>

#include "eng/services.h"
#include "eng/sprite.h"
#include "eng_media/text.h"
#include "media_internal.h"

namespace eng::media {

namespace {

constexpr int kMaxPlaceholderSide = 4096;

void fill(Bitmap& b, int x0, int y0, int w, int h, Rgba c) {
  for (int y = std::max(0, y0); y < std::min(b.height, y0 + h); ++y) {
    for (int x = std::max(0, x0); x < std::min(b.width, x0 + w); ++x) {
      std::uint8_t* p = &b.rgba[(static_cast<std::size_t>(y) * b.width + x) * 4];
      p[0] = c.r;
      p[1] = c.g;
      p[2] = c.b;
      p[3] = c.a;
    }
  }
}

// The name in lines no wider than `width` where it can be helped: breaks fall after '_', '-',
// '.' and spaces, so "Tidora_bedroom_bg.png" reads as "Tidora_" / "bedroom_bg.png".
std::vector<std::string> wrapName(const Font& font, const std::string& name, int width,
                                  int& widest) {
  std::vector<std::string> chunks;
  std::string chunk;
  for (char ch : name) {
    chunk += ch;
    if (ch == '_' || ch == '-' || ch == '.' || ch == ' ') {
      chunks.push_back(chunk);
      chunk.clear();
    }
  }
  if (!chunk.empty()) chunks.push_back(chunk);
  std::vector<std::string> lines;
  for (const std::string& p : chunks) {
    if (!lines.empty() && font.width(lines.back() + p) <= width) {
      lines.back() += p;
    } else {
      lines.push_back(p);
    }
  }
  widest = 0;
  for (const std::string& l : lines) widest = std::max(widest, font.width(l));
  return lines;
}

// Text coverage in `ink` over the bitmap, its top-left corner at (x0, y0).
void stamp(Bitmap& b, const Bitmap& text, int x0, int y0, Rgba ink) {
  for (int y = 0; y < text.height; ++y) {
    for (int x = 0; x < text.width; ++x) {
      const int bx = x0 + x, by = y0 + y;
      if (bx < 0 || by < 0 || bx >= b.width || by >= b.height) continue;
      const int a = text.rgba[(static_cast<std::size_t>(y) * text.width + x) * 4 + 3];
      std::uint8_t* p = &b.rgba[(static_cast<std::size_t>(by) * b.width + bx) * 4];
      const std::uint8_t inks[3] = {ink.r, ink.g, ink.b};
      for (int k = 0; k < 3; ++k)
        p[k] = static_cast<std::uint8_t>((inks[k] * a + p[k] * (255 - a) + 127) / 255);
    }
  }
}

// A rectangle in the name's colour, a darker rim, and the name in the middle.
Bitmap makePlaceholder(const std::string& name, Extent size) {
  Bitmap b;
  b.width = std::clamp(static_cast<int>(std::lround(size.width)), 1, kMaxPlaceholderSide);
  b.height = std::clamp(static_cast<int>(std::lround(size.height)), 1, kMaxPlaceholderSide);
  b.rgba.resize(static_cast<std::size_t>(b.width) * b.height * 4);
  const int w = b.width, h = b.height;
  const Rgba c = placeholderColor(name);
  fill(b, 0, 0, w, h, {c.r, c.g, c.b, 255});
  if (w >= 8 && h >= 8) {
    const Rgba rim{static_cast<std::uint8_t>(c.r * 3 / 5), static_cast<std::uint8_t>(c.g * 3 / 5),
                   static_cast<std::uint8_t>(c.b * 3 / 5), 255};
    fill(b, 0, 0, w, 2, rim);
    fill(b, 0, h - 2, w, 2, rim);
    fill(b, 0, 0, 2, h, rim);
    fill(b, w - 2, 0, 2, h, rim);
  }
  if (w < 12 || h < 8) return b;

  const int lum = (299 * c.r + 587 * c.g + 114 * c.b) / 1000;
  const Rgba ink = lum > 140 ? Rgba{20, 20, 20, 255} : Rgba{250, 250, 250, 255};
  // The largest size (down to 7 px) at which the name, broken into lines, fits the box.
  std::vector<std::string> lines;
  Font* font = nullptr;
  for (int px = std::clamp(h / 4, 8, 18); px >= 7; --px) {
    font = Font::get("", px);
    if (!font) return b;
    int widest = 0;
    lines = wrapName(*font, name, w - 6, widest);
    if (widest <= w - 6 && static_cast<int>(lines.size()) * font->lineSkip() <= h - 4) break;
  }
  const int skip = font->lineSkip();
  int y = (h - static_cast<int>(lines.size()) * skip) / 2;
  for (const std::string& line : lines) {
    if (std::optional<Bitmap> text = font->render(line))
      stamp(b, *text, (w - text->width) / 2, y, ink);
    y += skip;
  }
  return b;
}

}  // namespace

const Bitmap& particleDot() {
  static const Bitmap kDot = [] {
    constexpr int kSide = 32;
    Bitmap b;
    b.width = b.height = kSide;
    b.rgba.resize(kSide * kSide * 4);
    for (int y = 0; y < kSide; ++y) {
      for (int x = 0; x < kSide; ++x) {
        const float dx = (x + 0.5f) / (kSide / 2.0f) - 1.0f,
                    dy = (y + 0.5f) / (kSide / 2.0f) - 1.0f;
        const float k = std::clamp(1.0f - (dx * dx + dy * dy), 0.0f, 1.0f);
        std::uint8_t* p = &b.rgba[(y * kSide + x) * 4];
        p[0] = p[1] = p[2] = 255;
        p[3] = static_cast<std::uint8_t>(std::lround(255.0f * k * std::sqrt(k)));
      }
    }
    return b;
  }();
  return kDot;
}

PictureStore& PictureStore::instance() {
  static PictureStore store;
  return store;
}

std::optional<Extent> PictureStore::probe(const std::string& path) {
  auto it = sizes_.find(path);
  if (it != sizes_.end()) return it->second;
  std::optional<Extent> size;
  if (fileExists(path)) {
    std::string why;
    if (std::optional<Bitmap> b = readPictureFile(path, &why)) {
      size = Extent(static_cast<float>(b->width), static_cast<float>(b->height));
      byPath_[path].bitmap = std::move(*b);
    } else {
      logOnce(path, "Picture unreadable, drawn as a placeholder: " + path + " (" + why + ")");
    }
  }
  return sizes_.emplace(path, size).first->second;
}

// The picture's file, which keys the store. Asked on every draw into a render texture (each eraser
// stamp): put together in a buffer kept for it, so that finding a known picture allocates nothing.
const std::string& PictureStore::pathOf(const std::string& name) {
  lookup_.assign(PictureCatalogue::instance().assetsDir());
  lookup_ += '/';
  lookup_ += name;
  return lookup_;
}

PictureStore::Entry& PictureStore::entry(const std::string& name) {
  Entry& e = byPath_[pathOf(name)];
  e.used = clock_;
  if (e.bitmap.width > 0) return e;
  // The probe keeps what it read the first time; a picture released since is read again.
  const std::string path = lookup_;
  if (probe(path) && e.bitmap.width == 0) {
    if (std::optional<Bitmap> b = readPictureFile(path)) e.bitmap = std::move(*b);
  }
  if (e.bitmap.width == 0) {
    e.bitmap = makePlaceholder(name, PictureCatalogue::instance().sizeOf(name));
  }
  return e;
}

std::uint64_t PictureStore::mark() {
  return ++clock_;
}

void PictureStore::releaseUnusedSince(std::uint64_t mark) {
  std::erase_if(byPath_, [mark](const auto& e) { return e.second.used < mark; });
}

void ScreenSweep::start(const void* running, bool changing, std::uint64_t gameFrame) {
  if (gameFrame < gameFrame_) {
    screen_ = nullptr;  // a new run: its first scene is a new screen, wherever it lies
    ++frame_;
  } else {
    frame_ += gameFrame - gameFrame_;  // the same frame drawn again is the same frame
  }
  gameFrame_ = gameFrame;
  if (changing || running == screen_) return;
  screen_ = running;
  since_ = frame_;
  storeMark_ = PictureStore::instance().mark();
  due_ = true;
}

bool ScreenSweep::finish() {
  constexpr std::uint64_t kSettle = 60;  // frames: a second of the new screen
  if (!due_ || frame_ < since_ + kSettle) return false;
  due_ = false;
  PictureStore::instance().releaseUnusedSince(storeMark_);
#if defined(__GLIBC__)
  malloc_trim(0);  // what the screen held goes back to the system, not only to the heap
#endif
  return true;
}

const Bitmap& PictureStore::bitmap(const std::string& name) {
  return entry(name).bitmap;
}

PixelImagePtr PictureStore::pixels(const std::string& name) {
  // Looked up on every draw into a render texture (each eraser stamp), so kept once made.
  if (auto it = byPath_.find(pathOf(name)); it != byPath_.end() && it->second.pixels) {
    it->second.used = clock_;
    return it->second.pixels;
  }
  Entry& e = entry(name);
  e.pixels = premultiplied(e.bitmap);
  return e.pixels;
}

std::size_t PictureStore::held() const {
  return static_cast<std::size_t>(std::count_if(byPath_.begin(), byPath_.end(), [](const auto& e) {
    return e.second.bitmap.width > 0 || e.second.pixels != nullptr;
  }));
}

void PictureStore::handedOver(const std::string& name) {
  auto it = byPath_.find(pathOf(name));
  if (it != byPath_.end()) it->second.bitmap = Bitmap{};
}

void PictureStore::clear() {
  byPath_.clear();
  sizes_.clear();
}

void installPictures() {
  PictureCatalogue::instance().setProbe(
      [](const std::string& path) { return PictureStore::instance().probe(path); });
  setPictureSource(
      [](const std::string& name, Extent) { return PictureStore::instance().pixels(name); });
}

}  // namespace eng::media

// Pictures and text as SDL surfaces, made from the shared picture store and text setter.
#include "eng_media/pictures.h"

#include <algorithm>
#include <cstring>

#include "eng_media/text.h"
#include "eng_sdl/media.h"
#include "sdl_internal.h"

namespace eng::sdl {

// Copies decoded pictures and set text into SDL surfaces. surfaceOf() does the copying for both,
// row by row because a surface's rows may be padded; an empty bitmap leaves the surface blank.
// Pictures keeps just the latest surface, while the shared store supplies the bitmaps.
SurfacePtr surfaceOf(const media::Bitmap& b) {
  SurfacePtr s(SDL_CreateRGBSurfaceWithFormat(0, std::max(1, b.width), std::max(1, b.height), 32,
                                              SDL_PIXELFORMAT_RGBA32));
  if (!s || b.rgba.empty()) return s;
  SDL_LockSurface(s.get());
  for (int y = 0; y < b.height; ++y) {
    std::memcpy(static_cast<std::uint8_t*>(s->pixels) + static_cast<std::size_t>(y) * s->pitch,
                b.rgba.data() + static_cast<std::size_t>(y) * b.width * 4,
                static_cast<std::size_t>(b.width) * 4);
  }
  SDL_UnlockSurface(s.get());
  return s;
}

Pictures& Pictures::instance() {
  static Pictures p;
  return p;
}

SDL_Surface* Pictures::surface(const std::string& name) {
  std::string path = PictureCatalogue::instance().assetsDir() + "/" + name;
  // The folder is part of the key, so changing it reloads the same name. Loading another picture
  // frees the surface returned before, so callers must finish with it first.
  if (!last_ || path != path_) {
    last_ = surfaceOf(media::PictureStore::instance().bitmap(name));
    path_ = std::move(path);
  }
  return last_.get();
}

void Pictures::clear() {
  last_.reset();
  path_.clear();
}

SurfacePtr renderText(const std::string& text, const std::string& fontFile, int px) {
  const std::optional<media::Bitmap> b = media::renderText(text, fontFile, px);
  return b ? surfaceOf(*b) : nullptr;
}

void initMedia() {
  media::installPictures();
}

void clearMediaCaches() {
  Pictures::instance().clear();
  media::PictureStore::instance().clear();
  media::clearFonts();
}

}  // namespace eng::sdl

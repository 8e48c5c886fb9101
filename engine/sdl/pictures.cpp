// Pictures (real files or placeholders) and fonts.
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <unordered_set>
#include <vector>

#include "eng/sprite.h"
#include "eng_sdl/media.h"
#include "sdl_internal.h"

namespace eng::sdl {

namespace {

constexpr const char* kFallbackFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr int kMaxPlaceholderSide = 4096;

bool fileExists(const std::string& p) {
  std::error_code ec;
  return std::filesystem::is_regular_file(p, ec);
}

void logOnce(const std::string& key, const std::string& line) {
  static std::unordered_set<std::string> said;
  if (said.insert(key).second) log(line.c_str());
}

SurfacePtr makeSurface(int w, int h) {
  return SurfacePtr(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32));
}

// The name in lines no wider than `width` where it can be helped: breaks fall after '_', '-',
// '.' and spaces, so "Tidora_bedroom_bg.png" reads as "Tidora_" / "bedroom_bg.png".
std::vector<std::string> wrapName(TTF_Font* font, const std::string& name, int width, int& widest) {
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
  auto textWidth = [font](const std::string& t) {
    int tw = 0, th = 0;
    TTF_SizeUTF8(font, t.c_str(), &tw, &th);
    return tw;
  };
  std::vector<std::string> lines;
  widest = 0;
  for (const std::string& p : chunks) {
    if (!lines.empty() && textWidth(lines.back() + p) <= width) {
      lines.back() += p;
    } else {
      lines.push_back(p);
    }
  }
  for (const std::string& l : lines) widest = std::max(widest, textWidth(l));
  return lines;
}

// A rectangle in the name's colour, a darker rim, and the name in the middle.
SurfacePtr makePlaceholder(const std::string& name, Extent size) {
  int w = std::clamp(static_cast<int>(std::lround(size.width)), 1, kMaxPlaceholderSide);
  int h = std::clamp(static_cast<int>(std::lround(size.height)), 1, kMaxPlaceholderSide);
  SurfacePtr s = makeSurface(w, h);
  if (!s) return s;
  Rgba c = placeholderColor(name);
  SDL_FillRect(s.get(), nullptr, SDL_MapRGBA(s->format, c.r, c.g, c.b, 255));
  if (w >= 8 && h >= 8) {
    Uint32 rim = SDL_MapRGBA(s->format, c.r * 3 / 5, c.g * 3 / 5, c.b * 3 / 5, 255);
    SDL_Rect edges[4] = {{0, 0, w, 2}, {0, h - 2, w, 2}, {0, 0, 2, h}, {w - 2, 0, 2, h}};
    SDL_FillRects(s.get(), edges, 4, rim);
  }
  if (w < 12 || h < 8) return s;

  int lum = (299 * c.r + 587 * c.g + 114 * c.b) / 1000;
  SDL_Color ink = lum > 140 ? SDL_Color{20, 20, 20, 255} : SDL_Color{250, 250, 250, 255};
  // The largest size (down to 7 px) at which the name, broken into lines, fits the box.
  std::vector<std::string> lines;
  TTF_Font* font = nullptr;
  for (int px = std::clamp(h / 4, 8, 18); px >= 7; --px) {
    font = Fonts::instance().get("", px);
    if (!font) return s;
    int widest = 0;
    lines = wrapName(font, name, w - 6, widest);
    if (widest <= w - 6 && static_cast<int>(lines.size()) * TTF_FontLineSkip(font) <= h - 4) break;
  }
  const int skip = TTF_FontLineSkip(font);
  int y = (h - static_cast<int>(lines.size()) * skip) / 2;
  for (const std::string& line : lines) {
    SurfacePtr text(TTF_RenderUTF8_Blended(font, line.c_str(), ink));
    if (!text) continue;
    SDL_Rect dst{(w - text->w) / 2, y, text->w, text->h};
    SDL_SetSurfaceBlendMode(text.get(), SDL_BLENDMODE_BLEND);
    SDL_BlitSurface(text.get(), nullptr, s.get(), &dst);
    y += skip;
  }
  // SDL's blend can leave 254 in the alpha under the text; a placeholder is opaque throughout.
  SDL_LockSurface(s.get());
  for (int y = 0; y < h; ++y) {
    auto* row = static_cast<std::uint8_t*>(s->pixels) + y * s->pitch;
    for (int x = 3; x < w * 4; x += 4) row[x] = 255;
  }
  SDL_UnlockSurface(s.get());
  return s;
}

PixelImagePtr premultiplied(SDL_Surface* s) {
  auto img = std::make_shared<PixelImage>();
  img->width = s->w;
  img->height = s->h;
  img->rgba.resize(static_cast<std::size_t>(s->w) * s->h * 4);
  SDL_LockSurface(s);
  for (int y = 0; y < s->h; ++y) {
    const std::uint8_t* row = static_cast<const std::uint8_t*>(s->pixels) + y * s->pitch;
    std::uint8_t* out = img->rgba.data() + static_cast<std::size_t>(y) * s->w * 4;
    for (int x = 0; x < s->w * 4; x += 4) {
      int a = row[x + 3];
      for (int k = 0; k < 3; ++k)
        out[x + k] = static_cast<std::uint8_t>((row[x + k] * a + 127) / 255);
      out[x + 3] = static_cast<std::uint8_t>(a);
    }
  }
  SDL_UnlockSurface(s);
  return img;
}

std::string pathOf(const std::string& name) {
  return PictureCatalogue::instance().assetsDir() + "/" + name;
}

}  // namespace

Pictures& Pictures::instance() {
  static Pictures p;
  return p;
}

SDL_Surface* Pictures::loadFile(const std::string& path) {
  auto it = files_.find(path);
  if (it != files_.end()) return it->second.get();
  SurfacePtr s;
  if (fileExists(path)) {
    SurfacePtr raw(IMG_Load(path.c_str()));
    if (raw) s.reset(SDL_ConvertSurfaceFormat(raw.get(), SDL_PIXELFORMAT_RGBA32, 0));
    if (!s)
      logOnce(path,
              "Picture unreadable, drawn as a placeholder: " + path + " (" + SDL_GetError() + ")");
  }
  return files_.emplace(path, std::move(s)).first->second.get();
}

std::optional<Extent> Pictures::probe(const std::string& path) {
  SDL_Surface* s = loadFile(path);
  if (!s) return std::nullopt;
  return Extent(static_cast<float>(s->w), static_cast<float>(s->h));
}

SDL_Surface* Pictures::surface(const std::string& name) {
  const std::string path = pathOf(name);
  auto it = byName_.find(path);
  if (it != byName_.end())
    return it->second.surface.get() ? it->second.surface.get() : loadFile(path);
  Entry e;
  SDL_Surface* real = loadFile(path);
  if (!real) {
    e.surface = makePlaceholder(name, PictureCatalogue::instance().sizeOf(name));
    if (!e.surface) e.surface = makeSurface(1, 1);
  }
  SDL_Surface* out = real ? real : e.surface.get();
  byName_.emplace(path, std::move(e));
  return out;
}

PixelImagePtr Pictures::pixels(const std::string& name) {
  // Looked up on every draw into a render texture (each eraser stamp), so once where it can be.
  const std::string path = pathOf(name);
  auto it = byName_.find(path);
  if (it != byName_.end() && it->second.pixels) return it->second.pixels;
  SDL_Surface* s = surface(name);
  Entry& e = byName_[path];
  if (!e.pixels && s) e.pixels = premultiplied(s);
  return e.pixels;
}

void Pictures::clear() {
  byName_.clear();
  files_.clear();
}

std::string resolveFont(const std::string& fontFile) {
  if (!fontFile.empty()) {
    if (fontFile.front() == '/' && fileExists(fontFile)) return fontFile;
    const std::string assets = PictureCatalogue::instance().assetsDir();
    for (const std::string& c : {assets + "/" + fontFile, assets + "/fonts/" + fontFile}) {
      if (fileExists(c)) return c;
    }
  }
  if (!fileExists(kFallbackFont)) {
    logOnce("font-missing",
            std::string("No font found (install fonts-dejavu-core): ") + kFallbackFont);
    return {};
  }
  if (!fontFile.empty()) {
    logOnce("font:" + fontFile, "Font " + fontFile + " not found, using DejaVu Sans");
  }
  return kFallbackFont;
}

Fonts& Fonts::instance() {
  static Fonts f;
  return f;
}

TTF_Font* Fonts::get(const std::string& fontFile, int px) {
  px = std::clamp(px, 4, 400);
  auto key = std::make_pair(fontFile, px);
  auto it = open_.find(key);
  if (it != open_.end()) return it->second;
  TTF_Font* font = nullptr;
  std::string path = resolveFont(fontFile);
  if (!path.empty() && TTF_WasInit()) {
    font = TTF_OpenFont(path.c_str(), px);
    if (!font)
      logOnce("font-open:" + path, "Font unreadable: " + path + " (" + TTF_GetError() + ")");
  }
  open_[key] = font;
  return font;
}

void Fonts::clear() {
  for (auto& [key, font] : open_) {
    if (font) TTF_CloseFont(font);
  }
  open_.clear();
}

SurfacePtr renderText(const std::string& text, const std::string& fontFile, int px) {
  if (text.empty()) return nullptr;
  TTF_Font* font = Fonts::instance().get(fontFile, px);
  if (!font) return nullptr;
  TTF_SetFontWrappedAlign(font, TTF_WRAPPED_ALIGN_CENTER);
  return SurfacePtr(
      TTF_RenderUTF8_Blended_Wrapped(font, text.c_str(), SDL_Color{255, 255, 255, 255}, 0));
}

void initMedia() {
  static bool started = false;
  if (!started) {
    started = true;
    IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG);
    if (TTF_Init() != 0) logf("Text drawing off: %s", TTF_GetError());
  }
  PictureCatalogue::instance().setProbe(
      [](const std::string& path) { return Pictures::instance().probe(path); });
  setPictureSource(
      [](const std::string& name, Extent) { return Pictures::instance().pixels(name); });
}

void clearMediaCaches() {
  Pictures::instance().clear();
  Fonts::instance().clear();
}

}  // namespace eng::sdl

// Text set with FreeType: glyphs hinted and anti-aliased, lines one line-skip apart.
#include "eng_media/text.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>

#include "eng/services.h"
#include "eng/sprite.h"
#include "media_internal.h"

namespace eng::media {

namespace {

// The system fonts tried when a label's own font is not among the assets.
constexpr const char* kFallbackFonts[] = {
    "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",  // Debian's fonts-dejavu-core
    "/system/fonts/Roboto-Regular.ttf",                 // Android
};

FT_Face asFace(void* face) {
  return static_cast<FT_Face>(face);
}

// 26.6 fixed point to whole pixels.
int ceilPixels(FT_Pos v) {
  // Adding 63/64 of a pixel before the shift rounds up: 65 gives 128 >> 6 = 2, while 64 stays at
  // 1.
  return static_cast<int>((v + 63) >> 6);
}
// Rounds toward minus infinity, negative values included: -65 gives -2. Font::render needs this to
// get the whole depth below the baseline.
int floorPixels(FT_Pos v) {
  return static_cast<int>(v >> 6);
}

// The code points of UTF-8 text; a malformed byte counts as U+FFFD.
std::vector<char32_t> codePoints(const std::string& text) {
  std::vector<char32_t> out;
  for (std::size_t i = 0; i < text.size();) {
    const auto b0 = static_cast<unsigned char>(text[i]);
    // The lead byte's top bits give the sequence length; a stray continuation byte matches none of
    // them and gets 0.
    const std::size_t len = b0 < 0x80         ? 1
                            : (b0 >> 5) == 6  ? 2
                            : (b0 >> 4) == 14 ? 3
                            : (b0 >> 3) == 30 ? 4
                                              : 0;
    // Keeps the lead byte's payload bits, to which each later byte adds six: C3 A9 gives 3, then 3
    // << 6 | 0x29 = 0xE9.
    char32_t cp = len == 1 ? b0 : len == 2 ? b0 & 0x1F : len == 3 ? b0 & 0x0F : b0 & 0x07;
    bool ok = len != 0 && i + len <= text.size();
    for (std::size_t k = 1; ok && k < len; ++k) {
      const auto b = static_cast<unsigned char>(text[i + k]);
      ok = (b & 0xC0) == 0x80;
      cp = (cp << 6) | (b & 0x3F);
    }
    out.push_back(ok ? cp : U'\uFFFD');
    // A bad sequence advances by one byte only, so what follows is read afresh: C3 then 'a' gives
    // U+FFFD and 'a'.
    i += ok ? len : 1;
  }
  return out;
}

std::vector<std::string> linesOf(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1) {
    lines.push_back(text.substr(start, end - start));
  }
  // The rest after the last '\n' is added even when empty, so the list has at least one line and
  // Font::render can subtract one from its size.
  lines.push_back(text.substr(start));
  return lines;
}

// Every font opened so far, by file and pixel size; FreeType itself is set up on first use.
struct FontTable {
  FT_Library library = nullptr;
  // Set when FreeType did not start, so later calls neither try nor log again.
  bool failed = false;
  std::map<std::pair<std::string, int>, std::unique_ptr<Font>> fonts;

  ~FontTable() {
    // The fonts go first: ~Font calls FT_Done_Face, which needs the library still alive.
    fonts.clear();
    if (library) FT_Done_FreeType(library);
  }
};

FontTable& table() {
  static FontTable t;
  return t;
}

// Walks the glyphs of one line: `each(glyph slot, x of its pen)`; returns the line's width.
template <class Each>
int walkLine(FT_Face face, const std::string& line, Each each) {
  int pen = 0, right = 0;
  FT_UInt previous = 0;
  for (char32_t cp : codePoints(line)) {
    const FT_UInt index = FT_Get_Char_Index(face, cp);
    if (previous != 0 && index != 0 && FT_HAS_KERNING(face)) {
      FT_Vector kern{};
      if (FT_Get_Kerning(face, previous, index, FT_KERNING_DEFAULT, &kern) == 0) {
        pen += floorPixels(kern.x);
      }
    }
    previous = index;
    // FreeType renders into the face's current glyph slot, which the next load overwrites, so
    // `each` must use it at once. A glyph that fails to load takes no width.
    if (FT_Load_Glyph(face, index, FT_LOAD_RENDER) != 0) continue;
    const FT_GlyphSlot g = face->glyph;
    each(g, pen);
    right = std::max(right, pen + g->bitmap_left + static_cast<int>(g->bitmap.width));
    // Rounds the advance to the nearest pixel: 95 gives 1, 96 gives 2.
    pen += static_cast<int>((g->advance.x + 32) >> 6);
  }
  // Takes in a last glyph whose ink reaches beyond its advance, which would otherwise be cut off.
  return std::max(pen, right);
}

}  // namespace

std::string resolveFont(const std::string& fontFile) {
  if (!fontFile.empty()) {
    if (fontFile.front() == '/' && fileExists(fontFile)) return fontFile;
    const std::string assets = PictureCatalogue::instance().assetsDir();
    for (const std::string& c : {assets + "/" + fontFile, assets + "/fonts/" + fontFile}) {
      if (fileExists(c)) return c;
    }
  }
  for (const char* fallback : kFallbackFonts) {
    if (!fileExists(fallback)) continue;
    if (!fontFile.empty()) {
      logOnce("font:" + fontFile, "Font " + fontFile + " not found, using " + fallback);
    }
    return fallback;
  }
  logOnce("font-missing",
          "No font found: text is not drawn (put one in the assets' fonts folder, or install "
          "fonts-dejavu-core)");
  return {};
}

Font::Font(void* face) : face_(face) {
  const FT_Size_Metrics& m = asFace(face)->size->metrics;
  ascent_ = ceilPixels(m.ascender);
  lineSkip_ = std::max(1, ceilPixels(m.height));
}

Font::~Font() {
  FT_Done_Face(asFace(face_));
}

Font* Font::get(const std::string& fontFile, int px) {
  px = std::clamp(px, 4, 400);
  FontTable& t = table();
  const auto key = std::make_pair(fontFile, px);
  if (auto it = t.fonts.find(key); it != t.fonts.end()) return it->second.get();
  // The entry is made before the font is opened, so a failure below leaves a null that later calls
  // return without another try, until clearFonts().
  std::unique_ptr<Font>& slot = t.fonts[key];
  if (!t.library && !t.failed && FT_Init_FreeType(&t.library) != 0) {
    t.failed = true;
    t.library = nullptr;
    log("Text drawing off: FreeType could not start");
  }
  const std::string path = resolveFont(fontFile);
  if (!t.library || path.empty()) return nullptr;
  FT_Face face = nullptr;
  if (FT_New_Face(t.library, path.c_str(), 0, &face) != 0 ||
      FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(px)) != 0) {
    if (face) FT_Done_Face(face);
    logOnce("font-open:" + path, "Font unreadable: " + path);
    return nullptr;
  }
  slot = std::make_unique<Font>(face);
  return slot.get();
}

int Font::width(const std::string& text) const {
  return walkLine(asFace(face_), text, [](FT_GlyphSlot, int) {});
}

std::optional<Bitmap> Font::render(const std::string& text) const {
  if (text.empty()) return std::nullopt;
  FT_Face face = asFace(face_);
  const std::vector<std::string> lines = linesOf(text);
  std::vector<int> widths;
  int widest = 0;
  for (const std::string& l : lines) {
    widths.push_back(width(l));
    widest = std::max(widest, widths.back());
  }
  // The descender is negative below the baseline: -230 in 26.6 gives floor -4, so 4 pixels of
  // depth.
  const int descent = -floorPixels(face->size->metrics.descender);
  Bitmap b;
  b.width = std::max(1, widest);
  // Only the gaps between lines count a full skip: two lines with skip 19, ascent 15 and descent 4
  // make 19 + 15 + 4 = 38 rows.
  b.height = static_cast<int>(lines.size() - 1) * lineSkip_ + ascent_ + descent;
  b.rgba.assign(static_cast<std::size_t>(b.width) * b.height * 4, 0);
  for (std::size_t i = 0; i < b.rgba.size(); i += 4)
    b.rgba[i] = b.rgba[i + 1] = b.rgba[i + 2] = 255;
  for (std::size_t n = 0; n < lines.size(); ++n) {
    const int left = (widest - widths[n]) / 2;
    const int baseline = static_cast<int>(n) * lineSkip_ + ascent_;
    walkLine(face, lines[n], [&](FT_GlyphSlot g, int pen) {
      const FT_Bitmap& glyph = g->bitmap;
      for (unsigned row = 0; row < glyph.rows; ++row) {
        const int y = baseline - g->bitmap_top + static_cast<int>(row);
        if (y < 0 || y >= b.height) continue;
        for (unsigned col = 0; col < glyph.width; ++col) {
          const int x = left + pen + g->bitmap_left + static_cast<int>(col);
          if (x < 0 || x >= b.width) continue;
          std::uint8_t& alpha = b.rgba[(static_cast<std::size_t>(y) * b.width + x) * 4 + 3];
          // Boxes of neighbouring glyphs may overlap; the larger coverage wins, so one glyph's
          // empty pixels do not wipe out another's ink.
          alpha = std::max(alpha, glyph.buffer[row * glyph.pitch + col]);
        }
      }
    });
  }
  return b;
}

std::optional<Bitmap> renderText(const std::string& text, const std::string& fontFile, int px) {
  if (text.empty()) return std::nullopt;
  Font* font = Font::get(fontFile, px);
  return font ? font->render(text) : std::nullopt;
}

void clearFonts() {
  // Every pointer Font::get() handed out dangles after this. Failed entries go too, so a missing
  // font is looked for again; the library stays up.
  table().fonts.clear();
}

}  // namespace eng::media

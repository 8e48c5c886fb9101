// Text for every drawing back-end, set with FreeType: labels and the names on placeholders.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "eng_media/pictures.h"

namespace eng::media {

// The font file a label naming `fontFile` is drawn with: the file under the assets folder (or its
// fonts/ folder) when it exists, else the system's own (DejaVu Sans on the desktop, Roboto on a
// device). Empty when no usable font exists at all.
std::string resolveFont(const std::string& fontFile);

// A TrueType font at a pixel size; the fonts are opened once and kept. Frame thread only.
class Font {
 public:
  // Null when no font can be had (logged once).
  static Font* get(const std::string& fontFile, int px);
  int lineSkip() const { return lineSkip_; }
  int width(const std::string& text) const;
  // The lines of `text` (split at '\n') in white, each centred across the widest: the alpha
  // holds the glyphs' coverage. Empty text gives nothing.
  std::optional<Bitmap> render(const std::string& text) const;

  // Takes over an FT_Face with its pixel size set.
  explicit Font(void* face);
  ~Font();
  Font(const Font&) = delete;
  Font& operator=(const Font&) = delete;

 private:
  void* face_ = nullptr;  // FT_Face
  int lineSkip_ = 0;
  int ascent_ = 0;
};

// A label's text as `Font::render` sets it, in its font (or the fallback) at `px` pixels.
std::optional<Bitmap> renderText(const std::string& text, const std::string& fontFile, int px);

// Forgets the fonts (they are opened again on demand).
void clearFonts();

}  // namespace eng::media

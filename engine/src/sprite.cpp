/*
 * Answers how large a named picture is, and gives sprites and frame animations that size. Manifest
 * lines fill a table of declared sizes. The first question about a name settles it from the probe
 * or a file check, with a placeholder when neither finds it, and the answer is cached until that
 * name is declared again or the catalogue is reset. A sprite takes its extent when its picture is
 * set, so a manifest loaded later does not resize existing sprites.
 */
#include "eng/sprite.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "eng/renderer.h"
#include "eng/services.h"

namespace eng {

namespace {
constexpr Extent kDefaultPictureSize{64, 64};
}

PictureCatalogue& PictureCatalogue::instance() {
  static PictureCatalogue catalogue;
  return catalogue;
}

bool PictureCatalogue::loadManifest(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    log(("Picture manifest not readable: " + path).c_str());
    return false;
  }
  std::ostringstream text;
  text << in.rdbuf();
  declareManifest(text.str());
  return true;
}

void PictureCatalogue::declareManifest(std::string_view text) {
  std::istringstream in{std::string(text)};
  std::string line;
  int lineNo = 0;
  while (std::getline(in, line)) {
    ++lineNo;
    // The file is opened in binary, so a line ending in CR LF still carries its CR here and would
    // otherwise end up in the name.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    std::size_t first = line.find_first_not_of(" \t");
    if (first == std::string::npos || line[first] == '#') continue;
    std::istringstream fields(line);
    float w = 0, h = 0;
    std::string name;
    // Width and height come first and the rest of the line is the name, so "32 48 big star.png"
    // declares "big star.png" as 32x48. If either number fails to parse, the name stays empty and
    // the line is rejected below.
    if (fields >> w >> h) {
      std::getline(fields >> std::ws, name);
      while (!name.empty() && (name.back() == ' ' || name.back() == '\t')) name.pop_back();
    }
    // Sizes feed integer pixel arithmetic: anything past the largest texture is a slip.
    const bool sized = w >= 0 && h >= 0 && w <= kMaxPictureSide && h <= kMaxPictureSide;
    if (name.empty() || !sized || name.find('\0') != std::string::npos) {
      log(("Picture manifest line " + std::to_string(lineNo) + " ignored: " + line).c_str());
      continue;
    }
    declare(name, Extent(w, h));
  }
}

void PictureCatalogue::declare(const std::string& name, Extent size) {
  declared_[name] = size;
  // Forget the cached answer, or sizeOf would go on returning the size found before this
  // declaration.
  resolved_.erase(name);
}

// The probe's size wins over the declared one, which then serves only for a picture the probe
// cannot find. An empty name gets an empty extent and is neither cached nor logged.
Extent PictureCatalogue::sizeOf(const std::string& name) {
  if (name.empty()) return {};
  auto it = resolved_.find(name);
  if (it != resolved_.end()) return it->second.size;

  Entry e;
  auto declared = declared_.find(name);
  std::string path = assetsDir_.empty() ? name : assetsDir_ + "/" + name;
  if (probe_) {
    if (std::optional<Extent> s = probe_(path)) {
      e.size = *s;
      e.placeholder = false;
    }
  } else {
    // Without a back-end to read files, an existing file takes its declared size.
    std::error_code ec;
    if (std::filesystem::is_regular_file(path, ec)) {
      e.size = declared != declared_.end() ? declared->second : kDefaultPictureSize;
      e.placeholder = false;
    }
  }
  if (e.placeholder) {
    e.size = declared != declared_.end() ? declared->second : kDefaultPictureSize;
    log(("Picture not found, placeholder " + std::to_string(static_cast<int>(e.size.width)) + "x" +
         std::to_string(static_cast<int>(e.size.height)) + ": " + name)
            .c_str());
  }
  // Misses are cached too, so a missing picture is logged once and not at every call.
  resolved_.emplace(name, e);
  return e.size;
}

std::vector<std::string> PictureCatalogue::undeclaredAsked() const {
  std::vector<std::string> names;
  for (const auto& [name, entry] : resolved_) {
    if (!isDeclared(name)) names.push_back(name);
  }
  std::sort(names.begin(), names.end());
  return names;
}

bool PictureCatalogue::isPlaceholder(const std::string& name) {
  if (name.empty()) return true;
  // Called for its side effect: it puts the entry in the cache, so the lookup below finds a
  // settled one.
  sizeOf(name);
  return resolved_[name].placeholder;
}

// The assets folder and the probe are kept; only what was declared and resolved goes.
void PictureCatalogue::reset() {
  declared_.clear();
  resolved_.clear();
}

Sprite* Sprite::make(const std::string& picture) {
  auto* s = new Sprite();
  s->setUp(picture);
  return intoPool(s);
}

bool Sprite::setUp(const std::string& picture) {
  setPivot({0.5f, 0.5f});
  setPicture(picture);
  return true;
}

void Sprite::setPicture(const std::string& picture) {
  picture_ = picture;
  setExtent(PictureCatalogue::instance().sizeOf(picture));
}

void Sprite::paint(Renderer& r, const Affine& nodeToWorld) {
  r.drawPicture(picture_, extent(), nodeToWorld, alpha(), isMirrored(), color_);
}

std::shared_ptr<Flipbook> Flipbook::make(std::vector<std::string> frames, float secondsPerFrame,
                                         unsigned loops) {
  // Resolved once here, so a missing frame is logged when the animation is defined.
  for (const std::string& f : frames) PictureCatalogue::instance().sizeOf(f);
  return std::make_shared<Flipbook>(std::move(frames), secondsPerFrame, loops);
}

}  // namespace eng

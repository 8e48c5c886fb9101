// Sprites made from pictures, the picture catalogue and frame animations.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "eng/node.h"

namespace eng {

// Gives each picture's size: the file's own when it exists under the assets folder (read by a
// media back-end's probe), else the size declared in the manifest, else 64 x 64. A picture not
// found as a file is a placeholder; it is logged once per name.
class PictureCatalogue {
 public:
  static PictureCatalogue& instance();

  // Manifest lines: "<width> <height> <name>" (the name may hold spaces); '#' comments. Sizes
  // lie in [0, kMaxPictureSide]; a line that does not fit is ignored with a log line.
  // Returns false (and logs) when the file cannot be read.
  bool loadManifest(const std::string& path);
  void declareManifest(std::string_view text);
  static constexpr float kMaxPictureSide = 16384.0f;
  void declare(const std::string& name, Extent size);
  void setAssetsDir(const std::string& dir) { assetsDir_ = dir; }
  const std::string& assetsDir() const { return assetsDir_; }
  // A back-end installs this to read real files' sizes (returns nullopt when absent).
  using Probe = std::function<std::optional<Extent>(const std::string& path)>;
  void setProbe(Probe probe) { probe_ = std::move(probe); }

  Extent sizeOf(const std::string& name);
  bool isPlaceholder(const std::string& name);
  bool isDeclared(const std::string& name) const { return declared_.count(name) != 0; }
  // Names asked for since the last reset that no manifest line declares, sorted. The headless
  // build stands every picture in by its declared size, so the tests require this to stay empty.
  std::vector<std::string> undeclaredAsked() const;
  // Forgets the manifest and what was resolved; the probe and the assets folder stay.
  void reset();

 private:
  struct Entry {
    Extent size;
    bool placeholder = true;
  };
  std::unordered_map<std::string, Extent> declared_;
  std::unordered_map<std::string, Entry> resolved_;
  std::string assetsDir_ = "assets";
  Probe probe_;
};

enum class BlendFactor { Zero, One, SrcAlpha, OneMinusSrcAlpha, DstAlpha, OneMinusDstAlpha };
struct Blend {
  BlendFactor src = BlendFactor::One;
  BlendFactor dst = BlendFactor::OneMinusSrcAlpha;
  bool operator==(const Blend&) const = default;
};

class Sprite : public Node {
 public:
  // Never fails: a missing picture is a placeholder of its declared size.
  static Sprite* make(const std::string& picture);
  const char* kind() const override { return "Sprite"; }
  bool setUp(const std::string& picture);

  // Takes the whole new picture and its size; keeps position, anchor, scale and rotation.
  void setPicture(const std::string& picture);
  const std::string& pictureName() const { return picture_; }
  void setBlend(const Blend& b) { blend_ = b; }
  const Blend& blend() const { return blend_; }
  // Tint multiplied into the picture's colour (white: unchanged).
  void setColour(const Rgb& c) { color_ = c; }
  const Rgb& colour() const { return color_; }
  void paint(Renderer& r, const Affine& nodeToWorld) override;

 private:
  std::string picture_;
  Blend blend_;
  Rgb color_;
};

// A list of picture names shown one after another, d seconds each. Repeats and gaps allowed.
// Shared by every flipThrough made from it.
class Flipbook {
 public:
  static std::shared_ptr<Flipbook> make(std::vector<std::string> frames, float secondsPerFrame,
                                        unsigned loops = 1);
  const std::vector<std::string>& frames() const { return frames_; }
  float secondsPerFrame() const { return delay_; }
  unsigned loops() const { return loops_; }
  float duration() const { return delay_ * static_cast<float>(frames_.size()) * loops_; }

  Flipbook(std::vector<std::string> frames, float delay, unsigned loops)
      : frames_(std::move(frames)), delay_(delay), loops_(loops) {}

 private:
  std::vector<std::string> frames_;
  float delay_ = 0.0f;
  unsigned loops_ = 1;
};

}  // namespace eng

// Pictures for every drawing back-end (the desktop's SDL drawing, the device's GLES drawing):
// PNG and JPEG files read with libpng and libjpeg, which build for a device as well, and the
// placeholders that stand in for pictures we do not have. No SDL, no JNI.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "eng/canvas.h"

namespace eng::media {

// Straight (not premultiplied) RGBA, 4 bytes a pixel, top row first.
struct Bitmap {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgba;
  bool opaque() const;
};

// Reads a PNG or JPEG file, told apart by its first bytes. Nullopt when it cannot be read, with
// the reason in `error`.
std::optional<Bitmap> readPictureFile(const std::string& path, std::string* error = nullptr);
// The picture's size from the file's header, without decoding it.
std::optional<Extent> pictureFileSize(const std::string& path);
bool writePng(const std::string& path, const Bitmap& bitmap, std::string* error = nullptr);
// The same from rows of RGBA bytes `stride` bytes apart (a surface's own memory, uncopied).
bool writePng(const std::string& path, int width, int height, const std::uint8_t* rgba, int stride,
              std::string* error = nullptr);

// The colour of the premultiplied copy: c * a / 255, rounded.
PixelImagePtr premultiplied(const Bitmap& bitmap);

// What a particle shows when its description names no picture: a soft white dot, 32 x 32.
const Bitmap& particleDot();

// Pictures by name, each looked up once: the file under the picture catalogue's assets folder
// when it reads, else a placeholder of the declared size (a rectangle in the name's colour with
// a darker rim and the name written on it). Frame thread only.
class PictureStore {
 public:
  static PictureStore& instance();
  // Never empty.
  const Bitmap& bitmap(const std::string& name);
  // Premultiplied, for render textures.
  PixelImagePtr pixels(const std::string& name);
  // A real file's size (nullopt when the file is absent or unreadable).
  std::optional<Extent> probe(const std::string& path);
  void clear();
  // Screens come and go: mark() opens a new period and returns it, and releaseUnusedSince()
  // forgets every picture not asked for since that mark (it is read or made again when next
  // asked for), so that what a screen that is gone drew does not stay in memory.
  std::uint64_t mark();
  void releaseUnusedSince(std::uint64_t mark);
  // A back-end has made its own copy of the picture (a texture): the bitmap goes, and is read or
  // made again should anyone ask for it once more. A premultiplied copy stays.
  void handedOver(const std::string& name);
  // The pictures whose pixels the store holds now (bitmaps or premultiplied copies).
  std::size_t held() const;

 private:
  struct Entry {
    Bitmap bitmap;
    PixelImagePtr pixels;
    std::uint64_t used = 0;  // the period of the last request
  };
  Entry& entry(const std::string& name);
  const std::string& pathOf(const std::string& name);
  std::unordered_map<std::string, Entry> byPath_;
  std::unordered_map<std::string, std::optional<Extent>> sizes_;  // by path; nullopt: none
  std::string lookup_;
  std::uint64_t clock_ = 0;
};

// A screen that is gone takes its pictures with it. A drawing back-end tells this, at the start of
// each frame, which scene runs and the game's frame count; a while after the running scene
// changes (once the new one has drawn what it shows), finish() forgets the store's pictures not
// asked for since and answers true, once: the back-end then releases what it made for pictures
// not drawn since since(). Its own clock, frame(), follows the game's frames and runs on when
// they count from naught again (the game launched anew on the same back-end).
class ScreenSweep {
 public:
  void start(const void* running, bool changing, std::uint64_t gameFrame);
  // A tree drawn on its own (tests, benchmarks, screenshots of a subtree): each is a frame.
  void startTree(const void* root) { start(root, false, ++trees_); }
  bool finish();
  std::uint64_t since() const { return since_; }
  std::uint64_t frame() const { return frame_; }

 private:
  const void* screen_ = nullptr;  // the running scene, once it stands alone
  std::uint64_t gameFrame_ = 0;   // the game's count at the last start
  std::uint64_t frame_ = 0;       // the frame being drawn
  std::uint64_t since_ = 0;       // the frame the screen came
  std::uint64_t storeMark_ = 0;
  std::uint64_t trees_ = 0;  // trees drawn by startTree
  bool due_ = false;
};

// Installs the store as the picture catalogue's probe (files give their own size) and as the
// source of render textures' pictures. Safe to call again, for instance after the catalogue was
// reset.
void installPictures();

}  // namespace eng::media

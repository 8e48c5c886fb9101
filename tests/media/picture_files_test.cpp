// Pictures and text without SDL, as every drawing back-end gets them: PNG and JPEG files read by
// their content, files that cannot be read standing in as placeholders, and set text.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

// After <cstdio>: jpeglib.h uses FILE without declaring it.
#include <jpeglib.h>

#include "eng/engine.h"
#include "eng_media/pictures.h"
#include "eng_media/text.h"
#include "media_scenes.h"
#include "support/LogLines.h"

namespace {

namespace fs = std::filesystem;
using eng::media::Bitmap;

using media_scenes::twoTone;

// Pixels lie row after row with no padding, four bytes each in the order red, green, blue, alpha:
// (4, 8) in a bitmap 48 wide starts at byte (8 * 48 + 4) * 4 = 1552. Nothing checks the range, so
// x and y must lie inside the bitmap.
eng::Rgba at(const Bitmap& b, int x, int y) {
  const std::uint8_t* p = &b.rgba[(static_cast<std::size_t>(y) * b.width + x) * 4];
  return {p[0], p[1], p[2], p[3]};
}

// Writes the bitmap's colours as a JPEG of good quality with libjpeg itself.
void writeJpeg(const fs::path& path, const Bitmap& b) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  // A fatal assertion needs a function that returns void, and it leaves this helper, not the test
  // that called it.
  ASSERT_NE(f, nullptr);
  jpeg_compress_struct info{};
  jpeg_error_mgr errors{};
  // The error handler has to be in place before the compressor is created, since creating it can
  // already report an error.
  info.err = jpeg_std_error(&errors);
  jpeg_create_compress(&info);
  jpeg_stdio_dest(&info, f);
  info.image_width = static_cast<JDIMENSION>(b.width);
  info.image_height = static_cast<JDIMENSION>(b.height);
  info.input_components = 3;
  info.in_color_space = JCS_RGB;
  // The defaults depend on the input colour space, so that is set first; the quality comes after
  // them, or they would put their own back.
  jpeg_set_defaults(&info);
  jpeg_set_quality(&info, 95, TRUE);
  jpeg_start_compress(&info, TRUE);
  // Three bytes a pixel: a JPEG has no alpha, so the bitmap's is dropped here.
  std::vector<std::uint8_t> row(static_cast<std::size_t>(b.width) * 3);
  // jpeg_write_scanlines moves next_scanline on, which is what ends this loop.
  while (info.next_scanline < info.image_height) {
    for (int x = 0; x < b.width; ++x) {
      const eng::Rgba c = at(b, x, static_cast<int>(info.next_scanline));
      row[x * 3] = c.r;
      row[x * 3 + 1] = c.g;
      row[x * 3 + 2] = c.b;
    }
    JSAMPROW rows[] = {row.data()};
    jpeg_write_scanlines(&info, rows, 1);
  }
  // Finishing still writes to the file, and libjpeg does not close it, so fclose comes last.
  jpeg_finish_compress(&info);
  jpeg_destroy_compress(&info);
  std::fclose(f);
}

// Colours may drift by the tolerance, as JPEG loses a little, but alpha must match exactly.
bool near(eng::Rgba a, eng::Rgba b, int tolerance) {
  return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
         std::abs(a.b - b.b) <= tolerance && a.a == b.a;
}

class PictureFiles : public media_scenes::AssetsFolder {
 protected:
  testkit::LogLines logs_;
};

TEST_F(PictureFiles, PngAndJpegAreReadByTheirContentWhateverTheirName) {
  const eng::Rgba red{250, 10, 10, 255}, clearBlue{0, 0, 255, 100};
  const Bitmap png = twoTone(40, 20, red, clearBlue);
  ASSERT_TRUE(eng::media::writePng((assets_ / "Two.png").string(), png));
  writeJpeg(assets_ / "Two.jpg", twoTone(48, 16, red, {20, 200, 20, 255}));
  // JPEG bytes under a PNG name: a reader that went by the extension would fail on this one.
  fs::copy_file(assets_ / "Two.jpg", assets_ / "Named_Png.png");

  std::string why;
  const std::optional<Bitmap> readPng =
      eng::media::readPictureFile((assets_ / "Two.png").string(), &why);
  ASSERT_TRUE(readPng) << why;
  EXPECT_EQ(readPng->rgba, png.rgba);  // alpha and all, exactly
  EXPECT_FALSE(readPng->opaque());
  for (const char* name : {"Two.jpg", "Named_Png.png"}) {
    const std::optional<Bitmap> jpeg = eng::media::readPictureFile((assets_ / name).string(), &why);
    ASSERT_TRUE(jpeg) << name << ": " << why;
    EXPECT_EQ(jpeg->width, 48);
    EXPECT_EQ(jpeg->height, 16);
    EXPECT_TRUE(jpeg->opaque());
    // With libjpeg's default halved colour resolution, blocks are 16 pixels wide and the seam at x
    // = 24 falls inside the second. Columns 4 and 44 lie in the first and third, clear of its
    // smearing.
    EXPECT_TRUE(near(at(*jpeg, 4, 8), red, 8)) << name;
    EXPECT_TRUE(near(at(*jpeg, 44, 8), {20, 200, 20, 255}, 8)) << name;
  }
  // The catalogue takes the files' own sizes over what the manifest says.
  auto& pictures = eng::PictureCatalogue::instance();
  pictures.declare("Two.jpg", eng::Extent(10, 10));
  EXPECT_EQ(pictures.sizeOf("Two.jpg"), eng::Extent(48, 16));
  EXPECT_FALSE(pictures.isPlaceholder("Two.jpg"));
  EXPECT_EQ(eng::media::pictureFileSize((assets_ / "Two.png").string()), eng::Extent(40, 20));
  // Render textures get the premultiplied pixels.
  const eng::PixelImagePtr pixels = eng::picturePixels("Two.png", eng::Extent(40, 20));
  ASSERT_TRUE(pixels);
  // The blue byte of pixel (30, 5), in the half-clear right half: (255 * 100 + 127) / 255 = 100,
  // where the 127 rounds to the nearest.
  EXPECT_EQ(pixels->rgba[(5 * 40 + 30) * 4 + 2], (255 * 100 + 127) / 255);
}

TEST_F(PictureFiles, AFileThatCannotBeReadIsAPlaceholderOfItsDeclaredSizeSaidOnce) {
  // This one starts as a PNG does and breaks off after that, while Text.jpg has no picture header
  // at all; both must end up as placeholders.
  std::ofstream(assets_ / "Broken.png") << "\x89PNG\r\n\x1a\n but nothing of a picture follows";
  std::ofstream(assets_ / "Text.jpg") << "a letter, not a picture";
  auto& pictures = eng::PictureCatalogue::instance();
  pictures.declare("Broken.png", eng::Extent(90, 30));
  pictures.declare("Text.jpg", eng::Extent(40, 40));
  pictures.declare("Missing.png", eng::Extent(16, 24));
  struct Case {
    const char* name;
    int width, height;
  };
  for (const Case& c :
       {Case{"Broken.png", 90, 30}, Case{"Text.jpg", 40, 40}, Case{"Missing.png", 16, 24}}) {
    EXPECT_TRUE(pictures.isPlaceholder(c.name)) << c.name;
    // The second request must give the same placeholder without adding to the log lines counted
    // below.
    for (int twice = 0; twice < 2; ++twice) {
      const Bitmap& b = eng::media::PictureStore::instance().bitmap(c.name);
      EXPECT_EQ(b.width, c.width) << c.name;
      EXPECT_EQ(b.height, c.height) << c.name;
      const eng::Rgba colour = eng::placeholderColor(c.name);
      EXPECT_EQ(at(b, 2, 2), colour) << "inside its darker rim, the name's own colour";
    }
  }
  // One line each for Broken.png and Text.jpg, however often they were asked for; Missing.png has
  // no file to be unreadable.
  EXPECT_EQ(logs_.mentioning("Picture unreadable, drawn as a placeholder"), 2u);
  EXPECT_EQ(logs_.mentioning("Broken.png"), 2u);  // unreadable, and a placeholder of 90x30
}

TEST_F(PictureFiles, TextIsSetInLinesCentredInWhite) {
  eng::media::Font* font = eng::media::Font::get("Marker Felt.ttf", 30);
  ASSERT_NE(font, nullptr) << "the fallback font (fonts-dejavu-core)";
  const std::optional<Bitmap> one = eng::media::renderText("Hello", "Marker Felt.ttf", 30);
  const std::optional<Bitmap> two = eng::media::renderText("Hello\nHi", "Marker Felt.ttf", 30);
  ASSERT_TRUE(one && two);
  EXPECT_EQ(one->width, font->width("Hello"));
  EXPECT_EQ(two->width, one->width);
  EXPECT_EQ(two->height, one->height + font->lineSkip());
  EXPECT_GT(font->width("Hello"), font->width("Hi"));
  int inked = 0;
  for (std::size_t i = 0; i < one->rgba.size(); i += 4) {
    // Each pixel is white, even where nothing is drawn; the letters' shape is in the alpha alone.
    EXPECT_EQ(one->rgba[i] + one->rgba[i + 1] + one->rgba[i + 2], 3 * 255);
    inked += one->rgba[i + 3] > 128;
  }
  EXPECT_GT(inked, 60);
  // The short second line sits in the middle: its ink starts well right of the first line's.
  auto firstInk = [](const Bitmap& b, int y0, int y1) {
    for (int x = 0; x < b.width; ++x) {
      for (int y = y0; y < y1; ++y) {
        if (at(b, x, y).a > 128) return x;
      }
    }
    return b.width;
  };
  // The second line starts one line skip down, so this row parts the two lines' ink.
  const int skip = font->lineSkip();
  EXPECT_GT(firstInk(*two, skip, two->height), firstInk(*two, 0, skip) + 5);
  EXPECT_FALSE(eng::media::renderText("", "Marker Felt.ttf", 30));
  // The font was asked for once directly and again by the renderings, yet its absence is told
  // once.
  EXPECT_EQ(logs_.mentioning("Font Marker Felt.ttf not found"), 1u);
}

}  // namespace

// PNG through libpng's simplified interface, JPEG through libjpeg.
#include <csetjmp>
#include <cstddef>
#include <cstdio>
#include <memory>

// After <cstddef> and <cstdio>: jpeglib.h uses size_t and FILE without declaring them.
#include <jpeglib.h>
#include <png.h>

#include "eng_media/pictures.h"

namespace eng::media {

namespace {

struct FileCloser {
  void operator()(std::FILE* f) const { std::fclose(f); }
};
using FilePtr = std::unique_ptr<std::FILE, FileCloser>;

enum class Kind { Png, Jpeg, Other };

Kind kindOf(std::FILE* f) {
  unsigned char head[8] = {};
  const std::size_t n = std::fread(head, 1, sizeof head, f);
  std::rewind(f);
  if (n >= 8 && png_sig_cmp(head, 0, 8) == 0) return Kind::Png;
  if (n >= 3 && head[0] == 0xFF && head[1] == 0xD8 && head[2] == 0xFF) return Kind::Jpeg;
  return Kind::Other;
}

void say(std::string* error, const std::string& why) {
  if (error) *error = why;
}

std::optional<Bitmap> readPng(std::FILE* f, bool sizeOnly, std::string* error) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_stdio(&image, f)) {
    say(error, image.message);
    return std::nullopt;
  }
  Bitmap b;
  b.width = static_cast<int>(image.width);
  b.height = static_cast<int>(image.height);
  if (sizeOnly) {
    png_image_free(&image);
    return b;
  }
  image.format = PNG_FORMAT_RGBA;
  b.rgba.resize(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, b.rgba.data(), 0, nullptr)) {
    say(error, image.message);
    png_image_free(&image);
    return std::nullopt;
  }
  return b;
}

// libjpeg reports a broken file by calling the error handler, which must not return: it jumps
// back to the reading function, which owns no C++ object that the jump could skip.
struct JpegErrors {
  jpeg_error_mgr manager{};
  std::jmp_buf jump{};
  char message[JMSG_LENGTH_MAX] = {};
};

void onJpegError(j_common_ptr info) {
  auto* errors = reinterpret_cast<JpegErrors*>(info->err);
  (*info->err->format_message)(info, errors->message);
  std::longjmp(errors->jump, 1);
}

// Reads the header into `width` and `height` and, unless `rows` is null, the pixels as RGB rows
// into `rows`. False on a broken file, with the reason in `errors.message`. Everything it changes
// lives in the caller's frame, so the jump leaves nothing of it indeterminate.
bool decodeJpeg(std::FILE* f, jpeg_decompress_struct& info, JpegErrors& errors, int& width,
                int& height, std::vector<std::uint8_t>* rows) {
  info.err = jpeg_std_error(&errors.manager);
  errors.manager.error_exit = onJpegError;
  if (setjmp(errors.jump)) {
    jpeg_destroy_decompress(&info);
    return false;
  }
  jpeg_create_decompress(&info);
  jpeg_stdio_src(&info, f);
  jpeg_read_header(&info, TRUE);
  width = static_cast<int>(info.image_width);
  height = static_cast<int>(info.image_height);
  if (rows != nullptr) {
    info.out_color_space = JCS_RGB;
    jpeg_start_decompress(&info);
    rows->resize(static_cast<std::size_t>(width) * height * 3);
    while (info.output_scanline < info.output_height) {
      JSAMPROW row = rows->data() + static_cast<std::size_t>(info.output_scanline) * width * 3;
      jpeg_read_scanlines(&info, &row, 1);
    }
    jpeg_finish_decompress(&info);
  }
  jpeg_destroy_decompress(&info);
  return true;
}

std::optional<Bitmap> readJpeg(std::FILE* f, bool sizeOnly, std::string* error) {
  jpeg_decompress_struct info{};
  JpegErrors errors;
  Bitmap b;
  std::vector<std::uint8_t> rgb;
  if (!decodeJpeg(f, info, errors, b.width, b.height, sizeOnly ? nullptr : &rgb)) {
    say(error, errors.message);
    return std::nullopt;
  }
  if (sizeOnly) return b;
  b.rgba.resize(static_cast<std::size_t>(b.width) * b.height * 4);
  for (std::size_t i = 0, o = 0; i < rgb.size(); i += 3, o += 4) {
    b.rgba[o] = rgb[i];
    b.rgba[o + 1] = rgb[i + 1];
    b.rgba[o + 2] = rgb[i + 2];
    b.rgba[o + 3] = 255;
  }
  return b;
}

std::optional<Bitmap> read(const std::string& path, bool sizeOnly, std::string* error) {
  FilePtr f(std::fopen(path.c_str(), "rb"));
  if (!f) {
    say(error, "cannot open the file");
    return std::nullopt;
  }
  switch (kindOf(f.get())) {
    case Kind::Png:
      return readPng(f.get(), sizeOnly, error);
    case Kind::Jpeg:
      return readJpeg(f.get(), sizeOnly, error);
    case Kind::Other:
      break;
  }
  say(error, "neither PNG nor JPEG");
  return std::nullopt;
}

}  // namespace

bool Bitmap::opaque() const {
  for (std::size_t i = 3; i < rgba.size(); i += 4) {
    if (rgba[i] != 255) return false;
  }
  return true;
}

std::optional<Bitmap> readPictureFile(const std::string& path, std::string* error) {
  return read(path, false, error);
}

std::optional<Extent> pictureFileSize(const std::string& path) {
  const std::optional<Bitmap> head = read(path, true, nullptr);
  if (!head) return std::nullopt;
  return Extent(static_cast<float>(head->width), static_cast<float>(head->height));
}

bool writePng(const std::string& path, const Bitmap& bitmap, std::string* error) {
  return writePng(path, bitmap.width, bitmap.height, bitmap.rgba.data(), bitmap.width * 4, error);
}

bool writePng(const std::string& path, int width, int height, const std::uint8_t* rgba, int stride,
              std::string* error) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(width);
  image.height = static_cast<png_uint_32>(height);
  image.format = PNG_FORMAT_RGBA;
  // Screenshots are written many to a run: zlib's quick setting, for files a little larger in a
  // fraction of the time.
  image.flags = PNG_IMAGE_FLAG_FAST;
  // The stride counts components: one byte each here.
  if (!png_image_write_to_file(&image, path.c_str(), 0, rgba, stride, nullptr)) {
    say(error, image.message);
    return false;
  }
  return true;
}

PixelImagePtr premultiplied(const Bitmap& bitmap) {
  auto img = std::make_shared<PixelImage>();
  img->width = bitmap.width;
  img->height = bitmap.height;
  img->rgba.resize(bitmap.rgba.size());
  for (std::size_t i = 0; i < bitmap.rgba.size(); i += 4) {
    const int a = bitmap.rgba[i + 3];
    for (int k = 0; k < 3; ++k) {
      img->rgba[i + k] = static_cast<std::uint8_t>((bitmap.rgba[i + k] * a + 127) / 255);
    }
    img->rgba[i + 3] = static_cast<std::uint8_t>(a);
  }
  return img;
}

}  // namespace eng::media

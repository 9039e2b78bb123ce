/*
 * Packs 32-bit pixels into the byte triples libpng takes and has its simplified interface write
 * them. The overload with a path opens the file, hands it to the overload with an open file, and
 * closes it. Either way a failure ends as text in `error`, so callers need to know nothing of
 * libpng or errno.
 */
#include "host/support/png_writer.h"

#include <png.h>

#include <cerrno>
#include <cstring>
#include <vector>

namespace host {

namespace {

// libpng's simplified interface takes the pixels as bytes R, G, B.
std::vector<png_byte> toRgbBytes(const uint32_t* rgb, int width, int height) {
  // Widened before multiplying, so that a large picture does not overflow int.
  std::vector<png_byte> bytes(static_cast<size_t>(width) * static_cast<size_t>(height) * 3);
  png_byte* out = bytes.data();
  for (size_t i = 0, n = static_cast<size_t>(width) * static_cast<size_t>(height); i < n; ++i) {
    // The top byte is dropped: 0x00FF8000 becomes FF, 80, 00.
    uint32_t p = rgb[i];
    *out++ = static_cast<png_byte>(p >> 16);
    *out++ = static_cast<png_byte>(p >> 8);
    *out++ = static_cast<png_byte>(p);
  }
  return bytes;
}

png_image imageHeader(int width, int height) {
  png_image image;
  std::memset(&image, 0, sizeof image);
  // libpng refuses an image whose version is not set; the fields left at zero include its own
  // `opaque` pointer.
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(width);
  image.height = static_cast<png_uint_32>(height);
  image.format = PNG_FORMAT_RGB;
  return image;
}

bool badSize(int width, int height, std::string& error) {
  if (width > 0 && height > 0) return false;
  error = "cannot write a picture of " + std::to_string(width) + " x " + std::to_string(height) +
          " pixels";
  return true;
}

}  // namespace

bool writePng(std::FILE* file, const uint32_t* rgb, int width, int height, std::string& error) {
  // This has to come before toRgbBytes, where a negative size would turn into a huge size_t.
  if (badSize(width, height, error)) return false;
  std::vector<png_byte> bytes = toRgbBytes(rgb, width, height);
  png_image image = imageHeader(width, height);
  if (!png_image_write_to_stdio(&image, file, 0, bytes.data(), 0, nullptr)) {
    // The message lies inside `image`, so it is copied out first.
    error = image.message;
    png_image_free(&image);
    return false;
  }
  if (std::fflush(file) != 0) {
    error = std::strerror(errno);
    return false;
  }
  return true;
}

bool writePng(const std::string& path, const uint32_t* rgb, int width, int height,
              std::string& error) {
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) {
    error = "cannot write " + path + ": " + std::strerror(errno);
    return false;
  }
  std::string why;
  bool ok = writePng(file, rgb, width, height, why);
  // The file is closed whatever happened before, but an earlier reason is kept.
  if (std::fclose(file) != 0 && ok) {
    ok = false;
    why = std::strerror(errno);
  }
  if (!ok) error = "cannot write " + path + ": " + why;
  return ok;
}

}  // namespace host

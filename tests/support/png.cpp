/*
 * Decodes a PNG through libpng's simplified interface: the header gives the size, the pixels
 * arrive as RGB bytes, and each triple is packed into one integer. The image is touched only after
 * decoding succeeds.
 */
#include "support/png.h"

#include <png.h>

#include <cstring>

namespace support {

bool readPng(const std::string& path, Image& image, std::string* error) {
  png_image png;
  std::memset(&png, 0, sizeof png);
  png.version = PNG_IMAGE_VERSION;
  const auto failed = [&] {
    if (error != nullptr) *error = png.message;
    png_image_free(&png);
    return false;
  };
  if (!png_image_begin_read_from_file(&png, path.c_str())) return failed();
  png.format = PNG_FORMAT_RGB;
  std::vector<png_byte> bytes(PNG_IMAGE_SIZE(png));
  if (!png_image_finish_read(&png, nullptr, bytes.data(), 0, nullptr)) return failed();
  image.width = static_cast<int>(png.width);
  image.height = static_cast<int>(png.height);
  image.rgb.resize(static_cast<size_t>(image.width) * image.height);
  for (size_t i = 0; i < image.rgb.size(); ++i) {
    // Red goes highest: bytes 12h, 34h, 56h become 123456h.
    image.rgb[i] =
        uint32_t{bytes[3 * i]} << 16 | uint32_t{bytes[3 * i + 1]} << 8 | bytes[3 * i + 2];
  }
  return true;
}

}  // namespace support

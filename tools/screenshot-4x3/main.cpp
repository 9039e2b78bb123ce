// screenshot-4x3: a screenshot of the headless host (one pixel per emulated pixel: 640 x 350,
// 640 x 200 or the text mode's size) as a PC monitor of the time showed it, 4:3 and 1280 x 960,
// scaled the way the window's F12 screenshots are. For the pictures of the software centres.
//   screenshot-4x3 IN.png OUT.png
#include <png.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "host/support/frame_scaling.h"
#include "host/support/png_writer.h"

namespace {

constexpr int kWidth = 1280;
constexpr int kHeight = 960;

bool readPng(const char* path, std::vector<uint32_t>& rgb, int& width, int& height) {
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path)) return false;
  image.format = PNG_FORMAT_RGB;
  std::vector<png_byte> bytes(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, bytes.data(), 0, nullptr)) return false;
  width = int(image.width);
  height = int(image.height);
  rgb.resize(size_t(width) * size_t(height));
  for (size_t i = 0; i < rgb.size(); ++i)
    rgb[i] = uint32_t(bytes[3 * i]) << 16 | uint32_t(bytes[3 * i + 1]) << 8 | bytes[3 * i + 2];
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fputs("usage: screenshot-4x3 IN.png OUT.png\n", stderr);
    return 2;
  }
  std::vector<uint32_t> frame;
  int width = 0, height = 0;
  if (!readPng(argv[1], frame, width, height)) {
    std::fprintf(stderr, "screenshot-4x3: cannot read %s as a PNG\n", argv[1]);
    return 1;
  }
  std::vector<uint32_t> picture(size_t(kWidth) * kHeight);
  host::scaleFrame(frame.data(), width, height, picture.data(), kWidth, kHeight);
  std::string error;
  if (!host::writePng(argv[2], picture.data(), kWidth, kHeight, error)) {
    std::fprintf(stderr, "screenshot-4x3: %s\n", error.c_str());
    return 1;
  }
  return 0;
}

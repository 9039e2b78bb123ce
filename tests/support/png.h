// Reading the PNG pictures the program writes (screenshots, shots of a script).
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace support {

struct Image {
  int width = 0;
  int height = 0;
  std::vector<uint32_t> rgb;  // 0x00RRGGBB, rows of `width`
  uint32_t at(int x, int y) const { return rgb.at(static_cast<size_t>(y) * width + x); }
};

// Reads a PNG into `image`; false, with libpng's reason in `error` when given, if it is not one.
bool readPng(const std::string& path, Image& image, std::string* error = nullptr);

}  // namespace support

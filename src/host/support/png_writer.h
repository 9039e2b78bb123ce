// Writing a picture of 32-bit RGB pixels (0x00RRGGBB, rows of `width` pixels) as a PNG file.
// Used for screenshots and printed screens by every host.
#pragma once
#include <cstdint>
#include <cstdio>
#include <string>

namespace host {

// Writes (or replaces) the file at `path`. False with a one-line reason in `error`.
bool writePng(const std::string& path, const uint32_t* rgb, int width, int height,
              std::string& error);
// Writes to a file already open for writing (the caller closes it).
bool writePng(std::FILE* file, const uint32_t* rgb, int width, int height, std::string& error);

}  // namespace host

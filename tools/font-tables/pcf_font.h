// A reader for X11 bitmap fonts in the PCF format, compressed with gzip as Debian ships them.
// It keeps what a character-cell converter needs: each glyph's bitmap and metrics by code point,
// and the font's ascent and descent.
#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace fonttables {

struct PcfGlyph {
  int leftBearing = 0;  // pixels from the pen position to the bitmap's left edge
  int width = 0;        // bitmap columns
  int ascent = 0;       // bitmap rows above the baseline
  int descent = 0;      // bitmap rows below it
  // One row after the other, one byte a pixel (0 or 1), width bytes a row.
  std::vector<uint8_t> pixels;
  bool ink(int x, int y) const { return pixels[static_cast<size_t>(y * width + x)] != 0; }
};

struct PcfFont {
  std::string path;
  int fontAscent = 0;
  int fontDescent = 0;
  std::map<char32_t, PcfGlyph> glyphs;  // by encoding (the Unicode code point in a ISO10646 font)
  const PcfGlyph* find(char32_t codePoint) const {
    auto it = glyphs.find(codePoint);
    return it == glyphs.end() ? nullptr : &it->second;
  }
};

// Reads a .pcf.gz (or plain .pcf) file. Throws std::runtime_error with the file name on failure.
PcfFont readPcfFont(const std::string& path);

}  // namespace fonttables

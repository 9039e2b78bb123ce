// Reading a glyph art file: the pictures of one glyph set drawn as text, one character per pixel,
// turned into the bytes the game copies into video memory.
//
// The file, line by line:
//   // a comment                                      (anywhere outside a picture)
//   set NAME FORMAT GLYPHS WIDTH HEIGHT               (first; FORMAT is planar16 or mono)
//   colour CHAR INDEX [words]                         (one per legend character)
//   glyph INDEX NAME...                               (then exactly HEIGHT rows of WIDTH characters)
// Glyphs come in order 0, 1, 2, ... and every one of them is present. In a mono set only the
// palette indices 0 (black, bit 0) and 15 (white, bit 1) exist.
//
// Byte formats. planar16: four plane blocks, plane 0 first; each block the rows top to bottom,
// each row its bytes left to right, bit 7 the leftmost pixel; a pixel's palette index is
// plane0 + 2 * plane1 + 4 * plane2 + 8 * plane3. mono: the rows top to bottom, bytes left to
// right, bit 7 leftmost, 1 white.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace glyph_art {

enum class Format { Planar16, Mono };

struct GlyphSetArt {
  std::string name;
  Format format = Format::Planar16;
  int glyphCount = 0;
  int width = 0;
  int height = 0;
  std::vector<std::string> glyphNames;
  std::vector<uint8_t> bytes;  // glyphCount * bytesPerGlyph()

  int bytesPerRow() const { return width / 8; }
  int bytesPerGlyph() const {
    return bytesPerRow() * height * (format == Format::Planar16 ? 4 : 1);
  }
};

struct ParseResult {
  bool ok = false;
  int errorLine = 0;  // 1-based line of the fault, 0 for the file as a whole
  std::string error;
};

namespace detail {

inline std::vector<std::string_view> splitWords(std::string_view line) {
  std::vector<std::string_view> words;
  size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
    size_t start = i;
    while (i < line.size() && line[i] != ' ' && line[i] != '\t') ++i;
    if (i > start) words.push_back(line.substr(start, i - start));
  }
  return words;
}

inline bool parseInt(std::string_view word, int& value) {
  if (word.empty() || word.size() > 6) return false;
  int v = 0;
  for (char c : word) {
    if (c < '0' || c > '9') return false;
    v = v * 10 + (c - '0');
  }
  value = v;
  return true;
}

inline std::string joinRest(const std::vector<std::string_view>& words, size_t from) {
  std::string out;
  for (size_t i = from; i < words.size(); ++i) {
    if (!out.empty()) out += ' ';
    out += words[i];
  }
  return out;
}

inline bool isBlank(std::string_view line) {
  for (char c : line)
    if (c != ' ' && c != '\t') return false;
  return true;
}

inline bool isComment(std::string_view line) {
  size_t i = 0;
  while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
  return line.substr(i, 2) == "//";
}

}  // namespace detail

// Parses one art file. On success `out` holds the set and its bytes.
inline ParseResult parseGlyphArt(std::string_view text, GlyphSetArt& out) {
  using namespace detail;
  out = GlyphSetArt{};
  std::array<int, 256> legend;
  legend.fill(-1);

  // The file as lines, without line ends (LF or CR LF).
  std::vector<std::string_view> lines;
  {
    size_t start = 0;
    while (start < text.size()) {
      size_t end = text.find('\n', start);
      if (end == std::string_view::npos) end = text.size();
      std::string_view line = text.substr(start, end - start);
      if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
      lines.push_back(line);
      start = end + 1;
    }
  }

  auto fail = [](int line, std::string message) {
    ParseResult r;
    r.errorLine = line;
    r.error = std::move(message);
    return r;
  };

  bool haveSet = false;
  int nextGlyph = 0;
  for (size_t li = 0; li < lines.size(); ++li) {
    const int lineNo = static_cast<int>(li) + 1;
    std::string_view line = lines[li];
    if (isBlank(line) || isComment(line)) continue;
    std::vector<std::string_view> words = splitWords(line);
    std::string_view keyword = words[0];

    if (keyword == "set") {
      if (haveSet) return fail(lineNo, "a second 'set' line");
      if (words.size() != 6) return fail(lineNo, "expected: set NAME FORMAT GLYPHS WIDTH HEIGHT");
      out.name = std::string(words[1]);
      if (words[2] == "planar16") {
        out.format = Format::Planar16;
      } else if (words[2] == "mono") {
        out.format = Format::Mono;
      } else {
        return fail(lineNo, "unknown format '" + std::string(words[2]) + "' (planar16 or mono)");
      }
      if (!parseInt(words[3], out.glyphCount) || !parseInt(words[4], out.width) ||
          !parseInt(words[5], out.height))
        return fail(lineNo, "glyph count, width and height must be numbers");
      if (out.glyphCount < 1 || out.glyphCount > 256)
        return fail(lineNo, "glyph count must be 1..256");
      if (out.width < 8 || out.width % 8 != 0 || out.width > 64)
        return fail(lineNo, "width must be a multiple of 8, at most 64");
      if (out.height < 1 || out.height > 64) return fail(lineNo, "height must be 1..64");
      out.bytes.assign(static_cast<size_t>(out.glyphCount * out.bytesPerGlyph()), 0);
      haveSet = true;
      continue;
    }
    if (!haveSet) return fail(lineNo, "the file must begin with a 'set' line");

    if (keyword == "colour") {
      if (words.size() < 3 || words[1].size() != 1)
        return fail(lineNo, "expected: colour CHAR INDEX [name]");
      const unsigned char c = static_cast<unsigned char>(words[1][0]);
      int index = 0;
      if (!parseInt(words[2], index) || index > 15)
        return fail(lineNo, "colour index must be 0..15");
      if (out.format == Format::Mono && index != 0 && index != 15)
        return fail(lineNo, "a mono set has only the colours 0 (black) and 15 (white)");
      if (legend[c] >= 0) return fail(lineNo, std::string("legend character '") +
                                                  static_cast<char>(c) + "' defined twice");
      if (nextGlyph > 0) return fail(lineNo, "colours must be defined before the first glyph");
      legend[c] = index;
      continue;
    }

    if (keyword == "glyph") {
      int index = 0;
      if (words.size() < 3 || !parseInt(words[1], index))
        return fail(lineNo, "expected: glyph INDEX NAME");
      if (index != nextGlyph)
        return fail(lineNo, "glyph " + std::to_string(index) + " out of order, expected glyph " +
                                std::to_string(nextGlyph));
      if (index >= out.glyphCount)
        return fail(lineNo, "glyph " + std::to_string(index) + " beyond the set's " +
                                std::to_string(out.glyphCount) + " glyphs");
      out.glyphNames.push_back(joinRest(words, 2));

      uint8_t* glyph = out.bytes.data() + static_cast<size_t>(index * out.bytesPerGlyph());
      const int planeBytes = out.bytesPerRow() * out.height;
      for (int row = 0; row < out.height; ++row) {
        const size_t rowLine = li + 1 + static_cast<size_t>(row);
        const int rowNo = static_cast<int>(rowLine) + 1;
        if (rowLine >= lines.size())
          return fail(rowNo, "glyph " + std::to_string(index) + " has " + std::to_string(row) +
                                 " rows, expected " + std::to_string(out.height));
        std::string_view pixels = lines[rowLine];
        if (static_cast<int>(pixels.size()) != out.width)
          return fail(rowNo, "row " + std::to_string(row) + " of glyph " + std::to_string(index) +
                                 " is " + std::to_string(pixels.size()) + " characters wide, expected " +
                                 std::to_string(out.width));
        for (int x = 0; x < out.width; ++x) {
          const unsigned char c = static_cast<unsigned char>(pixels[static_cast<size_t>(x)]);
          const int colour = legend[c];
          if (colour < 0)
            return fail(rowNo, std::string("character '") + static_cast<char>(c) +
                                   "' at column " + std::to_string(x + 1) +
                                   " is not in the legend");
          const int byte = row * out.bytesPerRow() + x / 8;
          const uint8_t bit = static_cast<uint8_t>(0x80 >> (x % 8));
          if (out.format == Format::Mono) {
            if (colour == 15) glyph[byte] |= bit;
          } else {
            for (int plane = 0; plane < 4; ++plane)
              if (colour & (1 << plane)) glyph[plane * planeBytes + byte] |= bit;
          }
        }
      }
      li += static_cast<size_t>(out.height);
      ++nextGlyph;
      continue;
    }

    return fail(lineNo, "unexpected line (a picture row outside a glyph, or an unknown keyword)");
  }

  if (!haveSet) return fail(0, "no 'set' line");
  if (nextGlyph != out.glyphCount)
    return fail(0, "the set has " + std::to_string(nextGlyph) + " glyphs, expected " +
                       std::to_string(out.glyphCount));
  ParseResult r;
  r.ok = true;
  return r;
}

}  // namespace glyph_art

/*
 * Turns coloured pieces of text into a finished bitmap for the black space below or beside the
 * picture. marginText converts the pieces to one byte a character, so that string sizes count as
 * columns from there on, and tries scales from large to small. At each scale arrange splits the
 * text into rows, using wrap for pieces that get rows of their own, and draw paints the first
 * arrangement that fits. No state is kept between calls.
 */
#include "host/sdl/margin_text.h"

#include <algorithm>
#include <string_view>

#include "pc/host_api.h"

namespace host::sdl {
namespace {

constexpr int kCharWidth = 8;  // the BIOS's 8x16 characters
constexpr int kCharHeight = 16;
constexpr int kPad = 2;  // between the text and the picture or the window's edge, per scale
constexpr int kGap = 3;  // characters between two pieces in one row
constexpr int kMonitorWidth = 640;

// A piece as code page 437 bytes.
struct Run {
  std::string bytes;
  uint32_t rgb = 0;
};
using Row = std::vector<Run>;

// Gives one byte for each decoded character, which the column arithmetic relies on. A byte that
// does not decode becomes one '?' and is stepped over singly, so the loop also ends on malformed
// input.
std::string toCp437(std::string_view text) {
  std::string out;
  for (size_t at = 0; at < text.size();) {
    char32_t c = 0;
    const size_t length = pc::decodeUtf8(text, at, c);
    const int byte = length == 0 ? -1 : pc::unicodeToCp437(c);
    out.push_back(byte < 0 ? '?' : static_cast<char>(byte));
    at += length == 0 ? 1 : length;
  }
  return out;
}

size_t rowLength(const Row& row) {
  size_t n = 0;
  for (const Run& r : row) n += r.bytes.size();
  return n;
}

// The piece in rows of at most `columns` characters, broken at its spaces; false when a word is
// longer than a row.
bool wrap(const Run& piece, size_t columns, std::vector<Row>& rows) {
  std::string line;
  size_t at = 0;
  const std::string& s = piece.bytes;
  while (at < s.size()) {
    const size_t space = s.find(' ', at);
    const size_t end = space == std::string::npos ? s.size() : space;
    const std::string word = s.substr(at, end - at);
    // Rows added before this failure stay in the list; arrange empties it at its next call.
    if (word.size() > columns) return false;
    // The 1 is the joining space. With 9 columns, "save game now" gives 4 + 1 + 4 = 9, which still
    // fits, then 9 + 1 + 3 = 13, which starts a second row.
    if (!line.empty() && line.size() + 1 + word.size() > columns) {
      rows.push_back(Row{Run{line, piece.rgb}});
      line.clear();
    }
    if (!line.empty()) line += ' ';
    line += word;
    at = end == s.size() ? end : end + 1;
  }
  if (!line.empty()) rows.push_back(Row{Run{line, piece.rgb}});
  return true;
}

// The pieces in rows of at most `columns`: all in one row where `oneRow` allows and they fit,
// else one piece a row. False when some word does not fit a row at all.
bool arrange(const std::vector<Run>& pieces, size_t columns, bool oneRow, std::vector<Row>& rows) {
  rows.clear();
  if (oneRow) {
    Row row;
    for (const Run& p : pieces) {
      // The gap counts towards the row's length: pieces of 10 and 12 characters need 25 columns.
      if (!row.empty()) row.push_back(Run{std::string(kGap, ' '), 0});
      row.push_back(p);
    }
    if (rowLength(row) <= columns) {
      rows.push_back(row);
      return true;
    }
  }
  for (const Run& p : pieces) {
    if (!wrap(p, columns, rows)) return false;
  }
  return true;
}

MarginPicture draw(const std::vector<Row>& rows, int scale, int x, int y) {
  size_t columns = 0;
  for (const Row& row : rows) columns = std::max(columns, rowLength(row));
  MarginPicture m;
  m.place = Rect{x, y, static_cast<int>(columns) * kCharWidth * scale,
                 static_cast<int>(rows.size()) * kCharHeight * scale};
  m.pixels.assign(static_cast<size_t>(m.place.w) * static_cast<size_t>(m.place.h), 0);
  for (size_t r = 0; r < rows.size(); ++r) {
    int column = 0;
    for (const Run& run : rows[r]) {
      for (const char c : run.bytes) {
        // Where char is signed, codes from 0x80 up would be negative indexes without the cast.
        const uint8_t* glyph = pc::font8x16[static_cast<uint8_t>(c)];
        for (int gy = 0; gy < kCharHeight; ++gy) {
          for (int gx = 0; gx < kCharWidth; ++gx) {
            if ((glyph[gy] & (0x80 >> gx)) == 0) continue;
            for (int sy = 0; sy < scale; ++sy) {
              const size_t py = (r * kCharHeight + gy) * scale + sy;
              uint32_t* line = m.pixels.data() + py * static_cast<size_t>(m.place.w);
              // Each set glyph pixel becomes a square of scale x scale. At scale 2, column 3 and
              // gx 1 start at (3 * 8 + 1) * 2 = 50, so pixels 50 and 51 are filled.
              std::fill_n(line + (column * kCharWidth + gx) * scale, scale, run.rgb);
            }
          }
        }
        ++column;
      }
    }
  }
  return m;
}

}  // namespace

bool operator==(const TextPiece& a, const TextPiece& b) {
  return a.text == b.text && a.rgb == b.rgb;
}
bool operator!=(const TextPiece& a, const TextPiece& b) { return !(a == b); }

bool operator==(const MarginPicture& a, const MarginPicture& b) {
  return a.place.x == b.place.x && a.place.y == b.place.y && a.place.w == b.place.w &&
         a.place.h == b.place.h && a.pixels == b.pixels;
}
bool operator!=(const MarginPicture& a, const MarginPicture& b) { return !(a == b); }

MarginPicture marginText(int outputWidth, int outputHeight, const Rect& picture,
                         const std::vector<TextPiece>& pieces) {
  std::vector<Run> runs;
  for (const TextPiece& p : pieces) {
    if (!p.text.empty()) runs.push_back(Run{toCp437(p.text), p.rgb});
  }
  if (runs.empty() || picture.w <= 0 || picture.h <= 0) return {};
  const int below = outputHeight - (picture.y + picture.h);
  const int beside = outputWidth - (picture.x + picture.w);
  std::vector<Row> rows;
  // A picture 1280 wide starts at scale 2, one 320 wide at 0 raised to 1. Both margins are tried
  // before the scale drops, so larger text beside the picture wins over smaller text below it.
  for (int scale = std::max(1, picture.w / kMonitorWidth); scale >= 1; --scale) {
    const int pad = kPad * scale;
    const int cellW = kCharWidth * scale, cellH = kCharHeight * scale;
    // Below: as wide as the window, as many rows as the margin holds.
    if (below >= cellH + 2 * pad && outputWidth > 2 * pad) {
      // For a 640 x 520 window with the picture at y = 20, scale 1 gives (640 - 4) / 8 = 79
      // columns and (20 - 4) / 16 = 1 row.
      const auto columns = static_cast<size_t>((outputWidth - 2 * pad) / cellW);
      const auto fitRows = static_cast<size_t>((below - 2 * pad) / cellH);
      if (arrange(runs, columns, true, rows) && rows.size() <= fitRows) {
        size_t longest = 0;
        for (const Row& row : rows) longest = std::max(longest, rowLength(row));
        const int width = static_cast<int>(longest) * cellW;
        // Text wider than the picture may spread past its sides but stays in the window. The rows
        // hold at most `columns` characters, so the upper bound cannot fall below pad, as
        // std::clamp requires.
        const int x =
            std::clamp(picture.x + (picture.w - width) / 2, pad, outputWidth - pad - width);
        return draw(rows, scale, x, picture.y + picture.h + pad);
      }
    }
    // Beside: as tall as the picture, centred on it.
    if (beside >= cellW + 2 * pad && picture.h > 2 * pad) {
      const auto columns = static_cast<size_t>((beside - 2 * pad) / cellW);
      const auto fitRows = static_cast<size_t>((picture.h - 2 * pad) / cellH);
      if (arrange(runs, columns, false, rows) && rows.size() <= fitRows) {
        const int height = static_cast<int>(rows.size()) * cellH;
        return draw(rows, scale, picture.x + picture.w + pad, picture.y + (picture.h - height) / 2);
      }
    }
  }
  return {};
}

// The header writes these sizes as plain numbers; this stops the build if they and the constants
// here drift apart.
static_assert(kMarginTextRoom == 2 * (kCharHeight + 2 * kPad),
              "a row of text and its padding, below the picture and as much above");

}  // namespace host::sdl

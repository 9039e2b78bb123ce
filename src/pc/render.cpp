// Frame rendering: the adapter's memory turned into 32-bit RGB pixels through lookup tables.
//
//   mode 10h  Each plane byte is spread by a table into eight 4-bit pixels (pixel i in bits
//             4i..4i+3, the plane's bit in position p); the four planes are ORed together and
//             each pair of pixels is looked up as two RGB values. Lines are read from the CRTC
//             start address on, wrapping at 64 KiB as the scan-out does.
//   mode 6    Each byte is looked up as eight black or white pixels.
//   mode 3    80 x 25 cells of the 8 x 16 font (640 x 400). The attribute's bits 0..3 are the
//             foreground, bits 4..6 the background and bit 7 blinking, as a VGA sets up its
//             text mode (no bright backgrounds): a blinking character shows its background only
//             in the off phase. The cursor is an underline on the cell's scan lines 13 and 14 in
//             the cell's foreground colour, shown in the on phase.
#include "pc/render.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "pc/adapter_state.h"
#include "pc/fonts.h"
#include "pc/mouse_driver.h"

namespace pc {

namespace {

// The BIOS default palette: the EGA's 64-colour values of its 16 colours, with 55h steps.
constexpr uint32_t kPalette[16] = {
    0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
    0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF,
};

constexpr int kCursorFirstLine = 13;
constexpr int kCursorLastLine = 14;

// A byte's eight pixels, leftmost first, as bit 0 of eight nibbles: pixel i in bits 4i..4i+3.
constexpr std::array<uint32_t, 256> makeSpread() {
  std::array<uint32_t, 256> t{};
  for (int b = 0; b < 256; ++b)
    for (int i = 0; i < 8; ++i)
      if (b & (0x80 >> i)) t[b] |= 1u << (4 * i);
  return t;
}

// Two 4-bit pixels (the first in the low nibble) as two RGB values.
struct PixelPair {
  uint32_t first, second;
};
constexpr std::array<PixelPair, 256> makePairs() {
  std::array<PixelPair, 256> t{};
  for (int v = 0; v < 256; ++v) t[v] = {kPalette[v & 15], kPalette[v >> 4]};
  return t;
}

// A byte's eight pixels as all-ones or all-zero masks, leftmost first.
struct EightMasks {
  uint32_t pixel[8];
};
constexpr std::array<EightMasks, 256> makeMasks() {
  std::array<EightMasks, 256> t{};
  for (int b = 0; b < 256; ++b)
    for (int i = 0; i < 8; ++i) t[b].pixel[i] = (b & (0x80 >> i)) ? 0xFFFFFFFFu : 0u;
  return t;
}

constexpr std::array<uint32_t, 256> kSpread = makeSpread();
constexpr std::array<PixelPair, 256> kPairs = makePairs();
constexpr std::array<EightMasks, 256> kMasks = makeMasks();

// Each renderer fills the picture's rows from `first` up to but not including `end`.
void renderEga(const AdapterState& a, uint32_t* rgb, int first, int end) {
  const uint8_t* p0 = a.planes[0];
  const uint8_t* p1 = a.planes[1];
  const uint8_t* p2 = a.planes[2];
  const uint8_t* p3 = a.planes[3];
  uint16_t lineStart = static_cast<uint16_t>(startAddress(a) + first * kEgaLineBytes);
  for (int y = first; y < end; ++y, lineStart = static_cast<uint16_t>(lineStart + kEgaLineBytes)) {
    uint32_t* out = rgb + y * 640;
    uint16_t o = lineStart;
    for (int j = 0; j < kEgaLineBytes; ++j, o = static_cast<uint16_t>(o + 1), out += 8) {
      const uint32_t v = kSpread[p0[o]] | kSpread[p1[o]] << 1 | kSpread[p2[o]] << 2 |
                         kSpread[p3[o]] << 3;
      const PixelPair& q0 = kPairs[v & 0xFF];
      const PixelPair& q1 = kPairs[(v >> 8) & 0xFF];
      const PixelPair& q2 = kPairs[(v >> 16) & 0xFF];
      const PixelPair& q3 = kPairs[v >> 24];
      std::memcpy(out + 0, &q0, sizeof q0);
      std::memcpy(out + 2, &q1, sizeof q1);
      std::memcpy(out + 4, &q2, sizeof q2);
      std::memcpy(out + 6, &q3, sizeof q3);
    }
  }
}

void renderCga(const AdapterState& a, uint32_t* rgb, int first, int end) {
  const uint32_t white = kPalette[15];
  for (int y = first; y < end; ++y) {
    const uint8_t* line = a.b800 + cgaLineOffset(y);
    uint32_t* out = rgb + y * 640;
    for (int j = 0; j < kCgaLineBytes; ++j, out += 8) {
      const uint32_t* m = kMasks[line[j]].pixel;
      for (int i = 0; i < 8; ++i) out[i] = m[i] & white;
    }
  }
}

void renderText(const AdapterState& a, uint32_t* rgb, int first, int end, bool blinkOn) {
  for (int row = first / kTextCellLines; row * kTextCellLines < end; ++row) {
    // The cell's scan lines that lie among the rows asked for.
    const int firstLine = std::max(first - row * kTextCellLines, 0);
    const int endLine = std::min(end - row * kTextCellLines, kTextCellLines);
    for (int column = 0; column < kTextColumns; ++column) {
      const int cell = (row * kTextColumns + column) * 2;
      const uint8_t* glyph = font8x16[a.b800[cell]];
      const uint8_t attribute = a.b800[cell + 1];
      const uint32_t background = kPalette[(attribute >> 4) & 0x07];
      const bool hidden = (attribute & 0x80) && !blinkOn;
      const uint32_t foreground = hidden ? background : kPalette[attribute & 0x0F];
      const uint32_t flip = foreground ^ background;
      uint32_t* out = rgb + (row * kTextCellLines + firstLine) * 640 + column * 8;
      for (int line = firstLine; line < endLine; ++line, out += 640) {
        const uint32_t* m = kMasks[glyph[line]].pixel;
        for (int i = 0; i < 8; ++i) out[i] = background ^ (flip & m[i]);
      }
    }
  }
  if (blinkOn && a.cursorRow < kTextRows && a.cursorColumn < kTextColumns) {
    const int cell = (a.cursorRow * kTextColumns + a.cursorColumn) * 2;
    const uint32_t colour = kPalette[a.b800[cell + 1] & 0x0F];
    for (int line = kCursorFirstLine; line <= kCursorLastLine; ++line) {
      const int y = a.cursorRow * kTextCellLines + line;
      if (y < first || y >= end) continue;
      uint32_t* out = rgb + (a.cursorRow * kTextCellLines + line) * 640 + a.cursorColumn * 8;
      for (int i = 0; i < 8; ++i) out[i] = colour;
    }
  }
}

}  // namespace

uint32_t paletteRgb(int index) { return kPalette[index & 15]; }

FrameSize currentFrameSize() {
  switch (adapterState().mode) {
    case VideoMode::Ega640x350: return {640, kEgaLines};
    case VideoMode::Cga640x200: return {640, kCgaLines};
    case VideoMode::Text80x25: return {640, kTextRows * kTextCellLines};
  }
  return {640, kTextRows * kTextCellLines};
}

bool blinkOnInFrame(uint64_t frameNumber) { return ((frameNumber >> 3) & 1) == 0; }

namespace {

// Whether the text cursor's underline shows against its cell as the off phase draws it: not when
// the cell's scan lines there are all of the cursor's colour already.
bool cursorShows(const AdapterState& a) {
  if (a.cursorRow >= kTextRows || a.cursorColumn >= kTextColumns) return false;
  const int cell = (a.cursorRow * kTextColumns + a.cursorColumn) * 2;
  const uint8_t attribute = a.b800[cell + 1];
  const uint32_t cursor = kPalette[attribute & 0x0F];
  const uint32_t background = kPalette[(attribute >> 4) & 0x07];
  const uint32_t foreground = (attribute & 0x80) ? background : cursor;
  const uint8_t* glyph = font8x16[a.b800[cell]];
  for (int line = kCursorFirstLine; line <= kCursorLastLine; ++line) {
    if (glyph[line] != 0xFF && background != cursor) return true;
    if (glyph[line] != 0x00 && foreground != cursor) return true;
  }
  return false;
}

bool rowHasBlinkingCharacters(const AdapterState& a, int row) {
  const uint8_t* cells = a.b800 + row * kTextColumns * 2;
  for (int column = 0; column < kTextColumns; ++column)
    if ((cells[column * 2 + 1] & 0x80) != 0) return true;
  return false;
}

}  // namespace

bool pictureBlinks() {
  const AdapterState& a = adapterState();
  if (a.mode != VideoMode::Text80x25) return false;
  if (cursorShows(a)) return true;
  for (int row = 0; row < kTextRows; ++row)
    if (rowHasBlinkingCharacters(a, row)) return true;
  return false;
}

bool pictureRowBlinks(int y) {
  const AdapterState& a = adapterState();
  if (a.mode != VideoMode::Text80x25 || y < 0 || y >= kTextRows * kTextCellLines) return false;
  const int row = y / kTextCellLines;
  const int line = y % kTextCellLines;
  if (a.cursorRow == row && line >= kCursorFirstLine && line <= kCursorLastLine && cursorShows(a))
    return true;
  return rowHasBlinkingCharacters(a, row);
}

uint64_t nextBlinkChangeFrame(uint64_t frameNumber) { return (frameNumber / 8 + 1) * 8; }

FrameSize renderFrame(uint32_t* rgb, bool blinkOn) {
  const FrameSize size = currentFrameSize();
  renderRows(rgb, 0, size.height, blinkOn);
  return size;
}

void renderRows(uint32_t* rgb, int first, int end, bool blinkOn) {
  const AdapterState& a = adapterState();
  const FrameSize size = currentFrameSize();
  first = std::max(first, 0);
  end = std::min(end, size.height);
  if (first >= end) return;
  switch (a.mode) {
    case VideoMode::Ega640x350:
      renderEga(a, rgb, first, end);
      break;
    case VideoMode::Cga640x200:
      renderCga(a, rgb, first, end);
      break;
    case VideoMode::Text80x25:
      renderText(a, rgb, first, end, blinkOn);
      break;
  }
  drawMousePointer(rgb, size.width, size.height, first, end);
}

}  // namespace pc

// BIOS video service (interrupt 10h): mode set, cursor, and teletype output in the three modes.
//
// The teletype draws straight into the adapter's memory, as the BIOS does, and notes each
// character in the text grid; its own drawing (and its scroll) does not count as drawing over.
#include "pc/bios_video.h"

#include <cstring>

#include "pc/adapter.h"
#include "pc/adapter_state.h"
#include "pc/fonts.h"
#include "pc/frame_clock.h"
#include "pc/machine.h"
#include "pc/picture_changes.h"
#include "pc/ports.h"
#include "pc/text_grid.h"

namespace pc {

namespace {

// The bell: timer channel 2 at 1,193,182 / 1331 = about 896 Hz for a tenth of a second.
constexpr uint16_t kBellDivisor = 1331;
constexpr Nanos kBellLength = 100'000'000;

void drawCharacterEga(AdapterState& a, int row, int column, uint8_t character, uint8_t colour) {
  // Font pixels in the colour, the rest of the 8 x 14 cell black, in every plane; with bit 7 of
  // the colour set, the font pixels are XORed with the colour and the rest stays as it was.
  const uint8_t* glyph = font8x14[character];
  const bool exclusiveOr = colour & 0x80;
  int offset = row * kEgaCellLines * kEgaLineBytes + column;
  for (int line = 0; line < kEgaCellLines; ++line, offset += kEgaLineBytes)
    for (int p = 0; p < 4; ++p) {
      const uint8_t bits = (colour & (1 << p)) ? glyph[line] : 0;
      a.planes[p][offset] = exclusiveOr ? static_cast<uint8_t>(a.planes[p][offset] ^ bits) : bits;
    }
}

void drawCharacterCga(AdapterState& a, int row, int column, uint8_t character) {
  // White on black, whatever the colour.
  const uint8_t* glyph = font8x8[character];
  for (int line = 0; line < kCgaCellLines; ++line)
    a.b800[cgaLineOffset(row * kCgaCellLines + line) + column] = glyph[line];
}

void scrollUpEga(AdapterState& a) {
  constexpr int rowBytes = kEgaCellLines * kEgaLineBytes;
  for (auto& plane : a.planes) {
    std::memmove(plane, plane + rowBytes, kEgaPageBytes - rowBytes);
    std::memset(plane + kEgaPageBytes - rowBytes, 0, rowBytes);
  }
}

void scrollUpCga(AdapterState& a) {
  // A text row is four lines of each bank.
  constexpr int rowBytes = kCgaCellLines / 2 * kCgaLineBytes;
  constexpr int bankBytes = kCgaLines / 2 * kCgaLineBytes;
  for (int bank = 0; bank < 2; ++bank) {
    uint8_t* memory = a.b800 + bank * kCgaBankOffset;
    std::memmove(memory, memory + rowBytes, bankBytes - rowBytes);
    std::memset(memory + bankBytes - rowBytes, 0, rowBytes);
  }
}

void scrollUpText(AdapterState& a, uint8_t fillAttribute) {
  constexpr int rowBytes = kTextColumns * 2;
  constexpr int screenBytes = kTextRows * rowBytes;
  std::memmove(a.b800, a.b800 + rowBytes, screenBytes - rowBytes);
  for (int i = screenBytes - rowBytes; i < screenBytes; i += 2) {
    a.b800[i] = 0x20;
    a.b800[i + 1] = fillAttribute;
  }
}

void lineFeed(AdapterState& a) {
  if (a.cursorRow + 1 < kTextRows) {
    ++a.cursorRow;
    return;
  }
  switch (a.mode) {
    case VideoMode::Ega640x350:
      scrollUpEga(a);
      textGridScrollUp();
      break;
    case VideoMode::Cga640x200:
      scrollUpCga(a);
      textGridScrollUp();
      break;
    case VideoMode::Text80x25:
      // The new row takes the attribute of the cell the cursor is on.
      scrollUpText(a, a.b800[(a.cursorRow * kTextColumns + a.cursorColumn) * 2 + 1]);
      break;
  }
}

void drawCharacter(AdapterState& a, uint8_t character, uint8_t colour) {
  const int row = a.cursorRow, column = a.cursorColumn;
  switch (a.mode) {
    case VideoMode::Ega640x350:
      drawCharacterEga(a, row, column, character, colour);
      textGridNote(column, row, character);
      break;
    case VideoMode::Cga640x200:
      drawCharacterCga(a, row, column, character);
      textGridNote(column, row, character);
      break;
    case VideoMode::Text80x25:
      a.b800[(row * kTextColumns + column) * 2] = character;  // the attribute stays
      break;
  }
}

void ringBell() {
  outPortByte(0x43, 0xB6);  // channel 2, low then high byte, square wave
  outPortByte(0x42, static_cast<uint8_t>(kBellDivisor & 0xFF));
  outPortByte(0x42, static_cast<uint8_t>(kBellDivisor >> 8));
  const uint8_t gate = inPortByte(0x61);
  outPortByte(0x61, static_cast<uint8_t>(gate | 0x03));
  advanceTime(host().now() + kBellLength);
  outPortByte(0x61, static_cast<uint8_t>(gate & ~0x03));
}

}  // namespace

void biosSetVideoMode(uint8_t mode) { adapterSetMode(static_cast<VideoMode>(mode)); }

void biosSetCursor(uint8_t row, uint8_t column) {
  // Kept on the screen, so that teletype output always lands in a cell.
  notePictureChange();  // the text mode shows the cursor
  AdapterState& a = adapterState();
  a.cursorRow = row < kTextRows ? row : kTextRows - 1;
  a.cursorColumn = column < kTextColumns ? column : kTextColumns - 1;
}

void biosReadCursor(uint8_t& row, uint8_t& column) {
  const AdapterState& a = adapterState();
  row = a.cursorRow;
  column = a.cursorColumn;
}

void biosTeletype(uint8_t character, uint8_t colour) {
  notePictureChange();
  AdapterState& a = adapterState();
  switch (character) {
    case 0x0D:
      a.cursorColumn = 0;
      break;
    case 0x0A:
      lineFeed(a);
      break;
    case 0x08:
      if (a.cursorColumn > 0) --a.cursorColumn;
      break;
    case 0x07:
      ringBell();
      break;
    default:
      drawCharacter(a, character, colour);
      if (++a.cursorColumn == kTextColumns) {
        a.cursorColumn = 0;
        lineFeed(a);
      }
      break;
  }
}

}  // namespace pc

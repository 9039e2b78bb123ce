// Glyphs and filled rectangles stored into video memory: planar on EGA/VGA through the Map Mask
// and Set/Reset registers, interleaved even/odd line banks on CGA. Each plane's block (on CGA each
// line) goes to video memory in one call.
#include "display/blit.h"

#include "common/board.h"
#include "display/ega_registers.h"
#include "display/video_modes.h"
#include "pc/video_memory.h"

namespace {

constexpr int kBytesPerLine = 80;
constexpr int kCgaOddBank = 8192;

uint16_t egaOffset(int y, int xBytes) { return static_cast<uint16_t>(y * kBytesPerLine + xBytes); }

// CGA mode 6: even lines in the first 8 KiB, odd lines in the second.
uint16_t cgaOffset(int y, int xBytes) {
  return static_cast<uint16_t>((y / 2) * kBytesPerLine + (y % 2) * kCgaOddBank + xBytes);
}

}  // namespace

// The glyph replaces the whole rectangle; there is no transparent colour.
void drawGlyph(int16_t xBytes, int16_t yPx, int16_t wBytes, int16_t hRows, const uint8_t* bitmap) {
  if (gameState.videoType != CGA) {
    for (int plane = 0; plane < 4; ++plane) {
      setMapMask(static_cast<uint8_t>(1 << plane));
      pc::storeVideoBlock(display.videoBase, egaOffset(yPx, xBytes), wBytes, hRows, kBytesPerLine,
                          bitmap);
      bitmap += wBytes * hRows;
    }
    return;
  }
  for (int r = 0; r < hRows; ++r) {
    pc::storeVideoBlock(display.videoBase, cgaOffset(yPx + r, xBytes), wBytes, 1, kBytesPerLine,
                        bitmap);
    bitmap += wBytes;
  }
}

// EGA/VGA: planes whose enable bit is set take the set/reset colour's bit, the others the
// pattern's bits. CGA: the pattern itself, 1 white and 0 black.
void fillRect(int16_t xBytes, int16_t yPx, int16_t wBytes, int16_t hRows, uint8_t pattern,
              uint16_t planeControl) {
  if (gameState.videoType != CGA) {
    setMapMask(0x0F);
    setSetReset(static_cast<uint8_t>(planeControl >> 8));
    setEnableSetReset(static_cast<uint8_t>(planeControl & 0xFF));
    pc::fillVideoBlock(display.videoBase, egaOffset(yPx, xBytes), wBytes, hRows, kBytesPerLine,
                       pattern);
    setSetReset(0);
    setEnableSetReset(0);
    return;
  }
  for (int r = 0; r < hRows; ++r)
    pc::fillVideoBlock(display.videoBase, cgaOffset(yPx + r, xBytes), wBytes, 1, kBytesPerLine,
                       pattern);
}

// The adapter's memory and registers as one record, shared by the files that implement the
// adapter (adapter.cpp, video_memory.cpp, bios_video.cpp, text_grid.cpp, render.cpp). Nothing
// outside this folder includes it; hosts and tests use adapter.h.
#pragma once
#include <cstdint>

#include "pc/video_mode.h"

namespace pc {

constexpr int kPlaneBytes = 65536;        // each of the four planes at A000h
constexpr int kB800Bytes = 32768;         // CGA and colour text memory
constexpr int kTextColumns = 80;
constexpr int kTextRows = 25;
constexpr int kEgaLineBytes = 80;         // mode 10h: 640 pixels, 8 to a byte
constexpr int kEgaLines = 350;
constexpr int kEgaPageBytes = kEgaLineBytes * kEgaLines;  // 28000
constexpr int kEgaCellLines = 14;
constexpr int kCgaLineBytes = 80;
constexpr int kCgaLines = 200;
constexpr int kCgaBankOffset = 0x2000;    // odd lines start 8 KiB into the memory
constexpr int kCgaCellLines = 8;
constexpr int kTextCellLines = 16;  // scan lines of a text cell (the 8 x 16 font)

struct AdapterState {
  VideoMode mode = VideoMode::Text80x25;
  uint8_t planes[4][kPlaneBytes];
  uint8_t b800[kB800Bytes];

  // Sequencer, graphics controller and CRT controller: index latch and register files. Only Map
  // Mask (sequencer 02h), Set/Reset and Enable Set/Reset (graphics 00h, 01h) and the start
  // address (CRTC 0Ch, 0Dh) act; the rest hold what was written and read back.
  uint8_t sequencerIndex = 0;
  uint8_t sequencer[8];
  uint8_t graphicsIndex = 0;
  uint8_t graphics[16];
  uint8_t crtcIndex = 0;
  uint8_t crtc[32];

  // The BIOS cursor of page 0 (rows and columns from 0), which the BIOS also programs into the
  // CRTC cursor location; the renderer shows it in text mode.
  uint8_t cursorRow = 0;
  uint8_t cursorColumn = 0;
};

AdapterState& adapterState();

// Register values that act, read from the register files.
inline uint8_t mapMask(const AdapterState& a) { return a.sequencer[2] & 0x0F; }
inline uint8_t setResetColour(const AdapterState& a) { return a.graphics[0] & 0x0F; }
inline uint8_t enableSetReset(const AdapterState& a) { return a.graphics[1] & 0x0F; }
inline uint16_t startAddress(const AdapterState& a) {
  return static_cast<uint16_t>((a.crtc[0x0C] << 8) | a.crtc[0x0D]);
}

// Offset in B800h memory of line y (0..199) of mode 6: even lines in the first bank, odd lines
// in the second.
inline int cgaLineOffset(int y) { return (y >> 1) * kCgaLineBytes + (y & 1) * kCgaBankOffset; }

}  // namespace pc

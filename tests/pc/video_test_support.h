// Helpers for the tests of the display adapter, BIOS video and rendering: register writes as the
// game makes them, and glyph bits of the BIOS fonts.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>

#include "pc/adapter.h"
#include "pc/bios_video.h"
#include "pc/fonts.h"
#include "pc/machine.h"
#include "pc/ports.h"
#include "pc/video_memory.h"

namespace pctest {

constexpr uint16_t kA000 = 0xA000;
constexpr uint16_t kB800 = 0xB800;

inline void setMapMask(uint8_t mask) { pc::outPortWord(0x3C4, static_cast<uint16_t>(mask << 8 | 0x02)); }
inline void setPlaneControl(uint16_t planeControl) {
  pc::outPortWord(0x3CE, static_cast<uint16_t>((planeControl & 0xFF00) | 0x00));        // Set/Reset
  pc::outPortWord(0x3CE, static_cast<uint16_t>((planeControl & 0x00FF) << 8 | 0x01));   // Enable
}
inline void setStartAddress(uint16_t offset) {
  pc::outPortWord(0x3D4, static_cast<uint16_t>((offset & 0xFF00) | 0x0C));
  pc::outPortWord(0x3D4, static_cast<uint16_t>((offset & 0x00FF) << 8 | 0x0D));
}

inline bool fontBit(const uint8_t* rows, int x, int y) { return (rows[y] >> (7 - x)) & 1; }

// Starts every test from the power-on machine (so no mouse pointer is shown over frames).
class AdapterTest : public ::testing::Test {
 protected:
  void SetUp() override { pc::resetMachine(); }
};

}  // namespace pctest

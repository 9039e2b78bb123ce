// The EGA/VGA registers the game programs, each written as one 16-bit output of index (low byte)
// and value (high byte), as OUT DX,AX does.
#pragma once
#include <cstdint>

#include "pc/ports.h"

constexpr uint16_t kVideoSegmentEga = 0xA000;  // mode 10h: four planes
constexpr uint16_t kVideoSegmentCga = 0xB800;  // mode 6 and colour text mode 3

constexpr uint16_t kSequencerPort = 0x3C4;       // index 02h: Map Mask
constexpr uint16_t kGraphicsControlPort = 0x3CE; // index 00h: Set/Reset, 01h: Enable Set/Reset
constexpr uint16_t kCrtControlPort = 0x3D4;      // index 0Ch/0Dh: start address high/low

constexpr uint8_t kMapMaskIndex = 0x02;
constexpr uint8_t kSetResetIndex = 0x00;
constexpr uint8_t kEnableSetResetIndex = 0x01;
constexpr uint8_t kStartAddressHighIndex = 0x0C;
constexpr uint8_t kStartAddressLowIndex = 0x0D;

inline void writeIndexedRegister(uint16_t port, uint8_t index, uint8_t value) {
  pc::outPortWord(port, static_cast<uint16_t>((value << 8) | index));
}

inline void setMapMask(uint8_t planes) {
  writeIndexedRegister(kSequencerPort, kMapMaskIndex, planes);
}
inline void setSetReset(uint8_t colour) {
  writeIndexedRegister(kGraphicsControlPort, kSetResetIndex, colour);
}
inline void setEnableSetReset(uint8_t planes) {
  writeIndexedRegister(kGraphicsControlPort, kEnableSetResetIndex, planes);
}

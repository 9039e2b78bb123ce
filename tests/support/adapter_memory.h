// Reading the adapter back as the tests check it: its CRTC start address and the bytes of its
// memory, which the machine itself gives no host.
#pragma once
#include <cstdint>

namespace support {

uint16_t adapterStartAddress();                    // CRTC 0Ch/0Dh
uint8_t adapterPlaneByte(int plane, uint16_t offset);  // a byte of one of the planes at A000h
uint8_t adapterB800Byte(uint16_t offset);          // CGA and text memory

}  // namespace support

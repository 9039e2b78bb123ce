// I/O ports of the emulated PC, as the game programs them.
//   3C4h/3C5h  sequencer index/data (index 02h Map Mask)
//   3CEh/3CFh  graphics controller index/data (00h Set/Reset, 01h Enable Set/Reset)
//   3D4h/3D5h  CRT controller index/data (0Ch/0Dh start address high/low)
//   3DAh       input status 1 (bit 3: vertical retrace)
//   42h, 43h   timer channel 2 data, timer control
//   61h        speaker gate (bit 0) and speaker data (bit 1)
#pragma once
#include <cstdint>

namespace pc {

void outPortByte(uint16_t port, uint8_t value);
// A 16-bit output: the low byte goes to `port`, the high byte to `port` + 1, as OUT DX,AX does.
void outPortWord(uint16_t port, uint16_t value);
uint8_t inPortByte(uint16_t port);

}  // namespace pc

// The display adapter: its memory, its registers and its current mode. One instance for the
// machine. The game programs it through ports.h, video_memory.h and bios_video.h; hosts and tests
// read it through the functions here.
#pragma once
#include <cstdint>

#include "pc/video_mode.h"

namespace pc {

// Port traffic of the adapter's registers (called by the port dispatch).
void adapterPortOut(uint16_t port, uint8_t value);
uint8_t adapterPortIn(uint16_t port);  // 3DAh is the frame clock's (frame_clock.h)

// What a BIOS mode set does to the adapter: mode, memory cleared as the BIOS clears it, registers
// to their defaults, CRTC start address 0.
void adapterSetMode(VideoMode mode);
VideoMode adapterMode();

uint16_t adapterStartAddress();                  // CRTC 0Ch/0Dh
uint8_t adapterPlaneByte(int plane, uint16_t offset);
uint8_t adapterB800Byte(uint16_t offset);        // CGA and text memory

// Power-on: all memory cleared, then the colour text mode set as the BIOS sets it (which homes
// the cursor and forgets the text grid).
void resetAdapter();

}  // namespace pc

// The display adapter: its memory, its registers and its current mode. One instance for the
// machine. The game programs it through ports.h, video_memory.h and bios_video.h; hosts read its
// mode here, and the picture through render.h.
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

// Power-on: all memory cleared, then the colour text mode set as the BIOS sets it (which homes
// the cursor and forgets the text grid).
void resetAdapter();

}  // namespace pc

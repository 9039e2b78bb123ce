// The mouse driver (interrupt 33h, functions 0..3) and the pointer it shows. Positions are pixels
// of the current graphics mode (x 0..639, y 0..349 or 0..199). The pointer is drawn over the
// rendered frame by the renderer, never into video memory.
#pragma once
#include <cstdint>

namespace pc {

// Host side: where the host's pointer is and which buttons are held (bit 0 left, bit 1 right).
void mouseSetState(int x, int y, uint16_t buttons);

// Game side, as the driver's functions:
void mouseReset();      // 0: pointer hidden, at the screen centre
void mouseShow();       // 1
void mouseHide();       // 2
// 3: buttons, x and y. A read lets a little machine time pass, as a busy-wait read costs.
void mouseRead(int16_t& buttons, int16_t& x, int16_t& y);

bool mousePointerVisible();
// Draws the pointer over a rendered frame of `width` x `height` pixels (called by renderFrame).
void drawMousePointer(uint32_t* rgb, int width, int height);

// The driver as at power-on: the pointer hidden at (320, 100), no button held.
void resetMouseDriver();

}  // namespace pc

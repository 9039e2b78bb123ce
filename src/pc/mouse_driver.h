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
// Whether a host hides its own pointer: over the picture, while the driver shows the game's
// pointer there, the host's would be a second one.
bool hostPointerHidden(bool overPicture);

// The screen the driver counts positions in for the current mode: 640 x 350 in mode 10h, and
// 640 x 200 in mode 6 and, as the real driver's virtual screen, in text mode. Hosts map their
// pointer onto it.
struct MouseScreen {
  int width;
  int height;
};
MouseScreen mouseScreen();
// Draws the pointer over a rendered frame of the current mode, `width` x `height` pixels, over
// which the driver's screen (mouseScreen) is stretched (called by renderFrame), on its rows from
// `firstRow` up to but not including `endRow` only.
void drawMousePointer(uint32_t* rgb, int width, int height, int firstRow = 0, int endRow = 1 << 30);

// The driver as at power-on: the pointer hidden at (320, 100), no button held.
void resetMouseDriver();

}  // namespace pc

// Frame rendering: the adapter's current picture as 32-bit RGB (0x00RRGGBB), one pixel per
// emulated pixel, with the mouse pointer drawn over it where the driver shows one.
//   mode 10h: 640 x 350 from the CRTC start address, 16 colours
//   mode 6:   640 x 200, black and white
//   mode 3:   80 x 25 cells of the text font (640 x 400 with the 8 x 16 font), attributes, and
//             the blinking hardware cursor
#pragma once
#include <cstdint>

namespace pc {

constexpr int kMaxFrameWidth = 640;
constexpr int kMaxFrameHeight = 400;

struct FrameSize {
  int width;
  int height;
};

// The size of the picture in the current mode.
FrameSize currentFrameSize();
// Renders the current picture into `rgb` (room for kMaxFrameWidth * kMaxFrameHeight pixels,
// rows of `width` pixels) and returns its size. `blinkOn` is the phase of the text cursor blink.
FrameSize renderFrame(uint32_t* rgb, bool blinkOn = true);

// The 16 colours of the default palette as 0x00RRGGBB.
uint32_t paletteRgb(int index);

}  // namespace pc

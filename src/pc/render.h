// Frame rendering: the adapter's current picture as 32-bit RGB (0x00RRGGBB), one pixel per
// emulated pixel, with the mouse pointer drawn over it where the driver shows one.
//   mode 10h: 640 x 350 from the CRTC start address, 16 colours
//   mode 6:   640 x 200, black and white
//   mode 3:   80 x 25 cells of the text font (640 x 400 with the 8 x 16 font), attributes, and
//             the blinking hardware cursor
#pragma once
#include <cstdint>

#include "pc/picture_changes.h"

namespace pc {

constexpr int kMaxFrameWidth = 640;
constexpr int kMaxFrameHeight = kPictureRows;

struct FrameSize {
  int width;
  int height;
};

// The size of the picture in the current mode.
FrameSize currentFrameSize();
// Renders the current picture into `rgb` (room for kMaxFrameWidth * kMaxFrameHeight pixels,
// rows of `width` pixels) and returns its size. `blinkOn` is the phase of the text mode's blink:
// while it is false the cursor is not shown and characters whose attribute has bit 7 set show
// only their background. (A VGA turns its cursor on and off every 8 frames.) Text attributes are
// as a VGA's text mode sets them up: bits 0..3 foreground, 4..6 background, 7 blink; the cursor
// is an underline on scan lines 13 and 14 of the 16-line cell, in the cell's foreground colour.
FrameSize renderFrame(uint32_t* rgb, bool blinkOn = true);
// Renders the rows of the current picture from `first` up to but not including `end` into their
// places in `rgb` (laid out as by renderFrame), pointer included, and leaves the other rows as
// they are: exactly what renderFrame puts on those rows.
void renderRows(uint32_t* rgb, int first, int end, bool blinkOn = true);
// The blink phase of display frame `frameNumber`, for renderFrame's `blinkOn`: on for 8 frames,
// then off for 8, as the EGA and VGA blink at a sixteenth of their frame rate.
bool blinkOnInFrame(uint64_t frameNumber);
// Whether the blink phase shows in the current picture at all: only in text mode, where a
// character has the blink attribute or the cursor's underline shows against its cell.
bool pictureBlinks();
// Whether scan line `y` of the current picture may differ between the blink phases.
bool pictureRowBlinks(int y);

// The 16 colours of the default palette as 0x00RRGGBB.
uint32_t paletteRgb(int index);

// The first display frame after `frameNumber` whose blink phase differs from that of
// `frameNumber`: a host that sleeps wakes there to show the blink.
uint64_t nextBlinkChangeFrame(uint64_t frameNumber);

}  // namespace pc

// A frame of the emulated display (one pixel per emulated pixel) as a PC monitor of the time
// showed it, at 4:3: for the window's F12 screenshots and the pictures made from the headless
// host's.
#pragma once
#include <cstdint>

namespace host {

// Scales a frame to a 4:3 image of outWidth x outHeight by area averaging along each axis: a
// target pixel takes the source pixels it covers, weighted by how much it covers them, so the
// picture stays sharp (only pixels straddling a source edge are blended). For screenshots.
void scaleFrame(const uint32_t* rgb, int width, int height, uint32_t* out, int outWidth,
                int outHeight);

}  // namespace host

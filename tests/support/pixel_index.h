// Reading the picture back: the palette index of one pixel as the adapter scans it out.
#pragma once

namespace support {

// The palette index of the pixel at (x, y) of the picture as scanned out (mode 10h: from the
// start address with the 64 KiB wrap; mode 6: 0 or 15; text mode: the cell's foreground or
// background colour in the 8 x 16 font, without blinking and without the cursor); -1 outside it.
int pixelIndexAt(int x, int y);

}  // namespace support

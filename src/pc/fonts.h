// The BIOS character sets: 256 code page 437 characters each, one byte a pixel row (bit 7 the
// leftmost pixel), top row first. Made at build time from free bitmap fonts by
// tools/font-tables; see LICENSES/ for their notices.
#pragma once
#include <cstdint>

namespace pc {

extern const uint8_t font8x14[256][14];  // EGA/VGA graphics mode 10h, the teletype's cells
extern const uint8_t font8x8[256][8];    // CGA graphics mode 6
extern const uint8_t font8x16[256][16];  // text mode 3 as the renderer draws it

}  // namespace pc

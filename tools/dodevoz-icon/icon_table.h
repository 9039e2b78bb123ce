// The game's icon as a table of pixels, made at build time by dodevoz-icon --table.
#pragma once
#include <cstdint>

namespace icon {

extern const int kTableSize;           // the icon is kTableSize x kTableSize pixels
extern const uint32_t kTablePixels[];  // 0x00RRGGBB, rows top to bottom

}  // namespace icon

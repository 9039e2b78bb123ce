/*
 * Works out a pixel's colour from adapter memory: the mode decides which bytes hold it, and one
 * bit position, shared by the modes, picks it out of them.
 */
#include "support/pixel_index.h"

#include <cstdint>

#include "pc/adapter.h"
#include "pc/adapter_state.h"
#include "pc/fonts.h"
#include "support/adapter_memory.h"

namespace support {

int pixelIndexAt(int x, int y) {
  if (x < 0 || x >= 640 || y < 0) return -1;
  // The leftmost pixel is the highest bit: x = 10 is bit 5 of byte 1.
  const int bit = 7 - (x & 7);
  switch (pc::adapterMode()) {
    case pc::VideoMode::Ega640x350: {
      if (y >= pc::kEgaLines) return -1;
      const auto offset =
          static_cast<uint16_t>(support::adapterStartAddress() + y * pc::kEgaLineBytes + (x >> 3));
      int index = 0;
      // Plane p supplies bit p of the index, so planes 0 and 2 alone give 5.
      for (int p = 0; p < 4; ++p) index |= ((support::adapterPlaneByte(p, offset) >> bit) & 1) << p;
      return index;
    }
    case pc::VideoMode::Cga640x200: {
      if (y >= pc::kCgaLines) return -1;
      const auto offset = static_cast<uint16_t>(pc::cgaLineOffset(y) + (x >> 3));
      return ((support::adapterB800Byte(offset) >> bit) & 1) ? 15 : 0;
    }
    case pc::VideoMode::Text80x25: {
      if (y >= pc::kTextRows * 16) return -1;
      const int cell = (y / 16) * pc::kTextColumns + (x >> 3);
      const uint8_t character = support::adapterB800Byte(static_cast<uint16_t>(cell * 2));
      const uint8_t attribute = support::adapterB800Byte(static_cast<uint16_t>(cell * 2 + 1));
      const bool ink = (pc::font8x16[character][y % 16] >> bit) & 1;
      // Attribute 1Eh gives 14 for ink and 1 for background; the mask drops bit 7.
      return ink ? (attribute & 0x0F) : ((attribute >> 4) & 0x07);
    }
  }
  return -1;
}

}  // namespace support

// The emulated PC under the rules for the tests that watch them draw: the built-in host, the game's
// graphics mode, and ways to look at the screen.
#pragma once
#include <cstdint>
#include <vector>

#include "common/board.h"
#include "devices/retrace.h"
#include "display/glyph_sets.h"
#include "display/video_modes.h"
#include "pc/adapter.h"
#include "pc/frame_clock.h"
#include "pc/machine.h"
#include "pc/power_on.h"
#include "pc/text_grid.h"
#include "support/adapter_memory.h"
#include "support/pixel_index.h"

namespace fixture {

// A fresh machine in the graphics mode of `videoType`, the board layout of `bigGlyphs` selected,
// under records put back by resetRecords. Unpaced (every wait returns at once) unless `paced`.
inline void startMachine(int16_t bigGlyphs, int16_t videoType = VGA, bool paced = false) {
  pc::powerOn(nullptr);
  gameState.videoType = videoType;
  gameState.bigGlyphs = bigGlyphs;
  setLayout(boardLayout(bigGlyphs));
  enterGraphicsMode();
  retraceUsable = paced ? 1 : 0;
}

// The four planes of the visible page.
inline std::vector<uint8_t> screenBytes() {
  std::vector<uint8_t> bytes;
  bytes.reserve(4 * 28000);
  for (int plane = 0; plane < 4; ++plane) {
    for (uint16_t offset = 0; offset < 28000; ++offset) bytes.push_back(support::adapterPlaneByte(plane, offset));
  }
  return bytes;
}

// Whether board cell (col, row) shows glyph `code` of the current 16-colour glyph set.
inline bool cellShows(int col, int row, int code) {
  const GlyphSet& set = *display.currentGlyphSet;
  const int x0 = ((col - 1) * geometry.cellWidthBytes + geometry.originXBytes) * 8;
  const int y0 = (row - 1) * geometry.cellHeightPx + geometry.originYPx;
  const uint8_t* glyph = set.bytes + code * set.bytesPerGlyph;
  const int planeBytes = set.widthBytes * set.heightPx;
  for (int y = 0; y < set.heightPx; ++y) {
    for (int x = 0; x < set.widthBytes * 8; ++x) {
      int index = 0;
      for (int plane = 0; plane < 4; ++plane) {
        const uint8_t byte = glyph[plane * planeBytes + y * set.widthBytes + x / 8];
        index |= ((byte >> (7 - x % 8)) & 1) << plane;
      }
      if (support::pixelIndexAt(x0 + x, y0 + y) != index) return false;
    }
  }
  return true;
}

// The text the teletype left at columns 75..80 of a row (1-based), as the side panel shows it.
inline std::string panelText(int row) {
  std::string text;
  for (int col = 75; col <= 80; ++col) text += static_cast<char>(pc::textGridChar(col - 1, row - 1));
  return text;
}

}  // namespace fixture

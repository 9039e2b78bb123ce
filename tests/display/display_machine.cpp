/*
 * Gives each test its own machine and turns the screen into palette indices that can be checked
 * against glyph bytes. A test picks a mode with useAdapter, draws, takes a picture with
 * capturePicture and asks showsGlyph or allPixels about parts of it. cellPx, cellPy and showsGlyph
 * read the current layout and glyph set, so check a picture before changing either.
 */
#include "display_machine.h"

#include "common/board.h"
#include "devices/retrace.h"
#include "devices/sound.h"
#include "display/board_move_view.h"
#include "display/text_output.h"
#include "shell/game_records.h"
#include "support/pixel_index.h"

namespace displaytest {

// Follows the game's own record of the adapter, whereas capturePicture asks the adapter for its
// mode.
int screenHeight() { return gameState.videoType == CGA ? 200 : 350; }

Picture capturePicture() {
  Picture p;
  p.height = pc::adapterMode() == pc::VideoMode::Cga640x200 ? 200 : 350;
  p.pixels.resize(static_cast<size_t>(kWidth * p.height));
  for (int y = 0; y < p.height; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      p.pixels[static_cast<size_t>(y * kWidth + x)] =
          static_cast<uint8_t>(support::pixelIndexAt(x, y));
    }
  }
  return p;
}

int glyphPixel(const GlyphSet& set, int16_t code, int x, int y) {
  const uint8_t* glyph = set.bytes + code * set.bytesPerGlyph;
  const int planeBytes = set.widthBytes * set.heightPx;
  const int byte = y * set.widthBytes + x / 8;
  const int bit = 7 - x % 8;
  // A glyph that fills just one plane is mono, with set bits read as 15. A 2-byte by 14-row glyph
  // of 112 bytes has four planes of 28 instead.
  if (set.bytesPerGlyph == planeBytes) return (glyph[byte] >> bit) & 1 ? 15 : 0;
  int index = 0;
  for (int plane = 0; plane < 4; ++plane) index |= ((glyph[plane * planeBytes + byte] >> bit) & 1) << plane;
  return index;
}

bool showsGlyph(const Picture& picture, int x0, int y0, int16_t code, int rowFrom, int rowTo,
                int colFrom, int colTo) {
  const GlyphSet& set = *display.currentGlyphSet;
  // A negative end stands for the glyph's full extent; an empty range matches without reading a
  // pixel.
  if (rowTo < 0) rowTo = set.heightPx;
  if (colTo < 0) colTo = set.widthBytes * 8;
  for (int y = rowFrom; y < rowTo; ++y) {
    for (int x = colFrom; x < colTo; ++x) {
      if (picture.at(x0 + x, y0 + y) != glyphPixel(set, code, x, y)) return false;
    }
  }
  return true;
}

bool allPixels(const Picture& picture, int x0, int y0, int w, int h, int colour) {
  for (int y = y0; y < y0 + h; ++y) {
    for (int x = x0; x < x0 + w; ++x) {
      if (picture.at(x, y) != colour) return false;
    }
  }
  return true;
}

// Columns count from 1: with 3-byte cells and origin 0, column 2 starts at pixel 24.
int cellPx(int16_t col) { return 8 * ((col - 1) * geometry.cellWidthBytes + geometry.originXBytes); }
int cellPy(int16_t row) { return (row - 1) * geometry.cellHeightPx + geometry.originYPx; }

void DisplayTest::SetUp() {
  machine.emplace(host);
  resetGameRecords();
}

void DisplayTest::TearDown() { machine.reset(); }

void DisplayTest::useAdapter(int16_t videoType, int16_t bigGlyphs) {
  gameState.videoType = videoType;
  gameState.bigGlyphs = bigGlyphs;
  pc::installAdapter(videoType);
  setLayout(boardLayout(bigGlyphs));
  enterGraphicsMode();
}

}  // namespace displaytest

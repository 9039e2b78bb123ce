// The frame of border tiles around the text screens: drawn at random, changed a pair at a time,
// and scattered over the whole frame area when the player leaves.
#include "shell/tile_border.h"

#include "common/int16.h"
#include "devices/retrace.h"
#include "display/board_view.h"
#include "rules/rng.h"

namespace {

constexpr int16_t kTileCols = 26;
constexpr int16_t kTileRows = 19;

int16_t drawMod(int16_t n) { return i16(drawRandom() % n); }

}  // namespace

void drawTileBorder() {
  for (int16_t col = 1; col <= kTileCols; ++col) {
    drawCell(col, 1, drawMod(3));
    drawCell(col, kTileRows, drawMod(3));
  }
  for (int16_t row = 1; row <= kTileRows; ++row) {
    drawCell(1, row, drawMod(3));
    drawCell(kTileCols, row, drawMod(3));
  }
  drawCell(1, 1, 3);
  drawCell(1, kTileRows, 3);
  drawCell(kTileCols, 1, 3);
  drawCell(kTileCols, kTileRows, 3);
}

void borderStep() {
  const int16_t col = i16(drawMod(24) + 2);
  const int16_t row = i16(drawMod(17) + 2);
  const int16_t tile = drawMod(3);
  waitRetrace();
  if (drawRandom() % 2 == 1) {
    drawCell(col, 1, tile);
    drawCell(col, kTileRows, tile);
  } else {
    drawCell(1, row, tile);
    drawCell(kTileCols, row, tile);
  }
}

void scatterTiles() {
  for (int16_t col = 1; col <= kTileCols; ++col) {
    for (int16_t row = 1; row <= kTileRows; ++row) drawCell(col, row, drawMod(4));
  }
}

// The board on the screen: glyphs at board cells, the scores, glyph text, whole-board redraws and
// the in-between frames of a ball's step.
//
// Two guards keep bad arguments off the screen. A code outside the current glyph set (0..63 for
// the board sets, 0..3 for the border tiles) draws nothing, so no value read from a maze file can
// index past a glyph table. A cell off the current grid draws nothing: in a board layout the grid
// is columns 1..boardCols and rows 1..boardRows (so an explosion reaching row 0 or the row below
// the floor leaves the screen alone); on a text screen it is the tile cells that fit on the screen.
#include "display/board_view.h"

#include "common/board.h"
#include "common/int16.h"
#include "devices/retrace.h"
#include "display/blit.h"
#include "display/video_modes.h"

namespace {

constexpr int kScreenBytes = 80;
constexpr int kSubCellPx = 7;  // drawAtSubCell's vertical unit
constexpr int16_t kMinusGlyph = 45;

int screenLines() { return gameState.videoType == CGA ? 200 : 350; }

bool textLayout() {
  return display.currentGlyphSet == &egaBorderTiles || display.currentGlyphSet == &cgaBorderTiles;
}

bool codeDrawable(int16_t code) { return code >= 0 && code < display.currentGlyphSet->glyphCount; }

int cellX(int16_t col) { return (col - 1) * geometry.cellWidthBytes + geometry.originXBytes; }
int cellY(int16_t row) { return (row - 1) * geometry.cellHeightPx + geometry.originYPx; }

bool fitsOnScreen(int x, int y) {
  return x >= 0 && y >= 0 && x + geometry.cellWidthBytes <= kScreenBytes &&
         y + geometry.cellHeightPx <= screenLines();
}

bool cellOnGrid(int16_t col, int16_t row) {
  if (col < 1 || row < 1) return false;
  if (textLayout()) return fitsOnScreen(cellX(col), cellY(row));
  return col <= geometry.boardCols && row <= geometry.boardRows;
}

void drawGlyphAt(int x, int y, int16_t code) {
  drawGlyph(i16(x), i16(y), geometry.cellWidthBytes, geometry.cellHeightPx,
            display.currentGlyphSet->bytes + code * display.glyphBytes);
}

bool diagonal(int16_t dx, int16_t dy) { return dx + dy != 1 && dx + dy != -1; }

}  // namespace

void drawCell(int16_t col, int16_t row, int16_t code) {
  if (!codeDrawable(code) || !cellOnGrid(col, row)) return;
  drawGlyphAt(cellX(col), cellY(row), code);
}

// sx in byte columns, sy in units of 7 pixel rows; (k * col + dx, k * row + dy) is the cell
// (col, row) moved dx bytes and 7 * dy pixels.
void drawAtSubCell(int16_t sx, int16_t sy, int16_t code) {
  if (!codeDrawable(code)) return;
  const int x = sx + geometry.originXBytes - geometry.cellWidthBytes;
  const int y = kSubCellPx * sy + geometry.originYPx - geometry.cellHeightPx;
  if (!fitsOnScreen(x, y)) return;
  drawGlyphAt(x, y, code);
}

void redrawCell(int16_t col, int16_t row) {
  if (!cellOnGrid(col, row)) return;
  drawCell(col, row, getCell(col, row));
}

// The in-between glyphs are opaque rectangles: on a diagonal step they cover corners of the two
// cells beside the path, which are then repainted from the Board.
void animateBallStep(int16_t col, int16_t row, int16_t dx, int16_t dy, int16_t code) {
  const auto c = [](int v) { return i16(v); };
  waitRetrace();
  drawCell(col, row, EMPTY);
  if (gameState.videoType == CGA) {
    drawCell(c(col + dx), c(row + dy), code);
    return;
  }
  const bool inBetween = gameState.fastAnimation == 0;
  if (inBetween) {
    if (gameState.bigGlyphs) {
      drawAtSubCell(c(3 * col + dx), c(3 * row + dy), code);
      waitRetrace();
      if (diagonal(dx, dy)) {
        redrawCell(col, c(row + dy));
        redrawCell(c(col + dx), row);
      }
      drawAtSubCell(c(3 * col + dx), c(3 * row + dy), EMPTY);
      drawAtSubCell(c(3 * col + 2 * dx), c(3 * row + 2 * dy), code);
      waitRetrace();
      drawAtSubCell(c(3 * col + 2 * dx), c(3 * row + 2 * dy), EMPTY);
    } else {
      drawAtSubCell(c(2 * col + dx), c(2 * row + dy), code);
      waitRetrace();
      drawAtSubCell(c(2 * col + dx), c(2 * row + dy), EMPTY);
    }
  }
  drawCell(c(col + dx), c(row + dy), code);
  if (inBetween && diagonal(dx, dy)) {
    redrawCell(c(col + dx), row);
    redrawCell(col, c(row + dy));
  }
}

// Three digit cells ending at (col, row): 0..999 with leading zeros, larger values by their last
// three digits. A negative score shows a minus sign in the hundreds cell and the last two digits
// of its magnitude: -5 as "-05", -99 as "-99", -123 as "-23".
void drawScore(int16_t value, int16_t col, int16_t row) {
  const auto digit = [](int32_t d) { return i16(DIGIT_0 + d % 10); };
  const int32_t magnitude = value < 0 ? -static_cast<int32_t>(value) : value;
  drawCell(col, row, digit(magnitude));
  drawCell(i16(col - 1), row, digit(magnitude / 10));
  drawCell(i16(col - 2), row, value < 0 ? kMinusGlyph : digit(magnitude / 100));
}

// One character a cell: a space draws EMPTY, any other character the glyph of its code AND 63.
void drawGlyphText(const char* text, int16_t col, int16_t row) {
  for (const char* p = text; *p != '\0'; ++p) {
    const uint8_t ch = static_cast<uint8_t>(*p);
    drawCell(col, row, ch == ' ' ? EMPTY : i16(ch & 63));
    ++col;
  }
}

void drawScores() {
  drawScore(gameState.scoreLeft, 3, geometry.lastRow);
  drawScore(gameState.scoreRight, geometry.boardCols, geometry.lastRow);
}

// Column by column, through setCell so that nothing but the scores is drawn while showMoves is 0.
void redrawBoard() {
  for (int16_t col = 1; col <= geometry.boardCols; ++col) {
    for (int16_t row = 1; row <= geometry.lastRow + 1; ++row) setCell(col, row, -1);
  }
  drawScores();
}

void redrawArea(int16_t cols, int16_t rows) {
  for (int16_t col = 1; col <= cols; ++col) {
    for (int16_t row = 1; row <= rows; ++row) setCell(col, row, -1);
  }
}

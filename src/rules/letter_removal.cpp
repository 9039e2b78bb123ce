// Removing a letter: ten flash frames (STAR and the letter in turn), then every cell cleared.
#include "common/move_view.h"
#include "rules/moves.h"

namespace {

constexpr int16_t kFlashFrames = 10;

void drawLetterCells(CellCode letter, int16_t glyph) {
  for (int16_t row = geometry.firstRow; row <= geometry.lastRow - 1; ++row) {
    for (int16_t col = geometry.firstCol; col <= geometry.lastCol - 1; ++col) {
      if (getCell(col, row) == letter) moveView().cell(col, row, glyph);
    }
  }
}

}  // namespace

int16_t countRemovable(CellCode letter) {
  int16_t count = 0;
  for (int16_t row = geometry.firstRow; row <= geometry.lastRow - 1; ++row) {
    for (int16_t col = geometry.firstCol; col <= geometry.lastCol - 1; ++col) {
      if (getCell(col, row) == letter) ++count;
    }
  }
  return count;
}

int16_t removeLetter(CellCode letter) {
  int16_t removed = 0;

  if (gameState.showMoves == 1) {
    int16_t shown = STAR;
    for (int16_t frame = 0; frame < kFlashFrames; ++frame) {
      drawLetterCells(letter, shown);
      moveView().retrace();
      moveView().retrace();
      shown = static_cast<int16_t>(letter + STAR - shown);
    }
  }

  for (int16_t row = geometry.firstRow; row <= geometry.lastRow - 1; ++row) {
    for (int16_t col = geometry.firstCol; col <= geometry.lastCol - 1; ++col) {
      if (getCell(col, row) == letter) {
        ++removed;
        setCell(col, row, EMPTY);
      }
    }
  }
  return removed;
}

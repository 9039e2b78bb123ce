// The Board, the GameState and the BoardGeometry, and the two cell operations of the rules.
#include "common/board.h"

#include "common/move_view.h"

CellCode board[kBoardCells];
GameState gameState;
BoardGeometry geometry;

namespace {

// The game record as the program starts. The scores are set to 100 by the first generateMaze
// before any game is shown; sideToMove stays 0 until the first game starts.
constexpr GameState kGameStateAtStart = {
    .scoreLeft = 0,
    .scoreRight = 0,
    .sideToMove = 0,
    .negateMode = 0,
    .doubleMode = 0,
    .iqLevel = 2,
    .twoPlayer = 0,
    .autoPlay = 0,
    .editMode = 0,
    .bigGlyphs = 1,
    .layout = 15,
    .alphabetSize = 26,
    .extrasOn = 1,
    .fastAnimation = 0,
    .showMoves = 1,
    .mouseOn = 1,
    .editCursorBlink = 1,
    .boardChanged = 0,
    .videoType = VGA,
};

// The small layout with the EGA small glyphs: 40 x 25 cells of 2 bytes x 14 pixel rows.
constexpr BoardGeometry kGeometryAtStart = {
    .boardCols = 40,
    .boardRows = 25,
    .firstCol = 5,
    .lastCol = 36,
    .firstRow = 1,
    .lastRow = 24,
    .rowStride = kRowStride,
    .cellWidthBytes = 2,
    .cellHeightPx = 14,
    .originXBytes = 0,
    .originYPx = 0,
};

}  // namespace


void setCell(int16_t col, int16_t row, CellCode code) {
  if (code == -1) {
    if (gameState.showMoves == 0) return;
    code = getCell(col, row);
  } else {
    board[row * geometry.rowStride + col] = code;
  }
  if (gameState.showMoves == 1) moveView().cell(col, row, code);
}

void resetBoardRecords() {
  for (CellCode& cell : board) cell = EMPTY;
  gameState = kGameStateAtStart;
  geometry = kGeometryAtStart;
}

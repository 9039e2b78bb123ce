// What a falling ball does to the cell it tries to enter: the objects it passes through (NEGATOR,
// BONUS, DOUBLER) and the ones it hits (GELIGNITE, REGENERATOR).
#include "common/int16.h"
#include "common/move_view.h"
#include "rules/ball_list.h"
#include "rules/maze_generator.h"
#include "rules/moves.h"
#include "rules/rng.h"

namespace {

constexpr int16_t kRegeneratorFrames = 20;
constexpr int16_t kRegeneratedLetters = 150;
constexpr int16_t kFewBalls = 100;  // below this many balls a regeneration adds a row of them

int16_t& moverScore() {
  return gameState.sideToMove == 1 ? gameState.scoreLeft : gameState.scoreRight;
}

}  // namespace

int16_t ballValue() {
  const auto value = i16(gameState.doubleMode + 1);
  return gameState.negateMode == 1 ? i16(-value) : value;
}

int16_t enterObjectCell(int16_t col, int16_t row) {
  const int index = row * geometry.rowStride + col;
  if (!isBoardIndex(index)) return 0;

  switch (board[index]) {
    case EMPTY:
      return 1;
    case NEGATOR:
      gameState.negateMode = i16(1 - gameState.negateMode);
      if (gameState.showMoves == 1) {
        moveView().sidePanel();
        moveView().tone(200, 1);
      }
      storeCell(index, EMPTY);
      return 1;
    case BONUS:
      moverScore() = i16(moverScore() + 5 * ballValue());
      if (gameState.showMoves == 1) {
        moveView().scores();
        moveView().tone(1000, 1);
      }
      storeCell(index, EMPTY);
      return 1;
    case DOUBLER:
      gameState.doubleMode = i16(1 - gameState.doubleMode);
      if (gameState.showMoves == 1) {
        moveView().sidePanel();
        moveView().tone(400, 1);
      }
      storeCell(index, EMPTY);
      return 1;
    case GELIGNITE:
      setCell(col, row, EMPTY);
      explode(col, row);
      gameState.boardChanged = 1;
      return 0;
    case REGENERATOR:
      regenerate(col, row);
      gameState.boardChanged = 1;
      return 0;
    default:
      return 0;
  }
}

void explode(int16_t col, int16_t row) {
  for (auto x = i16(col - 1); x <= col + 1; ++x) {
    if (x <= geometry.firstCol || x >= geometry.lastCol) continue;  // on or beyond a side wall
    for (auto y = i16(row - 1); y <= row + 1; ++y) {
      // Rows are not limited to the play area; cells beyond the Board array are skipped.
      const int index = y * geometry.rowStride + x;
      if (!isBoardIndex(index)) continue;
      const CellCode code = board[index];
      if (code == GELIGNITE) {
        setCell(x, y, EMPTY);
        explode(x, y);  // the neighbouring flask blows at once, depth first
      } else if (code < SLOPE_TL || code > BLOCK) {
        if (gameState.showMoves == 1) {
          moveView().cell(x, y, STAR);
          moveView().tone(i16((x * y * 10) & 1023), 1);
        }
        setCell(x, y, EMPTY);
      }
      // The slopes and BLOCK survive.
    }
  }
}

void regenerate(int16_t col, int16_t row) {
  if (gameState.showMoves == 1) {
    for (int16_t i = 0; i < kRegeneratorFrames; ++i) {
      moveView().cell(col, row, BALL);
      moveView().tone(i16(1000 + 50 * i), 1);
      moveView().cell(col, row, REGENERATOR);
      moveView().retrace();
    }
    moveView().cell(col, row, EMPTY);
  }
  storeCell(cellIndex(col, row), EMPTY);

  int16_t emptyCells = countPlaceableCells();
  for (int16_t i = 0; i < kRegeneratedLetters; ++i) {
    const auto letter = static_cast<CellCode>(drawRandom() % gameState.alphabetSize + 1);
    if (placeAtRandom(letter, emptyCells) == 0) break;
  }

  // ballCount is the size of the list this pass began with, balls already scored included.
  if (ballCount < kFewBalls) {
    for (auto x = i16(geometry.firstCol + 1); x <= geometry.lastCol - 1; x = i16(x + 2)) {
      setCell(x, geometry.firstRow, BALL);
    }
  }
}

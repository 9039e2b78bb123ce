// The fall engine: every ball of the BallList in turn falls step by step, straight down if it can,
// else to the side that the step's draw prefers, else to the other side. A ball that stops in the
// channel row rolls to the mover's hopper and scores. An explosion or a regeneration starts the
// pass again over a fresh BallList.
#include "common/int16.h"
#include "common/move_view.h"
#include "rules/ball_list.h"
#include "rules/moves.h"
#include "rules/rng.h"

namespace {

// The ball that stopped at (col, row) in the channel row rolls to the mover's end and scores.
void scoreBall(int16_t col, int16_t row) {
  const int16_t value = ballValue();
  const bool shown = gameState.showMoves == 1;
  if (gameState.sideToMove == 1) {
    for (; col > 3; --col) {
      if (shown) {
        moveView().cell(col, row, BALL);
        moveView().retrace();
        moveView().cell(col, row, EMPTY);
      }
    }
    gameState.scoreLeft = i16(gameState.scoreLeft + value);
    if (shown) moveView().score(gameState.scoreLeft, 3, geometry.lastRow);
  } else {
    for (; col < geometry.boardCols - 2; ++col) {
      if (shown) {
        moveView().cell(col, row, BALL);
        moveView().retrace();
        moveView().cell(col, row, EMPTY);
      }
    }
    gameState.scoreRight = i16(gameState.scoreRight + value);
    if (shown) moveView().score(gameState.scoreRight, geometry.boardCols, geometry.lastRow);
  }
  if (shown) {
    moveView().tone(700, 1);
    moveView().tone(350, 1);
  }
}

enum class FallEnd { Rested, Scored, Restart };

constexpr int16_t kBlocked = 2;

// Where the ball above (col, below) goes: the column step (0, side or -side) to the cell it enters
// in the row below, or kBlocked. It tries straight down, then the side the draw prefers, then the
// other side, each through enterCell, which carries out what the cell holds.
inline int16_t stepDown(int16_t col, int16_t below, int16_t side) {
  const int straight = below * geometry.rowStride + col;
  if (straight >= 1 && straight + 1 < kBoardCells) {
    const CellCode down = board[straight];
    const CellCode preferred = board[straight + side];
    const CellCode other = board[straight - side];
    // With no object among the three cells, trying one does nothing but let the ball in or stop
    // it, so the three are judged at once. (A code beyond 63 may take the long way below, which
    // judges it the same.)
    const uint64_t objects = (kObjectCodes >> (down & 63)) | (kObjectCodes >> (preferred & 63)) |
                             (kObjectCodes >> (other & 63));
    if ((objects & 1u) == 0) {
      int16_t step = kBlocked;
      step = other == EMPTY ? i16(-side) : step;
      step = preferred == EMPTY ? side : step;
      return down == EMPTY ? 0 : step;
    }
  }
  if (enterCell(col, below) == 1) return 0;
  if (enterCell(i16(col + side), below) == 1) return side;
  if (enterCell(i16(col - side), below) == 1) return i16(-side);
  return kBlocked;
}

// Drops the ball lifted from (col, row) until it rests, scores, or the maze changes under it.
FallEnd fall(int16_t col, int16_t row) {
  for (;;) {
    const int16_t prevCol = col;
    const int16_t prevRow = row;
    // The side draw is made on every step, needed or not.
    const int16_t side = (drawRandom() & 1) ? 1 : -1;
    const auto below = i16(row + 1);

    const int16_t step = stepDown(col, below, side);
    const bool moved = step != kBlocked;
    if (moved) {
      col = i16(col + step);
      row = below;
    }

    if (!moved && row >= geometry.lastRow) {
      scoreBall(col, row);
      return FallEnd::Scored;
    }
    if (gameState.boardChanged == 1) {
      // The ball is lost: erase it where it was last shown.
      setCell(prevCol, prevRow, -1);
      return FallEnd::Restart;
    }
    if (gameState.showMoves == 1) {
      if (moved) {
        moveView().ballStep(prevCol, prevRow, i16(col - prevCol), 1, BALL);
      } else {
        moveView().cell(col, row, BALL);
      }
    }
    if (!moved) {
      storeCell(cellIndex(col, row), BALL);
      return FallEnd::Rested;
    }
  }
}

// True when the ball at (col, row) is above the channel row and the three cells below it lie on
// the Board, hold no object and none is EMPTY. Its fall would lift it, make the step's draw, find
// every cell blocked and put it back where it was: only the draw is left of it.
bool stuck(int16_t col, int16_t row) {
  if (row >= geometry.lastRow) return false;
  const int straight = (row + 1) * geometry.rowStride + col;
  if (straight < 1 || straight + 1 >= kBoardCells) return false;
  const CellCode left = board[straight - 1];
  const CellCode down = board[straight];
  const CellCode right = board[straight + 1];
  const uint64_t objects = (kObjectCodes >> (left & 63)) | (kObjectCodes >> (down & 63)) |
                           (kObjectCodes >> (right & 63));
  return ((objects & 1u) == 0) & (left != EMPTY) & (down != EMPTY) & (right != EMPTY);
}

// One pass over the BallList, built afresh unless `listed`. Returns true when the pass has to
// start again.
bool dropPass(bool listed) {
  gameState.boardChanged = 0;
  if (!listed) buildBallList();
  // A stuck ball that is shown is drawn where it rests, so it takes the whole fall.
  const bool shown = movesShown();
  for (int16_t i = 0; i < ballCount; ++i) {
    const BallPosition ball = ballList.balls[i];
    if (!shown && stuck(ball.col, ball.row)) {
      drawRandom();  // the step's side draw
      continue;
    }
    storeCell(cellIndex(ball.col, ball.row), EMPTY);  // lifted; it stays on the screen
    if (fall(ball.col, ball.row) == FallEnd::Restart) return true;
  }
  return false;
}

}  // namespace

void dropBalls() {
  while (dropPass(false)) {
  }
}

uint32_t lettersThatMoveBalls() {
  uint32_t letters = 0;
  for (int16_t i = 0; i < ballCount; ++i) {
    const BallPosition ball = ballList.balls[i];
    if (!stuck(ball.col, ball.row)) return ~uint32_t{0};
    const int straight = (ball.row + 1) * geometry.rowStride + ball.col;
    for (int dx = -1; dx <= 1; ++dx) {
      const CellCode code = board[straight + dx];
      if (code >= LETTER_A && code <= LETTER_Z) letters |= uint32_t{1} << code;
    }
  }
  return letters;
}

void dropListedBalls() {
  if (!dropPass(true)) return;
  dropBalls();
}

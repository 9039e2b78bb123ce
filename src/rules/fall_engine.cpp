// The fall engine: every ball of the BallList in turn falls step by step, straight down if it can,
// else to the side that the step's draw prefers, else to the other side. A ball that stops in the
// channel row rolls to the mover's hopper and scores. An explosion or a regeneration starts the
// pass again over a fresh BallList.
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
    gameState.scoreLeft = static_cast<int16_t>(gameState.scoreLeft + value);
    if (shown) moveView().score(gameState.scoreLeft, 3, geometry.lastRow);
  } else {
    for (; col < geometry.boardCols - 2; ++col) {
      if (shown) {
        moveView().cell(col, row, BALL);
        moveView().retrace();
        moveView().cell(col, row, EMPTY);
      }
    }
    gameState.scoreRight = static_cast<int16_t>(gameState.scoreRight + value);
    if (shown) moveView().score(gameState.scoreRight, geometry.boardCols, geometry.lastRow);
  }
  if (shown) {
    moveView().tone(700, 1);
    moveView().tone(350, 1);
  }
}

enum class FallEnd { Rested, Scored, Restart };

// Drops the ball lifted from (col, row) until it rests, scores, or the maze changes under it.
FallEnd fall(int16_t col, int16_t row) {
  for (;;) {
    const int16_t prevCol = col;
    const int16_t prevRow = row;
    // The side draw is made on every step, needed or not.
    const int16_t side = (drawRandom() & 1) ? 1 : -1;
    const auto below = static_cast<int16_t>(row + 1);

    bool moved = true;
    if (enterCell(col, below) == 1) {
      row = below;
    } else if (enterCell(static_cast<int16_t>(col + side), below) == 1) {
      col = static_cast<int16_t>(col + side);
      row = below;
    } else if (enterCell(static_cast<int16_t>(col - side), below) == 1) {
      col = static_cast<int16_t>(col - side);
      row = below;
    } else {
      moved = false;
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
        moveView().ballStep(prevCol, prevRow, static_cast<int16_t>(col - prevCol), 1, BALL);
      } else {
        moveView().cell(col, row, BALL);
      }
    }
    if (!moved) {
      board[cellIndex(col, row)] = BALL;
      return FallEnd::Rested;
    }
  }
}

// One pass over a fresh BallList. Returns true when the pass has to start again.
bool dropPass() {
  gameState.boardChanged = 0;
  buildBallList();
  for (int16_t i = 0; i < ballCount; ++i) {
    const BallPosition ball = ballList.balls[i];
    board[cellIndex(ball.col, ball.row)] = EMPTY;  // lifted; it stays on the screen
    if (fall(ball.col, ball.row) == FallEnd::Restart) return true;
  }
  return false;
}

}  // namespace

void dropBalls() {
  while (dropPass()) {
  }
}

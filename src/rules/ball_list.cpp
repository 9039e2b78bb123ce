// The list of balls that the fall engine drops, the end test counts and the computer weighs.
#include "rules/ball_list.h"

#include "common/board.h"

BallList ballList;
int16_t ballCount = 0;

void buildBallList() {
  const int16_t stride = geometry.rowStride;
  const int16_t firstCol = geometry.firstCol;
  const int16_t lastCol = geometry.lastCol;
  const int16_t firstRow = geometry.firstRow;
  const int width = lastCol - firstCol + 1;
  int16_t count = 0;
  for (int16_t row = geometry.lastRow; row >= firstRow; --row) {
    const CellCode* cells = board + row * stride;
    if (count + width <= kMaxBalls) {
      // Room for the whole row: every cell is written at the list's end and kept if it is a
      // ball, so that the scan takes no branch on what a cell holds.
      for (int16_t col = lastCol; col >= firstCol; --col) {
        ballList.balls[count] = BallPosition{col, row};
        count = static_cast<int16_t>(count + (cells[col] == BALL));
      }
      continue;
    }
    for (int16_t col = lastCol; col >= firstCol; --col) {
      if (cells[col] != BALL) continue;
      if (count == kMaxBalls) {
        ballCount = count;
        return;
      }
      ballList.balls[count++] = BallPosition{col, row};
    }
  }
  ballCount = count;
}

void resetBallList() {
  ballList = BallList{};
  ballCount = 0;
}

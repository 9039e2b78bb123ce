// The list of balls that the fall engine drops, the end test counts and the computer weighs.
#include "rules/ball_list.h"

#include <bit>

#include "common/board.h"
#include "common/int16.h"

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
    if (width <= 64 && count + width <= kMaxBalls) {
      // The row's balls as bits (bit i: column firstCol + i), gathered without a branch on what a
      // cell holds, then listed from the right.
      uint64_t balls = 0;
      for (int i = 0; i < width; ++i) {
        balls |= static_cast<uint64_t>(cells[firstCol + i] == BALL) << i;
      }
      for (; balls != 0; balls ^= uint64_t{1} << (63 - std::countl_zero(balls))) {
        const auto col = i16(firstCol + 63 - std::countl_zero(balls));
        ballList.balls[count++] = BallPosition{col, row};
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

// The list of balls that the fall engine drops, the end test counts and the computer weighs.
#include "rules/ball_list.h"

#include "common/board.h"

BallList ballList;
int16_t ballCount = 0;

void buildBallList() {
  ballCount = 0;
  for (int16_t row = geometry.lastRow; row >= geometry.firstRow; --row) {
    for (int16_t col = geometry.lastCol; col >= geometry.firstCol; --col) {
      if (getCell(col, row) != BALL) continue;
      if (ballCount == kMaxBalls) return;
      ballList.balls[ballCount] = BallPosition{col, row};
      ++ballCount;
    }
  }
}

void resetBallList() {
  ballList = BallList{};
  ballCount = 0;
}

// The balls of the play area in the order in which they fall: bottom row first, right to left
// within a row, at most 300.
#pragma once
#include <cstdint>

constexpr int16_t kMaxBalls = 300;

struct BallPosition {
  int16_t col;
  int16_t row;
};

struct BallList {
  BallPosition balls[kMaxBalls];
};

extern BallList ballList;
extern int16_t ballCount;

// Fills the BallList from the play area; with more than 300 balls the 300 lowest are listed.
void buildBallList();

void resetBallList();

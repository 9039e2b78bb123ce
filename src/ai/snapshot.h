// The computer's copy of the game during its lookahead: the Board and the four GameState fields
// that a move changes (the scores and the two modes), with the BallList of that Board and where
// its letters stand, which every trial starts from.
#pragma once
#include <cstdint>

#include "common/board.h"
#include "rules/ball_list.h"
#include "rules/moves.h"

struct Snapshot {
  int16_t negateMode;
  int16_t doubleMode;
  int16_t scoreLeft;
  int16_t scoreRight;
  CellCode cells[kBoardCells];
  int16_t ballCount;
  BallList balls;
  LetterCells letters;
  uint32_t lettersThatMoveBalls;  // of that Board, as rules/moves.h tells
};
extern Snapshot snapshot;

// Copies the game into the snapshot with its BallList (built here unless `ballsListed`: the
// BallList already lists the balls of the Board as it stands) and finds the letters.
void takeSnapshot(bool ballsListed = false);
// Puts the game and the BallList back as takeSnapshot found them.
void restoreSnapshot();

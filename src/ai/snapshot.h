// The computer's copy of the game during its lookahead: the Board and the four GameState fields
// that a move changes (the scores and the two modes).
#pragma once
#include <cstdint>

#include "common/board.h"

struct Snapshot {
  int16_t negateMode;
  int16_t doubleMode;
  int16_t scoreLeft;
  int16_t scoreRight;
  CellCode cells[kBoardCells];
};
extern Snapshot snapshot;

void takeSnapshot();
void restoreSnapshot();

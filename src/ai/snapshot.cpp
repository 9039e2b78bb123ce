// The lookahead's snapshot. It holds the whole Board, not only the rows of the maze: an explosion
// is not limited to the maze's rows (a flask in the first row clears cells of row 0, a chain from
// the channel row reaches the floor row and below), and every trial must leave no trace.
#include "ai/snapshot.h"

Snapshot snapshot;

void takeSnapshot() {
  snapshot.negateMode = gameState.negateMode;
  snapshot.doubleMode = gameState.doubleMode;
  snapshot.scoreLeft = gameState.scoreLeft;
  snapshot.scoreRight = gameState.scoreRight;
  for (int16_t i = 0; i < kBoardCells; ++i) snapshot.cells[i] = board[i];
}

void restoreSnapshot() {
  gameState.negateMode = snapshot.negateMode;
  gameState.doubleMode = snapshot.doubleMode;
  gameState.scoreLeft = snapshot.scoreLeft;
  gameState.scoreRight = snapshot.scoreRight;
  for (int16_t i = 0; i < kBoardCells; ++i) board[i] = snapshot.cells[i];
}

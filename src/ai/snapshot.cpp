// The lookahead's snapshot. It holds the whole Board, not only the rows of the maze: an explosion
// is not limited to the maze's rows (a flask in the first row clears cells of row 0, a chain from
// the channel row reaches the floor row and below), and every trial must leave no trace.
#include "ai/snapshot.h"

#include <bit>
#include <cstring>

Snapshot snapshot;

void takeSnapshot(bool ballsListed) {
  snapshot.negateMode = gameState.negateMode;
  snapshot.doubleMode = gameState.doubleMode;
  snapshot.scoreLeft = gameState.scoreLeft;
  snapshot.scoreRight = gameState.scoreRight;
  std::memcpy(snapshot.cells, board, sizeof board);
  writtenRows = 0;
  if (!ballsListed) buildBallList();
  snapshot.ballCount = ballCount;
  std::memcpy(snapshot.balls.balls, ballList.balls, sizeof(BallPosition) * static_cast<size_t>(ballCount));
  findLetterCells(snapshot.letters);
  snapshot.lettersThatMoveBalls = lettersThatMoveBalls();
}

void restoreSnapshot() {
  gameState.negateMode = snapshot.negateMode;
  gameState.doubleMode = snapshot.doubleMode;
  gameState.scoreLeft = snapshot.scoreLeft;
  gameState.scoreRight = snapshot.scoreRight;
  // Only the rows a trial wrote differ from the snapshot.
  for (uint64_t rows = writtenRows; rows != 0; rows &= rows - 1) {
    const int start = std::countr_zero(rows) * kRowStride;
    std::memcpy(board + start, snapshot.cells + start, kRowStride * sizeof(CellCode));
  }
  writtenRows = 0;
  ballCount = snapshot.ballCount;
  std::memcpy(ballList.balls, snapshot.balls.balls, sizeof(BallPosition) * static_cast<size_t>(ballCount));
}

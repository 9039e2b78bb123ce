// The end of a game: the cell count and the end test with its result banner.
#pragma once
#include <cstdint>

#include "common/board.h"

// How many cells of the play area hold each code (indexed by the code AND 63).
extern int16_t codeCounts[kGlyphCodes];

// Fills codeCounts from the play area; returns how many of its cells hold a code from 1 to 27
// (the letters and VOID).
int16_t countCells();

// 1 when the play area holds no ball or no cell with a code from 1 to 27. Leaves the BallList
// built and, when there are balls, codeCounts filled.
int16_t gameIsOver();

// 0 while the game goes on. At the end shows the banner with the result in the small layout's
// cell positions, sounds the sweep twice, waits for SPACE and returns 1.
int16_t checkGameOver();

void resetCodeCounts();

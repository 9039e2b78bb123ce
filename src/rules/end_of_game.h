// The end of a game: the cell count and the test for a finished game (the screen that shows the
// result is the shell's).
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

void resetCodeCounts();

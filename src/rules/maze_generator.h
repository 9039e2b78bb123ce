// The maze generator: a new random maze from the title-screen options, and placeAtRandom, which
// drops one code into a random empty cell (the REGENERATOR uses it).
#pragma once
#include <cstdint>

#include "common/board.h"

// The random extra objects, picked by a draw mod 8.
extern const CellCode extraObjects[8];

// The shape stamps of the layout bits, written straight into the Board at a top-left anchor.
void stampDiamond(int16_t x, int16_t y);
void stampOctagon(int16_t x, int16_t y);
void stampShelf(int16_t x, int16_t y);

// Seeds the Rng with `seed` and builds the maze; one seed always gives the same maze. The play
// loop seeds it from the clock, the batch simulator and the tests pick the seed themselves.
void generateMaze(uint16_t seed);

// Puts `code` into a random EMPTY cell of rows firstRow+2 .. lastRow-2 through setCell. 1 if
// placed, 0 after 101 cells examined without finding an empty one.
int16_t placeAtRandom(CellCode code);
// How many EMPTY cells placeAtRandom can pick from now.
int16_t countPlaceableCells();
// placeAtRandom, told how many EMPTY cells it can pick from (countPlaceableCells, then kept by
// this call). With none it makes the draws of 101 failed tries at once and returns 0.
int16_t placeAtRandom(CellCode code, int16_t& emptyCells);

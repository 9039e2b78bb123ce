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

// Seeds the Rng with the low 16 bits of the BIOS tick count and builds the maze.
void generateMaze();
// The same maze building with the Rng seeded with `seed`: what generateMaze does once it has read
// the clock. The batch simulator and the tests pick the seed themselves.
void generateMazeFromSeed(uint16_t seed);

// Puts `code` into a random EMPTY cell of rows firstRow+2 .. lastRow-2 through setCell. 1 if
// placed, 0 after 101 cells examined without finding an empty one.
int16_t placeAtRandom(CellCode code);

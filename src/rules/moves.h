// A move: every cell of one letter is removed, then every ball falls as far as it can. On its way a
// ball collects the objects it passes through and sets off the ones it hits; a ball that reaches
// the channel row rolls into the mover's hopper and scores.
//
// Every drawing, tone and wait goes through the installed MoveView (common/move_view.h) and happens
// only while showMoves is 1; with it 0 the same operations change the Board and the GameState
// identically and make the same random draws in the same order.
#pragma once
#include <cstdint>

#include "common/board.h"

// Flashes (while showMoves is 1) and clears every cell of `letter` (1..26) in rows
// firstRow .. lastRow-1, columns firstCol .. lastCol-1. Returns how many cells it cleared.
int16_t removeLetter(CellCode letter);
// How many cells removeLetter(letter) would clear now.
int16_t countRemovable(CellCode letter);

// Lets every ball fall, pass after pass, until no explosion or regeneration restarts it.
void dropBalls();

// A ball tries to enter (col, row): 1 if it may, 0 if blocked. Carries out what the cell holds.
int16_t enterCell(int16_t col, int16_t row);
// The explosion of the flask at (col, row), which has just been emptied. Sets off flasks nearby.
void explode(int16_t col, int16_t row);
// The REGENERATOR at (col, row): new letters in empty cells, and perhaps a new row of balls.
void regenerate(int16_t col, int16_t row);

// What one ball is worth now: doubleMode + 1, negated in NEGATE mode.
int16_t ballValue();

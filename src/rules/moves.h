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
#include "common/move_view.h"

// Whether a move is shown: showMoves is 1 and the installed view shows something. Each operation
// of the view that shows nothing does nothing, so a move shown through it may leave them out.
inline bool movesShown() { return gameState.showMoves == 1 && &moveView() != &nullMoveView; }

// Flashes (while showMoves is 1) and clears every cell of `letter` (1..26) in rows
// firstRow .. lastRow-1, columns firstCol .. lastCol-1. Returns how many cells it cleared.
int16_t removeLetter(CellCode letter);
// How many cells removeLetter(letter) would clear now.
int16_t countRemovable(CellCode letter);

// Where each letter stands in the cells removeLetter looks at, in the order it visits them: the
// Board indexes of letter L are cells[L][0] .. cells[L][count[L] - 1]. (Row 0 gathers the cells
// that hold no letter.)
struct LetterCells {
  int16_t count[LETTER_Z + 1];
  int16_t cells[LETTER_Z + 1][kBoardCells];
};
// Finds every letter of the Board as it stands, in one pass.
void findLetterCells(LetterCells& where);
// removeLetter(letter) for a Board whose letters stand where `where` found them: the same flashes,
// the same cells cleared in the same order, without looking for them.
int16_t removeLetterAt(CellCode letter, const LetterCells& where);

// Lets every ball fall, pass after pass, until no explosion or regeneration restarts it.
void dropBalls();
// dropBalls when the BallList already lists the balls of the Board as it stands (removing a
// letter leaves the balls where they are): the first pass takes the list as it is.
void dropListedBalls();

// The codes a ball carries out something on: it passes through NEGATOR, BONUS and DOUBLER and sets
// off GELIGNITE and REGENERATOR. Bit c for code c.
constexpr uint64_t kObjectCodes = 1ull << NEGATOR | 1ull << BONUS | 1ull << DOUBLER |
                                  1ull << GELIGNITE | 1ull << REGENERATOR;
inline bool holdsObject(CellCode code) {
  return code >= 0 && code < 64 && ((kObjectCodes >> code) & 1u) != 0;
}

// Bit L is set when removing letter L could move a ball of the BallList (which lists the balls of
// the Board as it stands); every bit when some ball could move with no letter removed. A ball is
// stuck when it is above the channel row and the three cells below it lie on the Board, hold no
// object and none is EMPTY: it falls nowhere and sets nothing off. When every ball is stuck and
// none stands on an L, removing L leaves them all stuck, and dropListedBalls would move nothing,
// score nothing and change nothing but the Rng.
uint32_t lettersThatMoveBalls();

// A ball tries to enter (col, row): 1 if it may, 0 if blocked. Carries out what the cell holds.
// An empty cell lets it in and a cell of the maze that holds no object stops it, with nothing
// more to do; the objects are left to enterObjectCell.
int16_t enterObjectCell(int16_t col, int16_t row);
inline int16_t enterCell(int16_t col, int16_t row) {
  const int index = row * geometry.rowStride + col;
  // A ball that has left the play area through a gap can only fall further down the Board; past
  // its last element nothing lets it in.
  if (!isBoardIndex(index)) return 0;
  const CellCode code = board[index];
  if (code == EMPTY) return 1;
  if (!holdsObject(code)) return 0;
  return enterObjectCell(col, row);
}
// The explosion of the flask at (col, row), which has just been emptied. Sets off flasks nearby.
void explode(int16_t col, int16_t row);
// The REGENERATOR at (col, row): new letters in empty cells, and perhaps a new row of balls.
void regenerate(int16_t col, int16_t row);

// What one ball is worth now: doubleMode + 1, negated in NEGATE mode.
int16_t ballValue();

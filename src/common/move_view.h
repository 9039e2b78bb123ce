// What a move shows while showMoves is 1: cells, a ball's steps, the scores, the side panel and the
// computer's progress in it, tones and the waits for the vertical retrace. The rules and the
// computer player call these operations; they never draw, sound or wait themselves.
//
// A program chooses how moves are shown by installing a MoveView: the game installs the display's
// one at power-on (display/board_move_view.h); a program that shows nothing (the batch simulator)
// may install nullMoveView, whose operations do nothing. Until a view is installed, nullMoveView
// is the current one.
#pragma once
#include <cstdint>

// Codes are cell codes (common/board.h); letters are 1..26.
struct MoveView {
  // The glyph of `code` at cell (col, row).
  void (*cell)(int16_t col, int16_t row, int16_t code);
  // A ball's step from (col, row) by (dx, dy), with its in-between frames and retrace waits.
  void (*ballStep)(int16_t col, int16_t row, int16_t dx, int16_t dy, int16_t code);
  // A score of three digits ending at (col, row); both scores in their corners.
  void (*score)(int16_t value, int16_t col, int16_t row);
  void (*scores)();
  // The side panel from the GameState.
  void (*sidePanel)();
  // The computer's progress at the right edge: thinking, one letter of its lookahead tried, and
  // the letter it takes with its value.
  void (*thinking)();
  void (*letterTried)(int16_t letter);
  void (*letterTaken)(int16_t letter, int16_t value);
  // A tone of frequency f for n retrace periods.
  void (*tone)(int16_t f, int16_t n);
  // Returns at the start of the next vertical retrace.
  void (*retrace)();
};

// Shows nothing, makes no sound and never waits.
extern const MoveView nullMoveView;

// The view moves are shown through (nullptr: nullMoveView).
void installMoveView(const MoveView* view);
const MoveView& moveView();

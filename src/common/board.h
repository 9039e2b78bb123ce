// The three global records of the game: the Board (the maze), the GameState (scores, side to move,
// modes, options, flags) and the BoardGeometry (which part of the Board is the maze, and where a
// cell lies on the screen). One instance of each for the whole run; nothing is allocated.
#pragma once
#include <cstdint>

#include "common/int16.h"
#include "common/video_type.h"

// ---- Cell codes. A cell code is also the index of the glyph that shows the cell. ----
using CellCode = int16_t;

constexpr CellCode EMPTY = 0;
// 1..26: the letters A..Z
constexpr CellCode LETTER_A = 1;
constexpr CellCode LETTER_Z = 26;
constexpr CellCode VOID = 27;
constexpr CellCode BIG_LAYOUT_MARK = 28;  // only in cell 0 of a maze file; drawn like WALL
constexpr CellCode BALL = 29;
constexpr CellCode NEGATOR = 30;
constexpr CellCode BONUS = 31;
constexpr CellCode DOUBLER = 32;
constexpr CellCode SLOPE_TL = 33;
constexpr CellCode SLOPE_TR = 34;
constexpr CellCode SLOPE_BL = 35;
constexpr CellCode SLOPE_BR = 36;
constexpr CellCode BLOCK = 37;
constexpr CellCode WALL = 38;
constexpr CellCode CURSOR = 39;
constexpr CellCode REGENERATOR = 40;
constexpr CellCode CROSS = 41;
constexpr CellCode STAR = 42;
constexpr CellCode GELIGNITE = 43;
// 44..47: ", - . /"   48..57: the digits 0..9   58..63: ": ; < = > ?"
constexpr CellCode DIGIT_0 = 48;
constexpr int16_t kGlyphCodes = 64;

// ---- The Board: 2000 cells; cell (col, row) is element row * 40 + col, both counted from 1. ----
constexpr int16_t kBoardCells = 2000;
constexpr int16_t kRowStride = 40;
extern CellCode board[kBoardCells];

// ---- The GameState. Flags hold 0 or 1 and are toggled by 1 - v. ----
struct GameState {
  int16_t scoreLeft;
  int16_t scoreRight;
  int16_t sideToMove;      // 1 left, 2 right (0 before the first game)
  int16_t negateMode;
  int16_t doubleMode;
  int16_t iqLevel;         // 1 or 2
  int16_t twoPlayer;
  int16_t autoPlay;
  int16_t editMode;
  int16_t bigGlyphs;
  int16_t layout;          // 0..15
  int16_t alphabetSize;    // 5..26
  int16_t extrasOn;
  int16_t fastAnimation;
  int16_t showMoves;
  int16_t mouseOn;
  int16_t editCursorBlink;
  int16_t boardChanged;
  int16_t videoType;       // VideoType: 0 CGA, 1 EGA, 2 VGA
};
extern GameState gameState;


// ---- The BoardGeometry. ----
struct BoardGeometry {
  int16_t boardCols;
  int16_t boardRows;
  int16_t firstCol;
  int16_t lastCol;
  int16_t firstRow;
  int16_t lastRow;
  int16_t rowStride;
  int16_t cellWidthBytes;
  int16_t cellHeightPx;
  int16_t originXBytes;
  int16_t originYPx;
};
extern BoardGeometry geometry;

// The element of cell (col, row): row * 40 + col. Rows 0 and those after the floor row, and
// column 40 of a row (which is column 0 of the next), are Board elements too.
constexpr int16_t cellIndex(int16_t col, int16_t row) { return i16(row * kRowStride + col); }
constexpr bool isBoardIndex(int index) { return index >= 0 && index < kBoardCells; }

// The cell at (col, row): element row * rowStride + col. No bounds test. Inline: the rules and
// the computer's lookahead read cells in their innermost loops.
inline CellCode getCell(int16_t col, int16_t row) { return board[row * geometry.rowStride + col]; }
// The rows of the Board (bit r for row r) that the rules have written since writtenRows was last
// set to 0: the lookahead puts back only those rows after a trial. Every cell the rules change
// while a move is played goes through storeCell or setCell.
inline uint64_t writtenRows = 0;
static_assert(kBoardCells / kRowStride <= 64, "one bit of writtenRows per row");
inline void storeCell(int index, CellCode code) {
  board[index] = code;
  writtenRows |= uint64_t{1} << (index / kRowStride);
}
// Stores `code` in the cell (code -1: keeps the cell's code) and, while showMoves is 1, shows it
// through the installed MoveView (common/move_view.h).
void setCell(int16_t col, int16_t row, CellCode code);

// Puts the Board, the GameState and the BoardGeometry back to their values at program start.
void resetBoardRecords();

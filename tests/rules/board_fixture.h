// Small helpers for the rules and computer-player tests: clean records, the two layouts, an empty
// maze frame, boards painted from pictures, and an independent model of the random source for
// counting draws.
#pragma once
#include <array>
#include <cstdint>
#include <initializer_list>
#include <string>

#include <gtest/gtest.h>

#include "ai/computer_move.h"
#include "common/board.h"
#include "dodevoz-maze/maze_legend.h"
#include "shell/game_records.h"
#include "support/layout.h"

namespace fixture {

// The rule fields of the two board geometries, from the game's geometry table.
inline void useLayout(bool big) {
  gameState.bigGlyphs = big ? 1 : 0;
  setBoardBounds(support::boardGeometry(big));
}
inline void useSmallLayout() { useLayout(false); }
inline void useBigLayout() { useLayout(true); }

// Records at their start values, drawing off, small layout, left player to move.
inline void resetRecords() {
  resetGameRecords();
  gameState.showMoves = 0;
  gameState.sideToMove = 1;
  gameState.scoreLeft = 100;
  gameState.scoreRight = 100;
  useSmallLayout();
}

inline void put(int col, int row, CellCode code) { board[row * kRowStride + col] = code; }
inline CellCode at(int col, int row) { return board[row * kRowStride + col]; }

// The frame of a generated maze (VOID outside, side walls, hopper roofs, channel, floor) with an
// empty interior and no balls.
inline void emptyArena() {
  for (CellCode& cell : board) cell = VOID;
  const int first = geometry.firstCol, last = geometry.lastCol;
  for (int col = 1; col <= geometry.boardCols; ++col) {
    put(col, geometry.lastRow - 1, WALL);
    put(col, geometry.lastRow, EMPTY);
    put(col, geometry.lastRow + 1, WALL);
  }
  for (int row = geometry.firstRow; row < geometry.lastRow; ++row) {
    for (int col = first + 1; col < last; ++col) put(col, row, EMPTY);
    put(first, row, WALL);
    put(last, row, WALL);
  }
}

// Pictures are in the maze tool's legend (dodevoz-maze legend: 'o' BALL, '=' WALL, ':' VOID,
// 'g' GELIGNITE, ...); '~', which the legend has no use for, leaves the cell as it is.
constexpr char kKeepCell = '~';

// Paints the picture with its first character at (col, row). A character outside the legend
// fails the test.
inline void paint(int col, int row, std::initializer_list<const char*> lines) {
  for (const char* line : lines) {
    for (int i = 0; line[i] != 0; ++i) {
      if (line[i] == kKeepCell) continue;
      const int code = mazetool::legendCode(line[i]);
      if (code < 0) {
        ADD_FAILURE() << "'" << line[i] << "' is not a picture character";
        continue;
      }
      put(col + i, row, static_cast<CellCode>(code));
    }
    ++row;
  }
}

// An independent model of the random source, to predict draws and count them.
struct Lcg {
  uint32_t seed;
  int16_t next() {
    seed = seed * 22695477u + 1u;
    return static_cast<int16_t>((seed >> 16) & 0x7FFF);
  }
};
inline uint32_t advanced(uint32_t seed, int draws) {
  Lcg lcg{seed};
  for (int i = 0; i < draws; ++i) lcg.next();
  return lcg.seed;
}

using BoardCopy = std::array<CellCode, kBoardCells>;
inline BoardCopy boardCopy() {
  BoardCopy copy{};
  for (int i = 0; i < kBoardCells; ++i) copy[i] = board[i];
  return copy;
}

inline int countCode(CellCode code) {
  int n = 0;
  for (CellCode cell : board) n += cell == code;
  return n;
}

inline bool isLetter(CellCode code) { return code >= LETTER_A && code <= LETTER_Z; }
inline bool isExtra(CellCode code) {
  return code == NEGATOR || code == BONUS || code == DOUBLER || code == REGENERATOR ||
         code == GELIGNITE;
}

}  // namespace fixture

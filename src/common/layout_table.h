// The board geometry of every layout on every adapter: which part of the Board is the maze and
// where its cells lie on the screen. The display's setLayout copies a row into the BoardGeometry.
#pragma once
#include <cstdint>

#include "common/board.h"

// The three layouts: the text screens (help, title and notes pages, framed with border tiles),
// and the small and big board layouts.
enum LayoutKind { kTextLayout = 0, kSmallLayout = 1, kBigLayout = 2 };

// The board layout that `bigGlyphs` chooses: big when it is set, small otherwise.
constexpr LayoutKind boardLayout(int16_t bigGlyphs) {
  return bigGlyphs != 0 ? kBigLayout : kSmallLayout;
}

struct LayoutGeometry {
  bool setsBounds;  // text screens keep the board bounds of the last board layout
  int16_t boardCols, boardRows, firstCol, lastCol, firstRow, lastRow;
  int16_t cellWidthBytes, cellHeightPx, originXBytes, originYPx;
};

// [kind][0 CGA, 1 EGA/VGA]
constexpr LayoutGeometry kLayoutGeometry[3][2] = {
    {{false, 0, 0, 0, 0, 0, 0, 3, 10, 0, 0}, {false, 0, 0, 0, 0, 0, 0, 3, 18, 0, 0}},
    {{true, 40, 25, 5, 36, 1, 24, 2, 8, 0, 0}, {true, 40, 25, 5, 36, 1, 24, 2, 14, 0, 0}},
    {{true, 26, 16, 3, 24, 1, 15, 2, 8, 9, 20}, {true, 26, 16, 3, 24, 1, 15, 3, 21, 1, 0}},
};

// The row of `kind` for the adapter `videoType` (CGA, EGA or VGA).
constexpr const LayoutGeometry& layoutGeometry(LayoutKind kind, int16_t videoType) {
  return kLayoutGeometry[kind][videoType == CGA ? 0 : 1];
}

// The BoardGeometry's bounds (which part of the Board is the maze) from a row of the table.
inline void setBoardBounds(const LayoutGeometry& g) {
  geometry.boardCols = g.boardCols;
  geometry.boardRows = g.boardRows;
  geometry.firstCol = g.firstCol;
  geometry.lastCol = g.lastCol;
  geometry.firstRow = g.firstRow;
  geometry.lastRow = g.lastRow;
}

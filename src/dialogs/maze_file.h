// Maze files: the first 2200 bytes of the Board (elements 0..1099, 16-bit cells, low byte first)
// with a layout marker in element 0: 27 the small layout, 28 the big one, anything else not a maze.
#pragma once
#include <cstdint>

#include "common/board.h"

constexpr int16_t kMazeFileBytes = 2200;
constexpr int16_t kMazeFileCells = kMazeFileBytes / 2;
// The layout marks of element 0: the small layout's is 27 (VOID, which element 0 holds in play),
// the big layout's is the cell code BIG_LAYOUT_MARK (28).
constexpr CellCode kSmallLayoutMark = 27;

// Whether `marker` marks a file as a maze: one of the two layout marks.
constexpr bool isMazeMarker(CellCode marker) {
  return marker == kSmallLayoutMark || marker == BIG_LAYOUT_MARK;
}

// Reads the maze file `name` into the Board. Returns 1 on success. Returns 0 and writes
// "Load Error!" and a line end at the text cursor, leaving the Board untouched, when the file
// cannot be opened, holds fewer than 2200 bytes, or is marked as a maze but holds a cell code
// that has no glyph (outside 0..63). A file with any other marker is read all the same; the
// caller replaces it by a new maze.
int16_t loadMaze(const char* name);

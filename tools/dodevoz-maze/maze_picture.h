// Text pictures of mazes and the 2200-byte maze files the game loads.
//
// A picture has one character per cell, as the game's mazes are drawn in its notes:
//
//   # a comment line starts with '#'
//   layout small                     (or: layout big)
//    1 ::::=oooooooooooooooooooooooooooooo=::::
//    2 ...
//
// After the layout line come the rows 1 .. 25 (small) or 1 .. 16 (big) in order, each as its row
// number, one space and the cells of columns 1 .. 40 (small) or 1 .. 26 (big). A row shorter
// than that is filled up with EMPTY cells (blanks). Each cell is the character of its code in the
// legend (maze_legend.h). Everything outside the picture is VOID.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "common/board.h"
#include "dialogs/maze_file.h"
#include "dodevoz-maze/maze_legend.h"

namespace mazetool {

struct Maze {
  bool big = false;
  std::array<CellCode, kMazeFileCells> cells{};  // elements 0 .. 1099 of the board; 0 is the marker
};

// Parses a picture. On failure returns false with a message naming the line.
bool parsePicture(const std::string& text, Maze& maze, std::string& error);
// The picture of a maze, with the legend as comments above it.
std::string pictureOf(const Maze& maze);

std::vector<uint8_t> fileBytesOf(const Maze& maze);
// Reads a maze file; fails on a file of another size, an unknown marker or an undrawable cell.
bool mazeOfFileBytes(const std::vector<uint8_t>& bytes, Maze& maze, std::string& error);

// Cells outside the picture that hold something other than VOID (a picture cannot show them).
int hiddenCells(const Maze& maze);
// Complaints about a maze the game could not play: no ball or no letter in the play area.
std::vector<std::string> playabilityProblems(const Maze& maze);

}  // namespace mazetool

// The characters of a maze picture: one character per cell code. Capital letters are the letters
// A..Z; every other code has the character of the legend table (maze_legend.cpp). The maze tool's
// pictures and the test suites' board pictures are written in it.
#pragma once
#include <string>

#include "common/board.h"

namespace mazetool {

// The character that pictures a cell code 0..63 ('?' for a code outside the legend).
char legendChar(int code);
// The code of a picture character, or -1 for a character outside the legend.
int legendCode(char c);
// The legend as text, one code a line.
std::string legendText();

}  // namespace mazetool

// A tiny 3 x 5 pixel font for the labels of the glyph sheet: digits, capital letters and a few
// signs, one string of 15 characters per glyph ('X' set), rows top to bottom.
#pragma once

// Pairs a character with its picture, kept as text so that the shapes can be read and edited in
// the source. The pixel at column c of row r is rows[r * 3 + c], so index 5 is the right end of
// the second row.
struct TinyGlyph {
  char ch;
  // The length is not stored, and drawTinyText reads up to index 14, so each string needs all 15
  // characters.
  const char* rows;  // 5 rows of 3 pixels
};

// Searched from end to end for each character, so order does not matter, but two entries for one
// character would be drawn over each other. A character without an entry, such as a space, leaves
// a blank of normal width.
constexpr TinyGlyph kTinyFont[] = {
    {'0', "XXX" "X.X" "X.X" "X.X" "XXX"}, {'1', ".X." "XX." ".X." ".X." "XXX"},
    {'2', "XX." "..X" ".X." "X.." "XXX"}, {'3', "XX." "..X" ".X." "..X" "XX."},
    {'4', "X.X" "X.X" "XXX" "..X" "..X"}, {'5', "XXX" "X.." "XX." "..X" "XX."},
    {'6', ".XX" "X.." "XXX" "X.X" "XXX"}, {'7', "XXX" "..X" ".X." ".X." ".X."},
    {'8', "XXX" "X.X" "XXX" "X.X" "XXX"}, {'9', "XXX" "X.X" "XXX" "..X" "XX."},
    {'A', ".X." "X.X" "XXX" "X.X" "X.X"}, {'B', "XX." "X.X" "XX." "X.X" "XX."},
    {'C', ".XX" "X.." "X.." "X.." ".XX"}, {'D', "XX." "X.X" "X.X" "X.X" "XX."},
    {'E', "XXX" "X.." "XX." "X.." "XXX"}, {'F', "XXX" "X.." "XX." "X.." "X.."},
    {'G', ".XX" "X.." "X.X" "X.X" ".XX"}, {'H', "X.X" "X.X" "XXX" "X.X" "X.X"},
    {'I', "XXX" ".X." ".X." ".X." "XXX"}, {'J', "..X" "..X" "..X" "X.X" ".X."},
    {'K', "X.X" "X.X" "XX." "X.X" "X.X"}, {'L', "X.." "X.." "X.." "X.." "XXX"},
    {'M', "X.X" "XXX" "XXX" "X.X" "X.X"}, {'N', "XX." "X.X" "X.X" "X.X" "X.X"},
    {'O', ".X." "X.X" "X.X" "X.X" ".X."}, {'P', "XX." "X.X" "XX." "X.." "X.."},
    {'Q', ".X." "X.X" "X.X" "XX." ".XX"}, {'R', "XX." "X.X" "XX." "X.X" "X.X"},
    {'S', ".XX" "X.." ".X." "..X" "XX."}, {'T', "XXX" ".X." ".X." ".X." ".X."},
    {'U', "X.X" "X.X" "X.X" "X.X" "XXX"}, {'V', "X.X" "X.X" "X.X" "X.X" ".X."},
    {'W', "X.X" "X.X" "XXX" "XXX" "X.X"}, {'X', "X.X" "X.X" ".X." "X.X" "X.X"},
    {'Y', "X.X" "X.X" ".X." ".X." ".X."}, {'Z', "XXX" "..X" ".X." "X.." "XXX"},
    {'-', "..." "..." "XXX" "..." "..."}, {'.', "..." "..." "..." "..." ".X."},
    {':', "..." ".X." "..." ".X." "..."}, {'/', "..X" "..X" ".X." "X.." "X.."},
    {'(', ".X." "X.." "X.." "X.." ".X."}, {')', ".X." "..X" "..X" "..X" ".X."},
    {'x', "..." "X.X" ".X." "X.X" "..."}, {'=', "..." "XXX" "..." "XXX" "..."},
};

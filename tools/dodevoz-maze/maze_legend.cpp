/*
 * Translates between cell codes and picture characters in both directions. Capital letters are
 * computed from their distance to LETTER_A; the other codes are found by a linear search of one
 * table, which serves legendChar, legendCode and legendText alike. A new entry therefore needs
 * both a code and a character that no other entry uses, as the first match wins.
 */
#include "dodevoz-maze/maze_legend.h"

namespace mazetool {

namespace {

struct LegendEntry {
  CellCode code;
  char c;
  const char* name;
};

// The glyph-only codes after GELIGNITE have no names of their own: they are the punctuation and
// digit glyphs, counted from DIGIT_0.
const LegendEntry kEntries[] = {
    {EMPTY, ' ', "EMPTY"},
    {VOID, ':', "VOID"},
    {BIG_LAYOUT_MARK, '%', "big-layout mark (drawn like a wall)"},
    {BALL, 'o', "BALL"},
    {NEGATOR, 'n', "NEGATOR"},
    {BONUS, 'b', "BONUS"},
    {DOUBLER, 'd', "DOUBLER"},
    {SLOPE_TL, '/', "SLOPE_TL (lower-right half filled)"},
    {SLOPE_TR, '\\', "SLOPE_TR (lower-left half filled)"},
    {SLOPE_BL, '\'', "SLOPE_BL (upper-right half filled)"},
    {SLOPE_BR, '`', "SLOPE_BR (upper-left half filled)"},
    {BLOCK, '#', "BLOCK"},
    {WALL, '=', "WALL"},
    {CURSOR, 'c', "CURSOR"},
    {REGENERATOR, 'r', "REGENERATOR"},
    {CROSS, '+', "CROSS"},
    {STAR, '*', "STAR"},
    {GELIGNITE, 'g', "GELIGNITE"},
    {DIGIT_0 - 4, ',', "comma glyph"},
    {DIGIT_0 - 3, '-', "hyphen glyph"},
    {DIGIT_0 - 2, '.', "full-stop glyph"},
    {DIGIT_0 - 1, '|', "slash glyph"},
    {DIGIT_0 + 0, '0', "digit 0"},
    {DIGIT_0 + 1, '1', "digit 1"},
    {DIGIT_0 + 2, '2', "digit 2"},
    {DIGIT_0 + 3, '3', "digit 3"},
    {DIGIT_0 + 4, '4', "digit 4"},
    {DIGIT_0 + 5, '5', "digit 5"},
    {DIGIT_0 + 6, '6', "digit 6"},
    {DIGIT_0 + 7, '7', "digit 7"},
    {DIGIT_0 + 8, '8', "digit 8"},
    {DIGIT_0 + 9, '9', "digit 9"},
    {DIGIT_0 + 10, '!', "colon glyph"},
    {DIGIT_0 + 11, ';', "semicolon glyph"},
    {DIGIT_0 + 12, '<', "less-than glyph"},
    {DIGIT_0 + 13, '"', "equals glyph"},
    {DIGIT_0 + 14, '>', "greater-than glyph"},
    {DIGIT_0 + 15, '?', "question-mark glyph"},
};

}  // namespace

// With LETTER_A at 1, code 4 gives 'A' + 4 - 1, which is 'D'. The fallback '?' is also the
// character of the question-mark glyph.
char legendChar(int code) {
  if (code >= LETTER_A && code <= LETTER_Z) return static_cast<char>('A' + code - LETTER_A);
  for (const LegendEntry& e : kEntries)
    if (e.code == code) return e.c;
  return '?';
}

// Case matters: 'B' is a letter, while 'b' is found in the table as BONUS.
int legendCode(char c) {
  if (c >= 'A' && c <= 'Z') return LETTER_A + (c - 'A');
  for (const LegendEntry& e : kEntries)
    if (e.c == c) return e.code;
  return -1;
}

// The letters get one handwritten line because they are not in the table. pictureOf also copies
// this text into the head of its pictures.
std::string legendText() {
  std::string out = "'A'..'Z'  the letters A..Z (codes 1..26)\n";
  for (const LegendEntry& e : kEntries) {
    out += "'";
    out += e.c;
    out += "'  " + std::to_string(e.code) + " " + e.name + "\n";
  }
  return out;
}

}  // namespace mazetool

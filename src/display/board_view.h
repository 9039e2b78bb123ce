// The board on the screen: cells, scores, glyph text, and a ball's animated step.
// A code outside the current glyph set, or a cell off the current grid (board layouts: columns
// 1..boardCols, rows 1..boardRows; text screens: the tile cells on the screen), draws nothing.
#pragma once
#include <cstdint>

void drawCell(int16_t col, int16_t row, int16_t code);
void drawAtSubCell(int16_t sx, int16_t sy, int16_t code);
void redrawCell(int16_t col, int16_t row);
void animateBallStep(int16_t col, int16_t row, int16_t dx, int16_t dy, int16_t code);
// Three digits ending at (col, row); a negative value shows "-" and its last two digits.
void drawScore(int16_t value, int16_t col, int16_t row);
void drawGlyphText(const char* text, int16_t col, int16_t row);
void drawScores();
void redrawBoard();
void redrawArea(int16_t cols, int16_t rows);

// The board on the screen: cells, scores, glyph text, and a ball's animated step.
#pragma once
#include <cstdint>

void drawCell(int16_t col, int16_t row, int16_t code);
void drawAtSubCell(int16_t sx, int16_t sy, int16_t code);
void redrawCell(int16_t col, int16_t row);
void animateBallStep(int16_t col, int16_t row, int16_t dx, int16_t dy, int16_t code);
void drawScore(int16_t value, int16_t col, int16_t row);
void drawGlyphText(const char* text, int16_t col, int16_t row);
void drawScores();
void redrawBoard();
void redrawArea(int16_t cols, int16_t rows);

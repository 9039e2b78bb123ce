// The mouse, through the mouse driver: reset, show and hide the pointer, read the buttons and the
// position, and the board cell under a pointer position. Showing, hiding and reading do nothing
// while the GameState field mouseOn is 0.
#pragma once
#include <cstdint>

// Results of the last readMouse: bit 0 left button, bit 1 right; the pointer in screen pixels.
extern int16_t mouseButtons;
extern int16_t mouseX;
extern int16_t mouseY;

constexpr int16_t MOUSE_LEFT = 1;
constexpr int16_t MOUSE_RIGHT = 2;

void resetMouse();   // driver function 0; its answer is not examined
void showMouse();    // driver function 1, if mouseOn
void hideMouse();    // driver function 2, if mouseOn
// mouseButtons := 0; if mouseOn, driver function 3 into mouseButtons, mouseX, mouseY.
int16_t readMouse();

// The Board element under pixel (x, y) in the current layout: row * 40 + column for a cell of
// columns 1..lastCol and rows 1..lastRow, else 0.
int16_t cellAtPixel(int16_t x, int16_t y);

// The mouse results back to their start values.
void resetMouseRecords();

// The pop-up menu of the right mouse button: a box of items at the top-left corner of the screen,
// followed while the right button is held, chosen by releasing it over an item.
//
// Item string: the items one after another, each as label "[" key "]", e.g. "Help[D]Quit[q]".
#pragma once
#include <cstdint>

// Writes exactly n characters (n at most 39): the text before the first `stop`, then spaces.
void menuLine(const char* text, char stop, int16_t n);
// The box: a blank line, the labels with a marker column before them, a blank line, the frame.
void drawMenu(int16_t width, int16_t count, const char* items);
// The item 1..count under pixel (x, y) of a drawn menu, or 0 for none.
int16_t menuItemAt(int16_t width, int16_t count, int16_t x, int16_t y);
// The key character of item `item` (1-based): the character after its "[", or 0.
int16_t menuItemKey(const char* items, int16_t item);
// Call when readMouse has just reported the right button alone. Shows the menu, follows the
// pointer while only the right button is held and erases the box. Returns the item chosen
// (0 for none) and puts its key character into `key` (0 for none). On return the pointer is
// hidden, the text cursor is back where it was and the text colour is 15.
int16_t popUpMenu(int16_t width, int16_t count, const char* items, int16_t& key);

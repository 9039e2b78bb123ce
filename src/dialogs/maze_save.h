// Saving the maze in play as a maze file that loadMaze reads back unchanged.
#pragma once
#include <cstdint>

// 1 when the save folder already holds a file that `name` stands for (case does not matter).
int16_t mazeFileExists(const char* name);

// Writes the first 2200 bytes of the Board (elements 0..1099, low byte first) as the maze file
// `name` in the save folder, with element 0 the layout marker: 27 for the small layout, 28 for
// the big one (27 + bigGlyphs). The Board itself is not changed. Writes "Saved." and a line end
// at the text cursor and returns 1 when the whole file is in place; otherwise writes
// "Save Error!" and a line end and returns 0, and no file of that name has changed.
int16_t saveMaze(const char* name);

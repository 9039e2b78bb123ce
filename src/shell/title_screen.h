// The title and options screen with its frame of changing border tiles.
#pragma once
#include <cstdint>

// Texts of the title page that are this port's own.
extern const char kTitleTagLine[];       // row 5, indented 12, with its "\n\n"
extern const char kTitleDescription[];   // rows 7..13, the last line without a line end
extern const char kTitleBangMessage[];   // row 4 from column 22, after "!"

// Shows the title screen until SPACE, ESC or Ctrl-C and returns that key (32, 27 or 3). On SPACE
// and ESC the board geometry is set for the chosen glyph size.
int16_t titleScreen();

// The options line at row 22, in the current text colour.
void drawOptionsLine();

void resetTitleScreenRecords();

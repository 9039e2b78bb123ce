// The three help pages (explanation, object index, notes and commands) and the shared
// "Hit SPACE to Continue." prompt.
#pragma once

// The explanation of the first page: 15 lines, the last without a line end.
extern const char kHelpExplanation[];

// Shows the three pages, each left with SPACE; afterwards the board geometry is that of the
// current glyph size.
void showHelp();
// The blip, the prompt at the cursor in the current colour, then waits for SPACE (every other
// key is dropped).
void waitForSpace();
// The frame of wall tiles around the index page, on the small board layout.
void drawLegendFrame();
// The whole index page: the frame and the glyph texts that show each object with its name.
void drawObjectIndex();

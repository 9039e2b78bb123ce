// The help pages: two pages of text framed with border tiles, and between them an index that
// shows the picture of each object beside its name.
#include "shell/help_pages.h"

#include "common/board.h"
#include "common/int16.h"
#include "devices/keyboard.h"
#include "devices/sound.h"
#include "display/board_view.h"
#include "display/text_output.h"
#include "display/video_modes.h"
#include "shell/active_screen.h"
#include "shell/tile_border.h"

// Printed from row 3, the 15 lines end on row 17, clear of the prompt on row 22.
const char kHelpExplanation[] =
    "        DODEVOZ is a strategy game, easy to learn and hard to master.\n"
    "      You are presented with a maze of letters scattered with balls and\n"
    "      other objects. Each player (you against the computer) takes turns\n"
    "      to remove a letter, and the balls fall down the gaps left. On\n"
    "      reaching the bottom a ball enters the mover's hopper and adds a\n"
    "      value to the mover's score - normally 1, but changed when the ball\n"
    "      hits a NEGATOR or a DOUBLER on its way. NEGATORS and DOUBLERS act\n"
    "      as toggles: hitting a DOUBLER once turns DOUBLE mode on, hitting\n"
    "      one again turns it off; a NEGATOR does the same for NEGATE mode.\n"
    "      A ball that hits a BONUS pays five times its value at once: 5\n"
    "      points, 10 in DOUBLE mode, and in NEGATE mode they are taken away.\n"
    "      Hitting a flask of GELIGNITE clears a path around that square and\n"
    "      sets off any flask beside it. Hitting a REGENERATOR regenerates\n"
    "      part of the maze and drops some extra balls in at the top.\n"
    "        Here is an index to the above objects...";

namespace {

const char kHelpNotes[] =
    "        Notes/Hints: Since point scores can be negative, each player\n"
    "      starts with 100 points. The LOWEST balls in the maze are dropped\n"
    "      first - remember this when trying to hit targets. When a ball has\n"
    "      an equal choice of two routes down (left or right), a random choice\n"
    "      is made.\n"
    "        To make moves during play, simply select the letter you want to\n"
    "      remove by typing LOWERCASE a..z, or move the mouse to the letter and\n"
    "      click the left button. Other Commands:\n"
    "        F1 - Highlight letter - show positions of selected letter.\n"
    "        F2 - Computer takes your go.  F3 - Auto play - Hit ESC to end.\n"
    "        F4 - Change IQ level.\n"
    "        F5 - Toggle Two-player mode on/off. F7 - Load a maze off disk.\n"
    "        F6 - Enter EDIT MODE - Move cursor & type a..z, 0..9, F1..F4 keys\n"
    "             to place objects in maze. Hit RETURN to get back to game.\n";

// The index page: glyph texts; the first character of each object line draws the object.
struct IndexLine {
  // The table gives the row first, while drawGlyphText takes the column first. Both are cells of
  // the small layout, 40 by 25.
  int16_t row;
  int16_t col;
  const char* text;
};
// The space after each \x code is needed: a hex escape takes in every hex digit that follows, so a
// B directly after \x1D would become part of it.
const IndexLine kIndexLines[] = {
    {3, 16, "ZANTREL"},
    {6, 14, "\x1D = BALLS"},
    {8, 14, "\x1E = NEGATORS"},
    {10, 14, "` = DOUBLERS"},
    {12, 14, "\x1F = BONUSES"},
    {14, 14, "( = REGENERATOR"},
    {16, 14, "+ = GELIGNITE"},
    {23, 10, "HIT SPACE TO CONTINUE"},
};

// Polls without pause and drops every other key.
void waitForSpaceKey() {
  while (pollKey() != 32) {
  }
}

}  // namespace

// The prompt has no line end, so the closing pages can show it on row 25 without scrolling.
void waitForSpace() {
  playBlip();
  putString("                    Hit SPACE to Continue.");
  waitForSpaceKey();
}

// Only draws, so the maze in the Board survives. The small layout stays in force afterwards, and
// drawObjectIndex needs it to place its texts.
void drawLegendFrame() {
  setLayout(kSmallLayout);
  for (int16_t col = 2; col <= 39; ++col) {
    for (int16_t row = 2; row <= 24; ++row) drawCell(col, row, EMPTY);
  }
  // The walls take the outermost rows and columns, which the fill above leaves out; the corners
  // are drawn twice.
  for (int16_t col = 1; col <= 40; ++col) {
    drawCell(col, 1, WALL);
    drawCell(col, 25, WALL);
  }
  for (int16_t row = 1; row <= 25; ++row) {
    drawCell(1, row, WALL);
    drawCell(40, row, WALL);
  }
}

// The frame comes first because its fill of empty cells would wipe out the texts.
void drawObjectIndex() {
  drawLegendFrame();
  for (const IndexLine& line : kIndexLines) drawGlyphText(line.text, line.col, line.row);
}

void showHelp() {
  activeScreen = Screen::help;
  // Page 1: the explanation.
  beginScreen();
  setLayout(kTextLayout);
  setCursor(1, 3);
  setTextColour(10);
  putString(kHelpExplanation);
  // Drawn after the text, whose lines start in column 1 with spaces that would run over the left
  // side of the border.
  drawTileBorder();
  // For the prompt, which waitForSpace writes in the current colour.
  setTextColour(15);
  revealScreen();
  setCursor(6, 22);
  activeScreen = Screen::help;
  waitForSpace();

  // Page 2: the object index, in glyphs, silent.
  beginScreen();
  drawObjectIndex();
  revealScreen();
  activeScreen = Screen::help;
  // The prompt is already on the page in glyphs, so this waits without the blip and the text
  // prompt of waitForSpace.
  waitForSpaceKey();

  // Page 3: notes and commands.
  beginScreen();
  setLayout(kTextLayout);
  setCursor(1, 3);
  setTextColour(10);
  putString(kHelpNotes);
  drawTileBorder();
  setTextColour(15);
  setCursor(6, 22);
  revealScreen();
  activeScreen = Screen::help;
  waitForSpace();

  // The pages leave the text layout set. Drawing and letter search on the board go by the current
  // geometry, so it must match the glyph size again before helpCommand redraws the maze.
  setLayout(boardLayout(gameState.bigGlyphs));
}

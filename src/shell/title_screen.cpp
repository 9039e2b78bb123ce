// The title screen: the game's name and description in a frame of border tiles, the options of
// the next maze (alphabet, layout, extras, glyph size), help on F10.
#include "shell/title_screen.h"

#include "common/board.h"
#include "common/int16.h"
#include "common/key_codes.h"
#include "devices/clock.h"
#include "devices/keyboard.h"
#include "devices/sound.h"
#include "display/text_output.h"
#include "display/video_modes.h"
#include "shell/active_screen.h"
#include "shell/help_pages.h"
#include "shell/tile_border.h"

// Draws the title page and polls the keyboard until a key ends it, stepping the border tiles
// between polls. Option keys change gameState in place and drawOptionsLine shows the values from
// there, so what the player chose is still in gameState when titleScreen returns. A help call
// leaves the inner loop and starts again from a full page draw.
const char kTitleTagLine[] =
    "            Free software: the DOS strategy game, on modern machines\n\n";

const char kTitleDescription[] =
    "        DODEVOZ is a strategy game, easy to learn and hard to master.\n"
    "      Play takes place on a maze of letters scattered with balls and other\n"
    "      objects. The players take turns to remove a letter, and the balls\n"
    "      fall down the gaps it leaves. A ball that reaches the bottom adds a\n"
    "      value to the mover's score: normally 1, but hitting NEGATORS,\n"
    "      DOUBLERS and other objects on the way changes what it is worth.\n"
    "      For a fuller description, with pictures of the objects, press ";

// A const array at namespace scope is private to its file by default; the extern declaration in
// title_screen.h gives the three texts external linkage, so that include has to stay.
const char kTitleBangMessage[] = "Free software: pass it on to your friends!";

namespace {

// Bit 1 of the tick count at the last border step; 99 (never a masked tick count) forces a step.
int32_t borderPhase = 99;

void drawTitlePage() {
  beginScreen();
  setLayout(kTextLayout);
  setCursor(28, 3);
  setTextColour(15);
  putString("+    D O D E V O Z    +\n\n");
  setTextColour(14);
  putString(kTitleTagLine);
  setTextColour(2);
  putString(kTitleDescription);
  setTextColour(10);
  putString("F10\n");
  setTextColour(2);
  putString(
      "      key NOW or during play. You can select the range of alphabet to use\n"
      "      NOW with the +/- keys, or select screen layouts with the F1 key.\n"
      "        To make moves during play, simply select the letter you want to\n"
      "      remove by typing LOWERCASE a..z, or move the mouse to the letter and\n"
      "      click the left button.\n\n");
  setTextColour(15);
  putString("                        Hit SPACE to play, ESC to Exit.");
  // drawOptionsLine sets no colour itself, so the options line takes 11 from here, both now and
  // when the key loop redraws it.
  setTextColour(11);
  playSweep();
  drawOptionsLine();
  drawTileBorder();
  revealScreen();
}

}  // namespace

void drawOptionsLine() {
  setCursor(6, 22);
  putStringNumber("Alphabet:", gameState.alphabetSize);
  putStringNumber(" (+/-)  Layout:", gameState.layout);
  putString(" (F1) ");
  // Both wordings of a switch have 17 characters, so a toggle overwrites the old text exactly.
  putString(gameState.extrasOn ? "Extras ON.  (F2) " : "Extras OFF. (F2) ");
  putString(gameState.bigGlyphs ? "BIG chrs   (F3)  " : "Small chrs (F3)  ");
}

int16_t titleScreen() {
  borderPhase = 99;
  for (;;) {
    drawTitlePage();
    bool redraw = false;
    while (!redraw) {
      activeScreen = Screen::title;
      // The masked count is 0 or 2 and flips every second tick: ticks 4 and 5 give 0, 6 and 7 give
      // 2, so the border steps once per pair.
      const int32_t phase = readTicks() & 2;
      if (phase != borderPhase) {
        borderPhase = phase;
        borderStep();
      }
      const int16_t k = pollKey();
      switch (k) {
        case kCtrlC:
          return kCtrlC;
        case '!':
          setCursor(22, 4);
          putString(kTitleBangMessage);
          break;
        case '+':
          if (gameState.alphabetSize < 26) ++gameState.alphabetSize;
          break;
        case '-':
          if (gameState.alphabetSize > 5) --gameState.alphabetSize;
          break;
        case kF1:
          // Wraps from 15 to 0, as 16 & 15 is 0.
          gameState.layout = i16((gameState.layout + 1) & 15);
          break;
        case kF2:
          // Swaps 0 and 1, so the field must hold one of these two.
          gameState.extrasOn = i16(1 - gameState.extrasOn);
          break;
        case kF3:
          gameState.bigGlyphs = i16(1 - gameState.bigGlyphs);
          break;
        case kF10:  // the help pages, then the whole screen afresh
          showHelp();
          redraw = true;
          // Skips the exit test below; the while condition then ends the inner loop.
          continue;
        default:
          break;
      }
      if (k != 0) drawOptionsLine();
      if (k == kSpace || k == kEscape) {
        if (k == kEscape) {
          scatterTiles();
          delayTicks(10);
        }
        // The page was drawn under kTextLayout, so the board geometry has to be set before the
        // caller draws a board.
        setLayout(boardLayout(gameState.bigGlyphs));
        return k;
      }
    }
  }
}

void resetTitleScreenRecords() { borderPhase = 99; }

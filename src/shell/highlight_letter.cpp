// Highlight letter: asks for a letter, then flashes its cells until SPACE. The Board does not
// change.
#include "shell/highlight_letter.h"

#include "common/board.h"
#include "common/int16.h"
#include "common/key_codes.h"
#include "devices/keyboard.h"
#include "devices/retrace.h"
#include "devices/sound.h"
#include "display/board_view.h"
#include "display/text_output.h"
#include "display/video_modes.h"
#include "shell/active_screen.h"

namespace {

// Draws `glyph` on every cell of `letter` in the rectangle a move clears; returns how many.
int16_t flashLetter(int16_t letter, int16_t glyph) {
  int16_t found = 0;
  for (int16_t row = geometry.firstRow; row <= geometry.lastRow - 1; ++row) {
    for (int16_t col = geometry.firstCol; col <= geometry.lastCol - 1; ++col) {
      if (getCell(col, row) == letter) {
        drawCell(col, row, glyph);
        ++found;
      }
    }
  }
  return found;
}

}  // namespace

void highlightLetter() {
  drawSidePanel();
  setTextColour(15);
  setCursor(1, 1);
  putString("Hilite\nLetter\n(a..z)");
  playBlip();
  activeScreen = Screen::highlight;
  int16_t letter = 0;
  while (letter == 0) {
    int16_t k = pollKey();
    if (k == kEscape || k == kEnter) return;
    if (k >= 97) k = i16(k - 32);
    if (k >= 'A' && k <= 'Z') letter = i16(k - 64);
  }
  drawSidePanel();
  setCursor(1, 1);
  putString("Hit\nSPACE\n");
  int16_t glyph = STAR;
  for (;;) {
    if (pollKey() == kSpace) {
      redrawBoard();
      return;
    }
    if (flashLetter(letter, glyph) == 0) return;
    glyph = i16(letter + STAR - glyph);  // STAR and the letter in turn
    waitRetrace();
    waitRetrace();
  }
}

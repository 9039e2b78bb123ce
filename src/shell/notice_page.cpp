// The notice page and the adapter question: SPACE or "v" for VGA, "e" for EGA, "c" for CGA,
// ESC to leave at once.
#include "shell/notice_page.h"

#include "common/board.h"
#include "common/int16.h"
#include "common/key_codes.h"
#include "devices/keyboard.h"
#include "devices/sound.h"
#include "dialogs/line_input.h"
#include "display/text_output.h"
#include "shell/active_screen.h"

const char kNoticeText[] =
    "                                 D O D E V O Z\n"
    "\n"
    "  A strategy game of letters and falling balls, for two players at one\n"
    "  keyboard, or for one player against the computer.\n"
    "\n"
    "  This program is free software: you may use it, copy it, give it away and\n"
    "  change it. Its source code comes with it, and nobody charges for it.\n"
    "\n"
    "  The game runs on a small emulated PC, in a window or headless. Choose the\n"
    "  display adapter below: VGA and EGA show 16 colours, CGA black and white.\n"
    "\n"
    "  On the title screen F10 shows the help pages, SPACE starts a game and ESC\n"
    "  leaves. During play type a lowercase letter, or click on it with the mouse,\n"
    "  to remove it from the maze. The README in the source folder tells more.\n"
    "\n";

namespace {

// The answers, folded to capitals; the position is the VideoType, SPACE counting as VGA.
const char kAdapterKeys[] = "CEV ";
constexpr int16_t kSpacePosition = 3;

}  // namespace

int16_t chooseAdapter() {
  colourTextRows(0x0E, 0);  // text mode, every row yellow
  colourTextRows(0x0F, 25);
  putString(kNoticeText);
  setCursor(1, 23);
  putString("(You can now hit SPACE for default VGA, or select CGA,EGA,VGA modes)\n\n");
  putString("        Hit SPACE to continue..   (or type c,e,v) ");
  playBlip();
  activeScreen = Screen::notice;
  for (;;) {
    int16_t k = pollKey();
    if (k == kEscape) return kLeaveAtOnce;
    if (k > 96) k = i16(k - 32);
    const int16_t position = indexOfChar(kAdapterKeys, k);
    if (position == kSpacePosition) return VGA;
    if (position >= 0) return position;
  }
}

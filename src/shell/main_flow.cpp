#include "shell/main_flow.h"

#include "common/board.h"
#include "common/key_codes.h"
#include "devices/retrace.h"
#include "display/video_modes.h"
#include "pc/frame_clock.h"
#include "shell/exit_pages.h"
#include "shell/notice_page.h"
#include "shell/play_loop.h"
#include "shell/title_screen.h"

namespace {

void endInTextMode() { setVideoMode(3); }

}  // namespace

void runExitSequence() {
  do {
    showAdvertPage(1);
    showAdvertPage(2);
  } while (showOrderForm() == 1);
  endInTextMode();
}

void runMainFlow() {
  probeRetrace();
  setVideoMode(3);
  const int16_t answer = chooseAdapter();
  if (answer == kLeaveAtOnce) return;  // the notice stays on the text screen
  if (answer == CGA) gameState.bigGlyphs = 0;
  gameState.videoType = answer;
  // The machine's frame clock follows the adapter: 70 Hz on VGA, 60 Hz on EGA and CGA.
  pc::installAdapter(answer);
  setLayout(kSmallLayout);
  enterGraphicsMode();

  for (;;) {
    const int16_t key = titleScreen();
    if (key == kCtrlC) {
      endInTextMode();
      return;
    }
    if (key == kEscape) {
      runExitSequence();
      return;
    }
    playGame();
    if (lastKey == kCtrlC) {
      endInTextMode();
      return;
    }
  }
}

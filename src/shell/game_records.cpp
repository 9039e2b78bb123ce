// The list of the game's records. A new record of the game gets its reset function called here,
// and nowhere else.
#include "shell/game_records.h"

#include "ai/computer_move.h"
#include "devices/mouse.h"
#include "devices/retrace.h"
#include "devices/sound.h"
#include "display/display_state.h"
#include "rules/rule_records.h"
#include "shell/active_screen.h"
#include "shell/edit_mode.h"
#include "shell/play_loop.h"
#include "shell/title_screen.h"

void resetGameRecords(const MoveView& view) {
  installMoveView(&view);
  resetRuleRecords();     // board, gameState, geometry, the Rng, ballList, codeCounts
  resetComputerPlayer();  // flowMap, letterWeights, snapshot, chosenLetter, bestValue, cellsTaken
  resetDisplayState();    // display, textColour
  resetRetrace();         // retraceUsable
  resetSoundState();      // savedSpeakerBits
  resetMouseRecords();    // mouseButtons, mouseX, mouseY
  resetTitleScreenRecords();  // borderPhase
  resetPlayLoopRecords();     // lastKey, keyIndex, editCol, editRow, fileName
  resetEditModeRecords();     // blinkPhase
  activeScreen = Screen::notice;
}

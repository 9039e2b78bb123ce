// The game from power-on to the end. Every record of the game is put back to its start value
// first, so that the program can also run more than once in one process (tests).
#include "shell/program.h"

#include "ai/computer_move.h"
#include "devices/mouse.h"
#include "devices/retrace.h"
#include "devices/sound.h"
#include "display/board_move_view.h"
#include "display/video_modes.h"
#include "pc/state_report.h"
#include "rules/rule_records.h"
#include "shell/active_screen.h"
#include "shell/edit_mode.h"
#include "shell/game_state_report.h"
#include "shell/main_flow.h"
#include "shell/play_loop.h"
#include "shell/title_screen.h"

void resetGameRecords() {
  installMoveView(&displayMoveView);
  resetRuleRecords();  // the Board, GameState, BoardGeometry, Rng, BallList and codeCounts
  resetComputerPlayer();
  resetDisplayState();
  resetRetrace();
  resetSoundState();
  resetMouseRecords();
  resetTitleScreenRecords();
  resetPlayLoopRecords();
  resetEditModeRecords();
  activeScreen = Screen::notice;
}

void runDodevoz() {
  resetGameRecords();
  pc::setGameStateReporter(reportGameState);
  runMainFlow();
}

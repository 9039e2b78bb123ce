// The game from power-on to the end. Every record of the game is put back to its start value
// first, so that the program can also run more than once in one process (tests).
#include "shell/program.h"

#include "pc/state_report.h"
#include "shell/game_records.h"
#include "shell/game_state_report.h"
#include "shell/main_flow.h"

void runDodevoz() {
  resetGameRecords();
  pc::setGameStateReporter(reportGameState);
  runMainFlow();
}

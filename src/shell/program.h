// The game from power-on to the end: start-up, the title screen and the games in turn, the exit
// pages. Installs its state reporter for the host's state file.
#pragma once

void runDodevoz();

// Puts every record of the game back to its value at program start (runDodevoz does it first).
void resetGameRecords();

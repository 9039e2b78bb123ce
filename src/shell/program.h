// The game from power-on to the end: start-up, the title screen and the games in turn, the exit
// pages. Installs its state reporter for the host's state file.
#pragma once

void runDodevoz();

// The program's one entry into a host: parse the host options, set up the emulated PC on the
// chosen host (window or headless), run the game on it and return the process exit status.
#pragma once

#include "host/support/game_program.h"

namespace host {

int runProgram(int argc, char** argv, Program program, const char* version);

}  // namespace host

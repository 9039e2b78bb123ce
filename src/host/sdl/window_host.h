// The window host (SDL2): a window, sound and input from the desktop. Built only when the build
// has SDL2 (DODEVOZ_HAVE_WINDOW).
#pragma once
#include "host/support/game_program.h"
#include "host/support/options.h"

namespace host {

// Runs `program` in a window until it returns or the window is closed; returns the exit status
// (1 with a one-line message naming --headless when no display is available).
int runWindow(const Options& options, Program program);

}  // namespace host

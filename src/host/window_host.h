// The window host (SDL2): a window, sound and input from the desktop. Built only when the build
// has SDL2 (DODEVOZ_HAVE_WINDOW).
#pragma once
#include "host/options.h"
#include "host/run_program.h"

namespace host {

// Runs `program` in a window until it returns or the window is closed; returns the exit status
// (1 with a one-line message naming --headless when no display is available).
int runWindow(const Options& options, Program program);

}  // namespace host

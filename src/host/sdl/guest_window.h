// The native guest of a shared game (dodevoz --remote-join URL): the host's picture and sound in
// a window, this desktop's keys and mouse to the host.
#pragma once
#include "host/support/options.h"

namespace host {

// Runs until the window is closed; the exit status (2 for a link that is not one, 1 when no
// display is available).
int runGuestWindow(const Options& options);

}  // namespace host

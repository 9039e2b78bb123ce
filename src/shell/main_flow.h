// The game's top-level flow: start-up with the adapter question, then the title screen and the
// games in turn until Ctrl-C, or ESC on the title screen and the closing pages.
#pragma once

void runMainFlow();
// The closing pages: both advertisement pages and the order form, again while "!" answers it.
void runExitSequence();

// Every record of the game, in one list: what the program puts back to its value at every start,
// and the tools, benchmarks and tests likewise before they run the game or a part of it.
#pragma once
#include "common/move_view.h"
#include "display/board_move_view.h"

// Puts every record of the game back to its value at program start and shows moves through
// `view` (the display's, unless a program that shows nothing asks for nullMoveView). The
// machine under the game is powered on separately (pc/power_on.h).
void resetGameRecords(const MoveView& view = displayMoveView);

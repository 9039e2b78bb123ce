// The MoveView of the game: moves shown on the emulated adapter and heard on its speaker.
#pragma once
#include "common/move_view.h"

extern const MoveView displayMoveView;

// The machine and game state as the state file (JSON) shows it: what the hosts write for --state,
// and what the tests and tools read.
#pragma once
#include <string>

#include "pc/state_writer.h"

namespace pc {

// The game registers what it adds to the state (its screen name, its records). Called after the
// machine's own fields have been written.
using GameStateReporter = void (*)(StateWriter&);
void setGameStateReporter(GameStateReporter reporter);

// The whole state file: videoMode, frames, ticks, cursor, text, then the game's fields.
std::string machineStateJson();

}  // namespace pc

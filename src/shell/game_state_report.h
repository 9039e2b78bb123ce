// What the game adds to the host's state file: the polling screen, every GameState field by its
// name, the edit cursor and the whole Board.
#pragma once

namespace pc {
class StateWriter;
}

void reportGameState(pc::StateWriter& writer);

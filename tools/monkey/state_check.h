// The invariants a state file of a running game must keep, and the check of a screenshot against
// the Board and the scores its state file gives.
#pragma once
#include <string>
#include <vector>

#include "support/json.h"

namespace monkey {

using support::Json;

// Every field present and in range: the cell codes 0..63, the side to move 1 or 2 on the game's
// screens, flags 0 or 1, options in their ranges, the cursor on the screen, 25 text rows of 80
// characters. `atRest`: the state was taken while the game polled the keyboard with nothing to
// read (the end of a run whose script was used up), not in the middle of a command, so the video
// mode must also be the one that goes with the adapter on the graphics screens. Appends one line
// per problem.
void checkState(const Json& state, bool atRest, std::vector<std::string>& problems);

// Where the mouse pointer may be drawn on a screenshot (pixels of the current mode).
struct PointerSpot {
  int x, y;
};

// For a state taken at rest on the play screen (the play loop polling for input): every cell of
// the board on the screenshot, the score digits included, shows what a fresh redraw of the
// state's Board and scores shows, apart from the cells under the panel texts at both edges and
// under the pointer. Two pictures of the channel row are right as well: at a score digit, the
// glyph of the Board cell under it (the game redraws such a cell when the edit cursor leaves
// it); elsewhere, an empty cell (a ball rolling to a hopper leaves the cells it passes empty on
// the screen, whatever edit mode has put into the channel). Appends one line per differing cell (at most a few), and writes the picture expected
// beside the screenshot (its name with ".expected.png" added) when any differs.
void checkScreen(const Json& state, const std::string& pngPath,
                 const std::vector<PointerSpot>& pointers, std::vector<std::string>& problems);

}  // namespace monkey

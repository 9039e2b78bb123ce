// The notice page shown in text mode at start, with the question which display adapter to use.
#pragma once
#include <cstdint>

// The 14 lines of the notice, each with its line end, and the empty line after them.
extern const char kNoticeText[];

constexpr int16_t kLeaveAtOnce = -1;

// Shows the notice and asks for the adapter. Returns the VideoType chosen (0 CGA, 1 EGA, 2 VGA),
// or kLeaveAtOnce when the player pressed ESC.
int16_t chooseAdapter();

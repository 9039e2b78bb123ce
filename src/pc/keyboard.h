// The keyboard buffer and DOS direct console input (interrupt 21h, function 06h, DL = FFh).
//
// A key with a character goes in as its character code (1..255); a key without one (function and
// cursor keys) goes in as 0 followed by its scan code, and the game reads the two halves on two
// polls. The codes themselves are common/key_codes.h.
#pragma once
#include <cstdint>

#include "common/key_codes.h"

namespace pc {

// Host side.
void keyboardPushCharacter(uint8_t code);
void keyboardPushExtended(uint8_t scanCode);
bool keyboardBufferEmpty();
void keyboardClear();

// Game side: takes one code from the buffer, or returns 0 at once when none is waiting (and lets
// about a millisecond of machine time pass, so a polling loop does not hold a core).
uint8_t dosDirectConsoleInput();

}  // namespace pc

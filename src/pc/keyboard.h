// The keyboard buffer and DOS direct console input (interrupt 21h, function 06h, DL = FFh).
//
// A key with a character goes in as its character code (1..255); a key without one (function and
// cursor keys) goes in as 0 followed by its scan code, and the game reads the two halves on two
// polls.
#pragma once
#include <cstdint>

namespace pc {

// Host side.
void keyboardPushCharacter(uint8_t code);
void keyboardPushExtended(uint8_t scanCode);
bool keyboardBufferEmpty();
void keyboardClear();

// Game side: takes one code from the buffer, or returns 0 at once when none is waiting (and lets
// about a millisecond of machine time pass, so a polling loop does not hold a core).
uint8_t dosDirectConsoleInput();

// Scan codes of the keys without a character.
namespace scan {
constexpr uint8_t F1 = 59, F2 = 60, F3 = 61, F4 = 62, F5 = 63, F6 = 64, F7 = 65, F8 = 66, F9 = 67,
                  F10 = 68;
constexpr uint8_t Home = 71, Up = 72, PageUp = 73, Left = 75, Right = 77, End = 79, Down = 80,
                  PageDown = 81, Insert = 82, Delete = 83;
constexpr uint8_t ShiftF1 = 84, CtrlF1 = 94, AltF1 = 104;  // F1..F10 of each follow on
}  // namespace scan

}  // namespace pc

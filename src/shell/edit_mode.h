// Edit mode: a blinking cursor moved over the play area, and keys that place codes under it.
#pragma once
#include <cstdint>

// Accepted keys in edit mode: eight direction keys (positions 0..7), space, the placing keys,
// the function keys and Enter.
extern const char kEditKeys[];
extern const int16_t editStepX[8];
extern const int16_t editStepY[8];
// Bit 2 of the tick count (0 or 4) at the last blink change.
extern int32_t blinkPhase;

// Top of a turn in edit mode: the prompt and the cursor.
void editPrompt();
// Every pass of the input poll in edit mode: the cursor blinks with bit 2 of the tick count.
void editBlink();
// An accepted key in edit mode (F7 and F10 already taken by the play loop).
void editCommand();

void resetEditModeRecords();

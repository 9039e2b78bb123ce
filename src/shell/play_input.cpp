// The key being handled and the edit cursor's cell, at their values at program start.
#include "shell/play_input.h"

int16_t lastKey = 0;
int16_t keyIndex = 0;
int16_t editCol = 10;
int16_t editRow = 10;

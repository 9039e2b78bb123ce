// Typing a line of text, and looking a character up in a string of accepted keys.
#pragma once
#include <cstdint>

// Reads a line of at most `maximum` characters into `buffer` (room for maximum + 1 bytes) at the
// text cursor, in the current text colour. Enter ends it; ESC ends it with the empty text.
void readLine(char* buffer, int16_t maximum);

// The position of the first `ch` in the NUL-terminated text, compared as 8-bit values, or -1.
// The terminator is never compared, so ch 0 gives -1.
int16_t indexOfChar(const char* text, int16_t ch);

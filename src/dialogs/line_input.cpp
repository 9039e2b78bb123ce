// Line input with an underscore as its visible cursor, and the character search.
#include "dialogs/line_input.h"

#include "common/key_codes.h"
#include "devices/keyboard.h"
#include "display/text_output.h"

void readLine(char* buffer, int16_t maximum) {
  buffer[0] = '\0';
  int16_t length = 0;
  int16_t k = 0;
  while (k != kEnter && k != kEscape) {
    putString("_\b");  // the underscore cursor, and the text cursor back onto it
    do {
      k = pollKey();
    } while (k == 0);
    buffer[length] = '\0';
    if (k > 127) continue;
    if (k < 32) {
      if (k == kBackspace && length > 0) {
        --length;
        buffer[length] = '\0';
        putString(" \b\b \b");  // blank the underscore and the last character
      }
      continue;  // every other control code, Enter and ESC included, changes nothing
    }
    if (length < maximum) {
      putChar(static_cast<uint8_t>(k));
      buffer[length] = static_cast<char>(k);
      ++length;
      buffer[length] = '\0';
    }
  }
  putString(" \n");  // blank the underscore, go to the start of the next row
  if (k == kEscape) buffer[0] = '\0';
}

int16_t indexOfChar(const char* text, int16_t ch) {
  for (int16_t i = 0; text[i] != '\0'; ++i) {
    if (static_cast<uint8_t>(text[i]) == static_cast<uint8_t>(ch)) return i;
  }
  return -1;
}

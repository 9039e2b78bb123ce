// The keyboard: DOS direct console input without waiting, no echo, no Ctrl-C handling.
#include "devices/keyboard.h"

#include "pc/keyboard.h"

int16_t pollKey() { return pc::dosDirectConsoleInput(); }

// SDL's key events in the terms of key_mapping.h.
#pragma once
#include <SDL.h>

#include "host/sdl/key_mapping.h"

namespace host::sdl {

// The key by its place (keypad keys stay keypad keys whatever NumLock says); `letter` gets the
// layout's letter 'a'..'z' for a letter key, else 0.
Key keyFromSdl(const SDL_Keysym& keysym, char& letter);
Modifiers modifiersFromSdl(Uint16 mod);

}  // namespace host::sdl

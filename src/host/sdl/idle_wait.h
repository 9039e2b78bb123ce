// The window's sleep while the game waits: until a deadline, looking at the window's events
// between short naps.
#pragma once
#include <SDL.h>

#include <chrono>

namespace host::sdl {

// Sleeps for `length`, or for at most kEventLookInterval, then takes the window's next event into
// `event` if there is one (true). The caller sleeps again until its deadline. `precisely` is kept
// for the callers: a nap never overshoots the deadline by more than the system's own sleep does.
bool sleepOrEvent(std::chrono::nanoseconds length, bool precisely, SDL_Event& event);

}  // namespace host::sdl

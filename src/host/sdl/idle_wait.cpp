#include "host/sdl/idle_wait.h"

#include <algorithm>
#include <thread>

namespace host::sdl {
namespace {

using namespace std::chrono_literals;

// How long a nap may last before the window's events are looked at again: short enough that a
// closed window, F11 or a key is seen within a frame of the game's 70 a second.
constexpr std::chrono::nanoseconds kEventLookInterval = 10ms;

}  // namespace

// SDL 2's own wait for events (SDL_WaitEventTimeout) is not used: on X11 it wakes itself by
// sending an X event to the window through a second connection to the display, and when the
// window is destroyed just after (a close at the end of a run) the display may take that send
// after the window is gone. SDL then meets a BadWindow error from X_SendEvent as it closes the
// display, and Xlib ends the program with status 1. Naps cost no more wake-ups than the waits
// already have while the game only waits, as those end at the next frame start or tick.
bool sleepOrEvent(std::chrono::nanoseconds length, bool /*precisely*/, SDL_Event& event) {
  std::this_thread::sleep_for(std::min(length, kEventLookInterval));
  return SDL_PollEvent(&event) != 0;
}

}  // namespace host::sdl

// The window's sleep while the game waits: until a deadline, the window's next event, or a wake
// from elsewhere (a guest's input, SIGTERM), whichever comes first.
//
// On X11 the sleep watches the display connection itself, so that it lasts as long as nothing
// comes, however long that is, and ends the moment the desktop sends something. Where SDL's video
// driver has no connection to watch (Wayland, KMS), it looks at the events between short naps.
#pragma once
#include <SDL.h>

#include <chrono>

namespace host::sdl {

class EventWait {
 public:
  // Watches the display connection of `window` where there is one to watch.
  explicit EventWait(SDL_Window* window);
  ~EventWait();
  EventWait(const EventWait&) = delete;
  EventWait& operator=(const EventWait&) = delete;

  // Sleeps for `length` (kForever: until something comes), or until an event or a wake; true
  // with the window's next event taken into `event` if there is one.
  static constexpr std::chrono::nanoseconds kForever = std::chrono::nanoseconds::max();
  bool sleepOrEvent(std::chrono::nanoseconds length, SDL_Event& event);

 private:
  int displayFd_ = -1;
  int wakeRead_ = -1, wakeWrite_ = -1;  // the pipe of wakeEventWait
  std::chrono::steady_clock::time_point lastEvent_{};
};

// Ends the sleep under way of the EventWait made last, or its next one, at once: from any
// thread, and from a signal handler.
void wakeEventWait();

}  // namespace host::sdl

// The window's sleep while the game waits: until a deadline, the window's next event, or a wake
// from elsewhere (a guest's input, SIGTERM), whichever comes first.
//
// On X11 the sleep watches the display connection itself, so that it lasts as long as nothing
// comes, however long that is, and ends the moment the desktop sends something. Where SDL's video
// driver has no connection to watch (Wayland, KMS), it looks at the events between short naps.
//
// Looking for the window's events costs SDL a round of its own (its queue, the display, its
// upkeep) each time. On X11 the connection is asked first whether anything has come, which costs
// a fraction of that, and SDL's round runs only when something has, soon after an event, and now
// and then for SDL's own upkeep.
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
  // Takes the window's next event into `event` without sleeping; false when there is none.
  bool takeEvent(SDL_Event& event);

 private:
  // Whether SDL's queue, or the display connection's as it stands after reading what has come,
  // may hold an event: true where it cannot tell.
  bool eventsMayWait();
  bool soonAfterEvent() const;

  int displayFd_ = -1;
  void* display_ = nullptr;       // the X11 display of displayFd_
  void* xlib_ = nullptr;          // the Xlib SDL drives it with
  void* eventsQueued_ = nullptr;  // Xlib's XPending
  int wakeRead_ = -1, wakeWrite_ = -1;  // the pipe of wakeEventWait
  std::chrono::steady_clock::time_point lastEvent_{};
  std::chrono::steady_clock::time_point lastRound_{};  // of SDL's own looking
};

// Ends the sleep under way of the EventWait made last, or its next one, at once: from any
// thread, and from a signal handler.
void wakeEventWait();

}  // namespace host::sdl

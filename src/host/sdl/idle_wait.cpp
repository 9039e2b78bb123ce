#include "host/sdl/idle_wait.h"

#include <SDL_syswm.h>
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <ctime>

namespace host::sdl {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// How long a nap may last before the window's events are looked at again where the display
// connection cannot be watched: short enough that a closed window, F11 or a key is seen within a
// frame of the game's 70 a second.
constexpr std::chrono::nanoseconds kEventLookInterval = 10ms;
// For this long after an event the window looks again every kEventLookInterval all the same: an
// input method's answer to a key (the text it makes of it) may come to SDL by another way than
// the display connection.
constexpr std::chrono::nanoseconds kAfterEvent = 200ms;
// SDL's own round of looking runs at least this often while the window looks for events, for
// SDL's upkeep (the screen saver held off, a focus change it holds back for a moment).
constexpr std::chrono::nanoseconds kRoundInterval = 1s;

// The write end of the pipe that wakes the sleep, for any thread and a signal handler.
std::atomic<int> wakeWrite{-1};

}  // namespace

// SDL 2's own wait for events (SDL_WaitEventTimeout) is not used: on X11 it wakes itself by
// sending an X event to the window through a second connection to the display, and when the
// window is destroyed just after (a close at the end of a run) the display may take that send
// after the window is gone. SDL then meets a BadWindow error from X_SendEvent as it closes the
// display, and Xlib ends the program with status 1. Watching the connection and a pipe of our
// own sends nothing to the display.
EventWait::EventWait(SDL_Window* window) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
#if defined(SDL_VIDEO_DRIVER_X11)
  if (SDL_GetWindowWMInfo(window, &info) == SDL_TRUE && info.subsystem == SDL_SYSWM_X11) {
    displayFd_ = ConnectionNumber(info.info.x11.display);
    display_ = info.info.x11.display;
    // The Xlib that SDL itself drives the display with, already loaded.
    xlib_ = SDL_LoadObject("libX11.so.6");
    if (xlib_ != nullptr) eventsQueued_ = SDL_LoadFunction(xlib_, "XPending");
  }
#else
  (void)window;
#endif
  int fds[2];
  if (::pipe2(fds, O_NONBLOCK | O_CLOEXEC) == 0) {
    wakeRead_ = fds[0];
    wakeWrite_ = fds[1];
    wakeWrite = wakeWrite_;
  }
}

EventWait::~EventWait() {
  int mine = wakeWrite_;
  wakeWrite.compare_exchange_strong(mine, -1);
  if (wakeWrite_ >= 0) ::close(wakeWrite_);
  if (wakeRead_ >= 0) ::close(wakeRead_);
  if (xlib_ != nullptr) SDL_UnloadObject(xlib_);
}

// Xlib's count of the events queued, after flushing what it has to send and reading what the
// connection holds, sees every event SDL's own round would take from the display: events read
// with a reply, events already read and not yet taken. SDL's queue is looked at as it stands.
bool EventWait::eventsMayWait() {
#if defined(SDL_VIDEO_DRIVER_X11)
  if (eventsQueued_ == nullptr) return true;
  if (SDL_HasEvents(SDL_FIRSTEVENT, SDL_LASTEVENT) == SDL_TRUE) return true;
  using Pending = int (*)(Display*);
  return reinterpret_cast<Pending>(eventsQueued_)(static_cast<Display*>(display_)) != 0;
#else
  return true;
#endif
}

bool EventWait::soonAfterEvent() const { return Clock::now() - lastEvent_ < kAfterEvent; }

bool EventWait::takeEvent(SDL_Event& event) {
  const auto now = Clock::now();
  if (now - lastRound_ < kRoundInterval && !soonAfterEvent() && !eventsMayWait()) return false;
  lastRound_ = now;
  if (SDL_PollEvent(&event) == 0) return false;
  lastEvent_ = Clock::now();
  return true;
}

bool EventWait::sleepOrEvent(std::chrono::nanoseconds length, SDL_Event& event) {
  // What SDL has read from the display already is taken first: the connection shows only what
  // is still to be read.
  if (takeEvent(event)) return true;
  if (displayFd_ < 0 || soonAfterEvent()) length = std::min(length, kEventLookInterval);
  pollfd watched[2] = {{displayFd_, POLLIN, 0}, {wakeRead_, POLLIN, 0}};
  timespec timeout{};
  const bool forever = length == kForever;
  if (!forever) {
    const auto ns = std::max<int64_t>(0, length.count());
    timeout.tv_sec = static_cast<time_t>(ns / 1'000'000'000);
    timeout.tv_nsec = static_cast<long>(ns % 1'000'000'000);
  }
  // poll skips a negative descriptor: without a connection this is a nap the pipe may end.
  const int ready = ::ppoll(watched, 2, forever ? nullptr : &timeout, nullptr);
  if (wakeRead_ >= 0 && (watched[1].revents & POLLIN) != 0) {
    char drained[64];
    while (::read(wakeRead_, drained, sizeof drained) > 0) {
    }
  }
  // Nothing came on the connection: SDL has nothing new to read from it.
  if (displayFd_ >= 0 && ready >= 0 && (watched[0].revents & POLLIN) == 0) return false;
  lastRound_ = Clock::now();
  if (SDL_PollEvent(&event) == 0) return false;
  lastEvent_ = Clock::now();
  return true;
}

void wakeEventWait() {
  const int fd = wakeWrite.load();
  if (fd < 0) return;
  const int saved = errno;  // a signal handler leaves errno as it found it
  const char byte = 1;
  [[maybe_unused]] const ssize_t written = ::write(fd, &byte, 1);  // a full pipe wakes already
  errno = saved;
}

}  // namespace host::sdl

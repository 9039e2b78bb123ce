// Pieces of the window tests: child processes with their own environment, and a virtual X
// display (Xvfb) with a desktop user who types and closes windows through the X server.
//
// The X libraries are loaded at run time: only their run-time parts come with Xvfb, and the tests
// need just a few of their functions. X's own headers stay inside the support file, since their
// macros (None, Bool, Status...) clash with GoogleTest's names.
#pragma once
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "host_test_support.h"
#include "support/process.h"

namespace windowtest {

// The present environment with some variables removed and some set ("NAME=value"). Unless
// XDG_CONFIG_HOME and XDG_STATE_HOME are among them, each names a new empty folder, so that each
// window run keeps its settings and its play logs to itself.
std::vector<std::string> environmentWith(const std::vector<std::string>& removed,
                                         const std::vector<std::string>& added);

bool onPath(const char* program);

// The lines a window program said on standard error itself ("dodevoz: ..."), and any line of a
// sanitizer's error or of an uncaught exception; a sanitizer build's report of the suppressions
// it used is left out.
std::vector<std::string> programLines(const std::string& err);

// A program run beside the test in `folder` with the whole environment `env` (environmentWith),
// its standard output and error in the files LOGNAMEout.txt and LOGNAMEerr.txt there.
class Child : public support::Process {
 public:
  // `keepFd` stays open in the child (for Xvfb's -displayfd).
  Child(const std::vector<std::string>& argv, const std::vector<std::string>& env,
        const hosttest::ScratchFolder& folder, const std::string& logName = "std",
        int keepFd = -1);

  std::string out() const;
  std::string err() const;

 private:
  std::string outPath_, errPath_;
};

// Xvfb at 1280 x 1024 on a display number it picks itself, for the length of one test. It is
// there once Xvfb has said its number, however long that takes; no name when Xvfb ended first.
class VirtualDisplay {
 public:
  explicit VirtualDisplay(const hosttest::ScratchFolder& folder);
  const std::string& name() const { return name_; }  // ":N", or "" when it did not start

 private:
  std::unique_ptr<Child> server_;
  std::string name_;
};

// How long a window run may wait for what its window should show next. The run measures its own
// pace, the time from the program's start to the first picture in its window, and a wait for
// something some display frames of the game away is given those frames at 70 Hz and a generous
// multiple of that start-up: a run slowed by the sanitizers or a busy machine gets time in
// proportion. Every such wait ends as soon as what it waits for is there.
class Patience {
 public:
  void programStarted() { start_ = std::chrono::steady_clock::now(); }
  void firstPictureShown() { startUp_ = std::chrono::steady_clock::now() - start_; }
  std::chrono::milliseconds startUp() const;
  // For what comes `frames` display frames after now; with none, for what comes "at once".
  std::chrono::milliseconds forFrames(int frames = 0) const;

 private:
  std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
  std::chrono::steady_clock::duration startUp_{};
};

// The picture a window of width x height shows for the emulated screen `frame`: the 4:3 picture
// in its place, black around it.
hosttest::Picture shownPicture(const hosttest::Picture& frame, int width, int height,
                               bool integerScale);
// The pixels of `a` that differ from `b` by more than `tolerance` in a colour channel, counted
// in the rectangle from (x0, y0) to (x1, y1) (the whole picture by default); pictures of
// different sizes differ everywhere.
size_t pixelsBeyond(const hosttest::Picture& a, const hosttest::Picture& b, int tolerance,
                    int x0 = 0, int y0 = 0, int x1 = -1, int y1 = -1);
bool allBlack(const hosttest::Picture& picture);
// `text` (printable ASCII) as the PC's 8x16 characters draw it, one pixel a character pixel, in
// `rgb` on black.
hosttest::Picture pcText(const std::string& text, uint32_t rgb);
// Whether `part` is in `picture` pixel for pixel, wholly inside the rectangle from (x0, y0) to
// (x1, y1).
bool contains(const hosttest::Picture& picture, const hosttest::Picture& part, int x0, int y0,
              int x1, int y1);

struct WindowPlace {
  unsigned long id = 0;  // 0: no such window
  int x = 0, y = 0, width = 0, height = 0;
};

// A user at the display: finds windows, moves the pointer, types, closes windows. Keys are X key
// symbols (XK_... of <X11/keysym.h>).
class Desktop {
 public:
  // False with the reason when the X libraries are not there.
  static bool available(std::string& why);
  explicit Desktop(const std::string& display);
  ~Desktop();
  Desktop(const Desktop&) = delete;
  Desktop& operator=(const Desktop&) = delete;
  bool connected() const;

  // The shown window of that title (or whose title begins with it), waiting up to `limit` for it.
  enum class TitleMatch { Whole, Beginning };
  WindowPlace findWindow(const char* title, std::chrono::milliseconds limit,
                         TitleMatch match = TitleMatch::Whole);
  // The shown window of that title, waiting for it as long as `program` runs (a window that has
  // not come when the program ends never will): no window when it ended first.
  WindowPlace findWindow(const char* title, Child& program, TitleMatch match = TitleMatch::Whole);
  WindowPlace place(unsigned long window);
  void pointerTo(int x, int y);
  // Presses (down) or lets go of a mouse button: 1 left, 3 right; returns once the X server has
  // it.
  void button(unsigned int number, bool down);
  // Presses the keys in order, then lets them go in reverse order, and returns once the X server
  // has them: the program takes them in its own time (a test waits for what it shows).
  void press(const std::vector<unsigned long>& keys);
  // Presses (down) or lets go of one key at once, and returns when the X server has it.
  void key(unsigned long keysym, bool down);
  // Moves the window's top left corner to (x, y) of the screen, as a user dragging it would, and
  // waits until the X server reports it there: its new place, or no window (id 0) when the
  // server has not put it there within `limit`.
  WindowPlace moveWindow(unsigned long window, int x, int y, std::chrono::milliseconds limit);
  // Gives the window the keyboard, as a click on it would under a window manager (without one, a
  // program may take the keyboard for its window when it shows it).
  void focus(unsigned long window);
  // What a window manager sends when the user clicks the close box.
  void closeWindow(unsigned long window);
  // The window's icon as the desktop has it (_NET_WM_ICON), its pixels 0xAARRGGBB.
  bool icon(unsigned long window, hosttest::Picture& picture);
  // The window's pixels as the screen shows them.
  bool capture(unsigned long window, hosttest::Picture& picture);
  // The pixels of the area of the window at (x, y), width x height.
  bool capture(unsigned long window, int x, int y, int width, int height, hosttest::Picture& picture);
  // Looks at the window's picture until `wanted` accepts it, up to `limit`; false when it never
  // did. The last picture seen is left in `seen`.
  bool waitForPicture(unsigned long window,
                      const std::function<bool(const hosttest::Picture&)>& wanted,
                      std::chrono::milliseconds limit, hosttest::Picture* seen = nullptr);
  // Waits until a client of the display watches the windows made, shown and destroyed on it
  // (as a window manager or `xev -root -event substructure` does), as long as `watcher` runs.
  bool waitUntilWindowsWatched(Child& watcher);

 private:
  struct Connection;
  std::unique_ptr<Connection> c_;
};

// The game in a window on a virtual display of its own, with the pointer over its window (the
// keyboard follows the pointer on a desktop without a window manager). It has started once its
// window shows a picture; the time that took sets the run's patience.
struct GameWindow {
  hosttest::ScratchFolder serverDir, runDir;
  VirtualDisplay display{serverDir};
  std::unique_ptr<Desktop> desktop;
  std::unique_ptr<Child> game;
  WindowPlace window;
  Patience patience;
  // The title its window is found by (a shared game's says so after the name).
  std::string title = "DODEVOZ";
  Desktop::TitleMatch titleMatch = Desktop::TitleMatch::Whole;
  // A command the program is started through (e.g. "ip netns exec NAME"), which becomes the
  // program; none by default.
  std::vector<std::string> launcher;

  // Starts the program with `args` in `runDir`, its environment the present one with `env` set;
  // the desktop's own choice of video, renderer and audio driver is left out, so that only
  // `env` picks them. A failed start is a fatal test failure.
  void start(const std::vector<std::string>& args, const std::vector<std::string>& env = {});
};

}  // namespace windowtest

// Skips a window test where there is no virtual display to run it on (no Xvfb, or no X library).
#define REQUIRE_VIRTUAL_DISPLAY()                                       \
  do {                                                                  \
    if (!windowtest::onPath("Xvfb")) GTEST_SKIP() << "no Xvfb";         \
    std::string why;                                                    \
    if (!windowtest::Desktop::available(why)) GTEST_SKIP() << why;      \
  } while (false)

/*
 * Runs a program in a virtual X display, drives it with fake keyboard and mouse input, and
 * compares the pixels it shows. GameWindow::start ties the parts together: it connects a Desktop
 * to the display, starts the program as a Child with an environment of its own, finds its window
 * and waits for a picture that isn't black. Desktop reaches X through one table of functions
 * loaded at run time, so it can be used only once that table has loaded and the connection is
 * open. Most waits are polling loops, and Patience stretches their limits by how long the program
 * took to start. The picture helpers build expected images and compare them with captured ones.
 */
#include "window_test_support.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <thread>

#include "host/sdl/picture_layout.h"
#include "host/sdl/sharp_scaler.h"
#include "pc/fonts.h"

// After everything else: X's macros would break the headers that follow.
#include <X11/Xlib.h>

// The process's environment as a null-terminated array of NAME=value strings; POSIX leaves its
// declaration to the program.
extern char** environ;

namespace windowtest {

using namespace std::chrono_literals;

// A settings folder of one run's own: no test reads or writes the settings of the user who runs
// the tests, and no run's settings reach another run.
// A new empty folder for one of the XDG base folders ("XDG_CONFIG_HOME=...").
std::string freshBaseFolder(const char* variable) {
  // One scratch folder serves the whole test process, and the counter keeps the calls apart: the
  // first gets home-1, the next home-2, whichever variable they are for.
  static const hosttest::ScratchFolder folder;
  static int runs = 0;
  return std::string(variable) + "=" + folder.path("home-" + std::to_string(++runs));
}

// Builds a complete environment, not a list of changes: the inherited entries without the removed
// and the replaced ones, then the added ones. A name in removed affects inherited entries only, so
// a variable can be in both lists and still be set.
std::vector<std::string> environmentWith(const std::vector<std::string>& removed,
                                         const std::vector<std::string>& given) {
  std::vector<std::string> added = given;
  // The window's settings and its play logs stay with each run, unless the test names them.
  for (const char* variable : {"XDG_CONFIG_HOME", "XDG_STATE_HOME"}) {
    // The equals sign is part of the prefix so that a longer variable name beginning the same way
    // doesn't count as this one.
    const std::string assignment = std::string(variable) + "=";
    bool named = false;
    // Removing one of these variables also counts as naming it: the child then runs without it and
    // gets no fresh folder in its place.
    for (const std::string& name : removed) named = named || name == variable;
    for (const std::string& a : added) named = named || a.rfind(assignment, 0) == 0;
    if (!named) added.push_back(freshBaseFolder(variable));
  }
  std::vector<std::string> env;
  for (char** e = environ; *e != nullptr; ++e) {
    const std::string entry = *e;
    const std::string name = entry.substr(0, entry.find('='));
    bool drop = false;
    for (const std::string& r : removed) drop = drop || r == name;
    // An inherited entry gives way to an added one of the same name; with both present, which
    // value the child sees would depend on how it searches.
    for (const std::string& a : added) drop = drop || a.substr(0, a.find('=')) == name;
    if (!drop) env.push_back(entry);
  }
  env.insert(env.end(), added.begin(), added.end());
  return env;
}

// Tries each folder of PATH in order and stops at the first in which access() grants execution.
// Useful before starting a program that may not be installed.
bool onPath(const char* program) {
  const char* path = std::getenv("PATH");
  const std::string dirs = path != nullptr ? path : "/usr/bin:/bin";
  size_t start = 0;
  // The comparison includes the end so that an empty last piece is still tried. "/a:" has size 3:
  // the first round takes 0 to 2, the second starts at 3 with an empty piece, which leaves the
  // bare program name, relative to the current folder. The next start is 4 and ends the loop.
  while (start <= dirs.size()) {
    const size_t end = std::min(dirs.find(':', start), dirs.size());
    const std::filesystem::path candidate =
        std::filesystem::path(dirs.substr(start, end - start)) / program;
    if (::access(candidate.c_str(), X_OK) == 0) return true;
    start = end + 1;
  }
  return false;
}

// ---------------------------------------------------------------------------------------------

namespace {

// Describes the process that the Child constructor hands to its base class. An empty argv throws
// from at(0). The log name is a prefix, "xvfb-" giving xvfb-out.txt, so children that share a
// folder need different ones.
support::ProcessRun childRun(const std::vector<std::string>& argv,
                             const std::vector<std::string>& env,
                             const hosttest::ScratchFolder& folder, const std::string& logName,
                             int keepFd) {
  support::ProcessRun run;
  run.program = argv.at(0);
  run.args.assign(argv.begin() + 1, argv.end());
  run.folder = folder.folder();
  run.env = env;
  // The env passed in is already complete, as environmentWith returns it.
  run.wholeEnvironment = true;
  run.outPath = folder.path(logName + "out.txt");
  run.errPath = folder.path(logName + "err.txt");
  run.keepFd = keepFd;
  return run;
}

}  // namespace

// The two paths must be put together exactly as in childRun, since out() and err() read the files
// that the process was told to write.
Child::Child(const std::vector<std::string>& argv, const std::vector<std::string>& env,
             const hosttest::ScratchFolder& folder, const std::string& logName, int keepFd)
    : Process(childRun(argv, env, folder, logName, keepFd)),
      outPath_(folder.path(logName + "out.txt")),
      errPath_(folder.path(logName + "err.txt")) {}

// Reads the file again at each call, so during a run it gives what has been written so far.
std::string Child::out() const { return hosttest::readFile(outPath_); }
std::string Child::err() const { return hosttest::readFile(errPath_); }

// Starts Xvfb and waits for its display number. If the pipe can't be made or Xvfb ends without
// giving a number, name_ is not set here, and GameWindow::start takes an empty name as the
// failure.
VirtualDisplay::VirtualDisplay(const hosttest::ScratchFolder& folder) {
  int fds[2];
  // Close-on-exec keeps both ends out of other programs started from here. Xvfb gets the write end
  // because it is passed to Child as keepFd.
  if (::pipe2(fds, O_CLOEXEC) != 0) return;
  // With -displayfd Xvfb picks a free display number itself, so test runs side by side don't
  // clash. The parent's copy of the write end has to be closed afterwards: while it is open, the
  // loop below would never see end of file if Xvfb died.
  server_ = std::make_unique<Child>(
      std::vector<std::string>{"Xvfb", "-displayfd", std::to_string(fds[1]), "-screen", "0",
                               "1280x1024x24", "-nolisten", "tcp", "-ac"},
      environmentWith({}, {}), folder, "xvfb-", fds[1]);
  ::close(fds[1]);
  // Xvfb writes its display number once it accepts clients.
  std::string number;
  pollfd p{fds[0], POLLIN, 0};
  // There is no time limit: the wait ends with the newline or with end of file, which is when read
  // returns 0. An answer of "99" and a newline gives ":99".
  while (::poll(&p, 1, -1) > 0) {
    char c;
    if (::read(fds[0], &c, 1) != 1 || c == '\n') break;
    number.push_back(c);
  }
  ::close(fds[0]);
  if (!number.empty()) name_ = ":" + number;
}

// ---------------------------------------------------------------------------------------------

std::chrono::milliseconds Patience::startUp() const {
  // Until the first picture is recorded, this is the time passed since start_, so limits asked for
  // during a slow start grow with it. Afterwards the measured value is used.
  const auto measured = startUp_.count() > 0 ? startUp_ : std::chrono::steady_clock::now() - start_;
  return std::chrono::duration_cast<std::chrono::milliseconds>(measured);
}

// The time the frames take at 70 a second, plus twenty times the start-up time as slack for a slow
// machine. With 140 frames and a start of 300 ms that is 2000 + 6000 = 8000 ms.
std::chrono::milliseconds Patience::forFrames(int frames) const {
  return std::chrono::milliseconds(frames * 1000 / 70) + 20 * startUp();
}

// Computes what a window of the given size should show for a frame, using the same layout and
// scaler classes as the host code. Whatever the scaled picture doesn't cover stays black from the
// assign.
hosttest::Picture shownPicture(const hosttest::Picture& frame, int width, int height,
                               bool integerScale) {
  hosttest::Picture shown;
  shown.width = width;
  shown.height = height;
  shown.rgb.assign(static_cast<size_t>(width) * height, 0);
  const host::sdl::PictureLayout layout =
      host::sdl::layoutPicture(width, height, frame.width, frame.height, integerScale);
  host::sdl::SharpScaler scaler;
  scaler.setUp(frame.width, frame.height, layout);
  // The rectangle is relative to the scaled picture, so the target pointer is moved to the
  // picture's corner while the stride stays the full window width. With a width of 640 and a
  // corner at x 10, y 2 the offset is 2 * 640 + 10 = 1290.
  scaler.draw(frame.rgb.data(), host::sdl::Rect{0, 0, layout.picture.w, layout.picture.h},
              shown.rgb.data() + layout.picture.y * width + layout.picture.x, width);
  return shown;
}

// Counts the pixels in the area whose red, green or blue differs by more than the tolerance. The
// right and bottom bounds are exclusive, and a negative one means the edge of picture a.
size_t pixelsBeyond(const hosttest::Picture& a, const hosttest::Picture& b, int tolerance, int x0,
                    int y0, int x1, int y1) {
  if (x1 < 0) x1 = a.width;
  if (y1 < 0) y1 = a.height;
  // Pictures of different sizes count as differing in the whole area. The negative bounds have to
  // be replaced before this, as the result is computed from them.
  if (a.width != b.width || a.height != b.height) {
    return static_cast<size_t>(x1 - x0) * static_cast<size_t>(y1 - y0);
  }
  size_t beyond = 0;
  for (int y = y0; y < y1; ++y) {
    for (int x = x0; x < x1; ++x) {
      for (int shift : {0, 8, 16}) {
        const int pa = static_cast<int>((a.at(x, y) >> shift) & 0xFF);
        const int pb = static_cast<int>((b.at(x, y) >> shift) & 0xFF);
        if (std::abs(pa - pb) > tolerance) {
          ++beyond;
          // One channel is enough, and leaving the loop keeps a pixel from counting more than
          // once. With a tolerance of 2, 0x102030 against 0x132030 differs by 3 in red and adds 1.
          break;
        }
      }
    }
  }
  return beyond;
}

// Only pixels of exactly 0 count as black, so any bits in the top byte would matter too. A picture
// without pixels is black as well.
bool allBlack(const hosttest::Picture& picture) {
  return std::all_of(picture.rgb.begin(), picture.rgb.end(), [](uint32_t p) { return p == 0; });
}

// Draws text in the 8 by 16 font on black, one cell after another. The black background is part of
// the result, so a search with contains() finds the text only where the cells' background is black
// too.
hosttest::Picture pcText(const std::string& text, uint32_t rgb) {
  hosttest::Picture p;
  p.width = static_cast<int>(text.size()) * 8;
  p.height = 16;
  p.rgb.assign(static_cast<size_t>(p.width) * p.height, 0);
  for (size_t i = 0; i < text.size(); ++i) {
    // Char may be signed, so without the cast a code above 127 would become a negative index.
    const uint8_t* glyph = pc::font8x16[static_cast<uint8_t>(text[i])];
    for (int y = 0; y < 16; ++y) {
      for (int x = 0; x < 8; ++x) {
        // The highest bit is the leftmost pixel: a row of 0x81 lights columns 0 and 7.
        if ((glyph[y] >> (7 - x)) & 1) p.rgb[static_cast<size_t>(y) * p.width + i * 8 + x] = rgb;
      }
    }
  }
  return p;
}

// Looks for an exact copy of part lying wholly inside the area, trying each position in turn. The
// bounds are clipped to the picture, so here a negative right or bottom bound leaves nothing to
// search, unlike in pixelsBeyond.
bool contains(const hosttest::Picture& picture, const hosttest::Picture& part, int x0, int y0,
              int x1, int y1) {
  x0 = std::max(x0, 0);
  y0 = std::max(y0, 0);
  x1 = std::min(x1, picture.width);
  y1 = std::min(y1, picture.height);
  for (int y = y0; y + part.height <= y1; ++y) {
    for (int x = x0; x + part.width <= x1; ++x) {
      bool same = true;
      for (int py = 0; py < part.height && same; ++py) {
        same = std::equal(part.rgb.begin() + static_cast<ptrdiff_t>(py) * part.width,
                          part.rgb.begin() + static_cast<ptrdiff_t>(py + 1) * part.width,
                          picture.rgb.begin() + static_cast<ptrdiff_t>(y + py) * picture.width + x);
      }
      if (same) return true;
    }
  }
  return false;
}

// ---------------------------------------------------------------------------------------------

namespace {

// Pointers to the X functions, found at run time so that the test program also starts where the X
// libraries aren't installed and can say so. A pointer may be used only when loaded is true;
// otherwise why holds the reason.
struct XFunctions {
  Display* (*openDisplay)(const char*) = nullptr;
  int (*closeDisplay)(Display*) = nullptr;
  int (*sync)(Display*, Bool) = nullptr;
  KeyCode (*keysymToKeycode)(Display*, KeySym) = nullptr;
  Status (*queryTree)(Display*, Window, Window*, Window*, Window**, unsigned int*) = nullptr;
  Status (*fetchName)(Display*, Window, char**) = nullptr;
  int (*freeMemory)(void*) = nullptr;
  Status (*getWindowAttributes)(Display*, Window, XWindowAttributes*) = nullptr;
  Atom (*internAtom)(Display*, const char*, Bool) = nullptr;
  Status (*sendEvent)(Display*, Window, Bool, long, XEvent*) = nullptr;
  int (*fakeKey)(Display*, unsigned int, Bool, unsigned long) = nullptr;
  int (*fakeMotion)(Display*, int, int, int, unsigned long) = nullptr;
  int (*fakeButton)(Display*, unsigned int, Bool, unsigned long) = nullptr;
  XErrorHandler (*setErrorHandler)(XErrorHandler) = nullptr;
  int (*moveWindow)(Display*, Window, int, int) = nullptr;
  int (*setInputFocus)(Display*, Window, int, Time) = nullptr;
  int (*getWindowProperty)(Display*, Window, Atom, long, long, Bool, Atom, Atom*, int*,
                           unsigned long*, unsigned long*, unsigned char**) = nullptr;
  XImage* (*getImage)(Display*, Drawable, int, int, unsigned int, unsigned int, unsigned long,
                      int) = nullptr;
  bool loaded = false;
  std::string why;

  XFunctions() {
    // The libraries are never closed again, because the pointers are used until the process ends.
    void* x11 = ::dlopen("libX11.so.6", RTLD_NOW);
    void* xtst = ::dlopen("libXtst.so.6", RTLD_NOW);  // the XTEST extension: input as a user's
    if (x11 == nullptr || xtst == nullptr) {
      why = "libX11.so.6 or libXtst.so.6 is not installed";
      return;
    }
    bool ok = true;
    auto get = [&](void* lib, const char* name, auto& fn) {
      void* p = ::dlsym(lib, name);
      // One missing function clears ok for good, but the lookups go on, so some pointers can be
      // set while loaded stays false.
      ok = ok && p != nullptr;
      fn = reinterpret_cast<std::remove_reference_t<decltype(fn)>>(p);
    };
    get(x11, "XOpenDisplay", openDisplay);
    get(x11, "XCloseDisplay", closeDisplay);
    get(x11, "XSync", sync);
    get(x11, "XKeysymToKeycode", keysymToKeycode);
    get(x11, "XQueryTree", queryTree);
    get(x11, "XFetchName", fetchName);
    get(x11, "XFree", freeMemory);
    get(x11, "XGetWindowAttributes", getWindowAttributes);
    get(x11, "XInternAtom", internAtom);
    get(x11, "XSendEvent", sendEvent);
    get(x11, "XSetErrorHandler", setErrorHandler);
    get(x11, "XMoveWindow", moveWindow);
    get(x11, "XSetInputFocus", setInputFocus);
    get(x11, "XGetImage", getImage);
    get(x11, "XGetWindowProperty", getWindowProperty);
    get(xtst, "XTestFakeKeyEvent", fakeKey);
    get(xtst, "XTestFakeMotionEvent", fakeMotion);
    get(xtst, "XTestFakeButtonEvent", fakeButton);
    loaded = ok;
    if (!ok) why = "the X libraries lack a function the tests need";
  }
};

// The table is filled at the first call and then shared by all Desktop objects.
const XFunctions& x() {
  static const XFunctions functions;
  return functions;
}

// Windows come and go while the desktop looks at them (a window the program made for a moment
// is gone by the time its name is asked for); such a request fails quietly instead of ending the
// test program, as X's default handler would.
int ignoreXError(Display*, XErrorEvent*) { return 0; }

}  // namespace

struct Desktop::Connection {
  Display* display = nullptr;
};

bool Desktop::available(std::string& why) {
  why = x().why;
  return x().loaded;
}

Desktop::Desktop(const std::string& display) : c_(std::make_unique<Connection>()) {
  if (!x().loaded) return;
  // The handler belongs to the whole process, not to one connection. It is set before any window
  // request is made, since X's default one would exit on the first error.
  x().setErrorHandler(ignoreXError);
  c_->display = x().openDisplay(display.c_str());
}

Desktop::~Desktop() {
  // The display is set only after the table has loaded, so this check also keeps a missing
  // library's null pointer from being called.
  if (c_->display != nullptr) x().closeDisplay(c_->display);
}

bool Desktop::connected() const { return c_->display != nullptr; }

// Gives the window's position and size, or a place with id 0 if the window is gone or not
// viewable. The position is relative to the parent window, which is the screen only for a direct
// child of the root.
WindowPlace Desktop::place(unsigned long window) {
  WindowPlace p;
  XWindowAttributes a{};
  if (x().getWindowAttributes(c_->display, window, &a) == 0 || a.map_state != IsViewable) return p;
  p.id = window;
  p.x = a.x;
  p.y = a.y;
  p.width = a.width;
  p.height = a.height;
  return p;
}

// Looks at the direct children of the root every 50 ms until one has the title and is viewable.
// The time is checked before each look, so a limit of 0 returns without looking.
WindowPlace Desktop::findWindow(const char* title, std::chrono::milliseconds limit,
                                TitleMatch match) {
  const auto end = std::chrono::steady_clock::now() + limit;
  Display* d = c_->display;
  while (std::chrono::steady_clock::now() < end) {
    Window root = DefaultRootWindow(d), parent = 0, *children = nullptr;
    unsigned int count = 0;
    WindowPlace found;
    if (x().queryTree(d, root, &root, &parent, &children, &count) != 0) {
      for (unsigned int i = 0; i < count && found.id == 0; ++i) {
        char* name = nullptr;
        if (x().fetchName(d, children[i], &name) != 0 && name != nullptr) {
          const bool same = match == TitleMatch::Whole
                                ? std::strcmp(name, title) == 0
                                : std::strncmp(name, title, std::strlen(title)) == 0;
          // A matching window that isn't viewable yet leaves the id at 0, so the search goes on to
          // the next child and then to the next round.
          if (same) found = place(children[i]);
          x().freeMemory(name);
        }
      }
      // Xlib allocates both the list and each name; they are freed in every round, as the loop may
      // run many times.
      if (children != nullptr) x().freeMemory(children);
    }
    if (found.id != 0) return found;
    std::this_thread::sleep_for(50ms);
  }
  return {};
}

// Has no time limit of its own: it searches in steps of 100 ms for as long as the program runs, a
// negative wait result meaning that it still does. If the program ends first, the id stays 0.
WindowPlace Desktop::findWindow(const char* title, Child& program, TitleMatch match) {
  WindowPlace found;
  while (found.id == 0 && program.wait(0ms) < 0) found = findWindow(title, 100ms, match);
  return found;
}

void Desktop::pointerTo(int px, int py) {
  // A screen of -1 means the one the pointer is on, and the coordinates are the screen's. The sync
  // here and after the other fake input returns once the server has handled the request.
  x().fakeMotion(c_->display, -1, px, py, CurrentTime);
  x().sync(c_->display, False);
}

void Desktop::button(unsigned int number, bool down) {
  x().fakeButton(c_->display, number, down ? True : False, CurrentTime);
  x().sync(c_->display, False);
}

// Plays a key combination: all keys go down in the order given and come up in reverse. Alt and
// Enter give Alt down, Enter down, Enter up, Alt up, so the modifier is held throughout. The
// keysyms only select physical keys, so a needed Shift must be listed.
void Desktop::press(const std::vector<unsigned long>& keys) {
  Display* d = c_->display;
  for (unsigned long k : keys) {
    x().fakeKey(d, x().keysymToKeycode(d, k), True, CurrentTime);
    x().sync(d, False);
    std::this_thread::sleep_for(20ms);
  }
  for (auto k = keys.rbegin(); k != keys.rend(); ++k) {
    x().fakeKey(d, x().keysymToKeycode(d, *k), False, CurrentTime);
    x().sync(d, False);
    std::this_thread::sleep_for(20ms);
  }
}

// Changes one key and leaves it so; a key pressed here stays down until a second call releases it.
void Desktop::key(unsigned long keysym, bool down) {
  Display* d = c_->display;
  x().fakeKey(d, x().keysymToKeycode(d, keysym), down ? True : False, CurrentTime);
  x().sync(d, False);
}

WindowPlace Desktop::moveWindow(unsigned long window, int x0, int y0,
                                std::chrono::milliseconds limit) {
  x().moveWindow(c_->display, window, x0, y0);
  x().sync(c_->display, False);
  // The window is where it was asked to be once the X server says so (at once without a window
  // manager, once the manager has moved it with one).
  const auto end = std::chrono::steady_clock::now() + limit;
  for (;;) {
    const WindowPlace p = place(window);
    if (p.id != 0 && p.x == x0 && p.y == y0) return p;
    // Checked after the look, so even a limit of 0 gets one. Giving up returns id 0, like a window
    // that was not found.
    if (std::chrono::steady_clock::now() >= end) return {};
    std::this_thread::sleep_for(10ms);
  }
}

// If the window goes away later, the focus falls back to whichever window is under the pointer. A
// window that can't take the focus causes an X error, which the handler swallows.
void Desktop::focus(unsigned long window) {
  x().setInputFocus(c_->display, window, RevertToPointerRoot, CurrentTime);
  x().sync(c_->display, False);
}

// Sends the message that a window manager's close button sends. It is a request: the program keeps
// its connection and can shut down in its own way.
void Desktop::closeWindow(unsigned long window) {
  XEvent e{};
  e.xclient.type = ClientMessage;
  e.xclient.window = window;
  e.xclient.message_type = x().internAtom(c_->display, "WM_PROTOCOLS", False);
  e.xclient.format = 32;
  e.xclient.data.l[0] = static_cast<long>(x().internAtom(c_->display, "WM_DELETE_WINDOW", False));
  e.xclient.data.l[1] = CurrentTime;
  // With an empty event mask and no propagation the event goes to the client that created the
  // window.
  x().sendEvent(c_->display, window, False, NoEventMask, &e);
  x().sync(c_->display, False);
}

bool Desktop::icon(unsigned long window, hosttest::Picture& picture) {
  Atom type = 0;
  int format = 0;
  unsigned long count = 0, left = 0;
  unsigned char* data = nullptr;
  const Atom netWmIcon = x().internAtom(c_->display, "_NET_WM_ICON", False);
  // Asks for up to 1 << 20 units of 32 bits and leaves the property in place. A window without an
  // icon also reports Success, but with no data, hence the second test.
  if (x().getWindowProperty(c_->display, window, netWmIcon, 0, 1 << 20, False, AnyPropertyType,
                            &type, &format, &count, &left, &data) != Success ||
      data == nullptr) {
    return false;
  }
  // CARDINALs of format 32 come as longs: the width, the height, then ARGB pixels.
  const auto* values = reinterpret_cast<const unsigned long*>(data);
  // The count is tested first so that the width and height are read only if they exist. A 32 by 32
  // icon needs 2 + 1024 = 1026 values; any further icons behind it are ignored.
  bool ok = format == 32 && count >= 2 && values[0] > 0 && values[1] > 0 &&
            count >= 2 + values[0] * values[1];
  if (ok) {
    picture.width = static_cast<int>(values[0]);
    picture.height = static_cast<int>(values[1]);
    // The top byte keeps the icon's alpha, whereas in a picture from capture() it is 0.
    picture.rgb.assign(values + 2, values + 2 + values[0] * values[1]);
  }
  x().freeMemory(data);
  return ok;
}

bool Desktop::capture(unsigned long window, hosttest::Picture& picture) {
  const WindowPlace p = place(window);
  // A window that isn't viewable has no readable contents, so this stops before asking the server
  // for an image.
  if (p.id == 0) return false;
  return capture(window, 0, 0, p.width, p.height, picture);
}

bool Desktop::capture(unsigned long window, int left, int top, int width, int height,
                      hosttest::Picture& picture) {
  XImage* image = x().getImage(c_->display, window, left, top, static_cast<unsigned int>(width),
                               static_cast<unsigned int>(height), AllPlanes, ZPixmap);
  // The server refuses an area that isn't wholly inside the window or a window that isn't
  // viewable. Since errors are ignored, this arrives here as a null image.
  if (image == nullptr) return false;
  // The channel of a pixel value under a colour mask, as 0..255.
  auto channel = [](unsigned long value, unsigned long mask) {
    int shift = 0;
    // Moves the mask down to bit 0 and the value with it, then the result is scaled to 255. For
    // mask 0xF800 that takes 11 steps and leaves 0x1F, so a channel of 16 becomes 16 * 255 / 31 =
    // 131. A mask of 0 would loop forever and divide by zero, so it is kept out of both.
    while (mask != 0 && (mask & 1) == 0) {
      mask >>= 1;
      value >>= 1;
      ++shift;
    }
    return mask == 0 ? 0u : static_cast<uint32_t>((value & mask) * 255 / mask);
  };
  picture.width = width;
  picture.height = height;
  picture.rgb.resize(static_cast<size_t>(width) * height);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      // The image carries its own access functions, so these need no entry in the table. Here x is
      // the column and hides the function x().
      const unsigned long v = image->f.get_pixel(image, x, y);
      picture.rgb[static_cast<size_t>(y) * width + x] = channel(v, image->red_mask) << 16 |
                                                          channel(v, image->green_mask) << 8 |
                                                          channel(v, image->blue_mask);
    }
  }
  image->f.destroy_image(image);
  return true;
}

// Captures every 20 ms until wanted accepts a picture, with at least one try whatever the limit. A
// failed capture counts as not yet.
bool Desktop::waitForPicture(unsigned long window,
                             const std::function<bool(const hosttest::Picture&)>& wanted,
                             std::chrono::milliseconds limit, hosttest::Picture* seen) {
  const auto end = std::chrono::steady_clock::now() + limit;
  hosttest::Picture picture;
  bool found = false;
  do {
    if (capture(window, picture) && wanted(picture)) {
      found = true;
      break;
    }
    std::this_thread::sleep_for(20ms);
  } while (std::chrono::steady_clock::now() < end);
  // Handed over on failure too, so that a test can show or compare the last picture captured.
  if (seen != nullptr) *seen = std::move(picture);
  return found;
}

// Waits until some client has asked the root window for news of its children, which is how a
// program learns of new windows. The mask combines all clients, so another one that asked for the
// same would end the wait as well. Returns false once the watcher has exited.
bool Desktop::waitUntilWindowsWatched(Child& watcher) {
  const long eventMask = SubstructureNotifyMask;
  do {
    XWindowAttributes a{};
    if (x().getWindowAttributes(c_->display, DefaultRootWindow(c_->display), &a) != 0 &&
        (a.all_event_masks & eventMask) == eventMask) {
      return true;
    }
    std::this_thread::sleep_for(20ms);
  } while (watcher.wait(0ms) < 0);
  return false;
}

// ---------------------------------------------------------------------------------------------

void GameWindow::start(const std::vector<std::string>& args, const std::vector<std::string>& env) {
  // A failed ASSERT only leaves this function, so the calling test has to check for a fatal
  // failure itself before it goes on.
  ASSERT_FALSE(display.name().empty()) << "Xvfb did not start";
  desktop = std::make_unique<Desktop>(display.name());
  ASSERT_TRUE(desktop->connected());
  // The launcher's words come first, so with a launcher set it is that program which runs, with
  // the game's path and options as its arguments.
  std::vector<std::string> argv = launcher;
  argv.push_back(DODEVOZ_BINARY);
  argv.insert(argv.end(), args.begin(), args.end());
  std::vector<std::string> added{"DISPLAY=" + display.name()};
  added.insert(added.end(), env.begin(), env.end());
  // Must come before the process is created so that the measured start-up covers all of it;
  // firstPictureShown() below ends the measurement.
  patience.programStarted();
  // The inherited driver choices are dropped so that SDL isn't steered away from the X display
  // given in DISPLAY. A test can still set them through env.
  game = std::make_unique<Child>(
      argv,
      environmentWith(
          {"WAYLAND_DISPLAY", "SDL_VIDEODRIVER", "SDL_RENDER_DRIVER", "SDL_AUDIODRIVER"}, added),
      runDir);
  window = desktop->findWindow(title.c_str(), *game, titleMatch);
  ASSERT_NE(window.id, 0u) << game->err();
  ASSERT_TRUE(desktop->waitForPicture(
      window.id, [](const hosttest::Picture& p) { return !allBlack(p); }, patience.forFrames()))
      << "the window shows no picture: " << game->err();
  patience.firstPictureShown();
  desktop->pointerTo(window.x + window.width / 2, window.y + window.height / 2);
}

// Picks the lines that matter from an error log, leaving out chatter from libraries: the program's
// own messages, any line with "ERROR:" and the C++ runtime's notice of an uncaught exception. A
// last line without a newline is examined too.
std::vector<std::string> programLines(const std::string& err) {
  std::vector<std::string> lines;
  size_t start = 0;
  while (start < err.size()) {
    const size_t end = std::min(err.find('\n', start), err.size());
    const std::string line = err.substr(start, end - start);
    if (line.rfind("dodevoz: ", 0) == 0 || line.find("ERROR:") != std::string::npos ||
        line.rfind("terminate called", 0) == 0)
      lines.push_back(line);
    start = end + 1;
  }
  return lines;
}

}  // namespace windowtest

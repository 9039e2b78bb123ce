// The window host where the desktop falls short: no display, no sound device, no OpenGL, and
// the window closed (or the program sent SIGTERM, which SDL turns into the same quit event) while
// the game is busy in a screen slide, a fall of balls or the computer's turn. Each ends cleanly:
// one line and status 1 without a display, the game unchanged in silence without sound, a window
// drawn on the CPU without OpenGL, status 0 at once when closed. Without Xvfb or the X libraries
// the window tests skip.
#include <X11/keysym.h>
#include <signal.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "host/host_test_support.h"
#include "host/sdl/sharp_scaler.h"
#include "host/support/frame_scaling.h"
#include "host/window_test_support.h"
#include "support/json.h"

namespace {

using hosttest::ScratchFolder;
using windowtest::Child;
using windowtest::Desktop;
using windowtest::environmentWith;
using windowtest::Patience;
using windowtest::VirtualDisplay;
using windowtest::WindowPlace;
using namespace std::chrono_literals;

// The game in a window on its own virtual display, and what the tests do with it.
struct Window : windowtest::GameWindow {
  void keys(const std::vector<std::vector<unsigned long>>& chords) {
    for (const auto& chord : chords) desktop->press(chord);
  }
  // Waits until the middle of the window, inside the border of tiles a title screen animates,
  // shows what `wanted` accepts (compared with the emulated screen `frame` in its place), at
  // most for what comes `frames` display frames from now.
  bool middleShows(const hosttest::Picture& frame, int frames,
                   const std::function<bool(size_t differing)>& wanted) {
    const hosttest::Picture expected =
        windowtest::shownPicture(frame, window.width, window.height, false);
    return desktop->waitForPicture(
        window.id,
        [&](const hosttest::Picture& p) {
          return wanted(windowtest::pixelsBeyond(p, expected, 0, window.width / 8,
                                                 window.height / 8, window.width * 7 / 8,
                                                 window.height * 7 / 8));
        },
        patience.forFrames(frames));
  }
  // Waits until the window shows `frame` whole.
  bool shows(const hosttest::Picture& frame, int frames) {
    const hosttest::Picture expected =
        windowtest::shownPicture(frame, window.width, window.height, false);
    return desktop->waitForPicture(
        window.id,
        [&](const hosttest::Picture& p) { return windowtest::pixelsBeyond(p, expected, 0) == 0; },
        patience.forFrames(frames));
  }
};

// The headless host's picture at the end of a script.
hosttest::Picture headlessPicture(const std::string& script, const std::string& mazes) {
  ScratchFolder dir;
  dir.write("script.txt", script + "shot end.png\n");
  Child run({DODEVOZ_BINARY, "--headless", "--maze-dir", mazes, "--script", "script.txt"},
            environmentWith({}, {}), dir);
  hosttest::Picture picture;
  EXPECT_EQ(run.waitForEnd(), 0) << run.err();
  EXPECT_TRUE(hosttest::readPng(dir.path("end.png"), picture));
  return picture;
}

bool readState(const std::string& path, support::Json& state) {
  std::string error;
  const bool ok = support::parseJson(hosttest::readFile(path), state, error);
  EXPECT_TRUE(ok) << path << ": " << error;
  return ok;
}

// The --state and --screenshot files a window run left in `dir`: the state of `screen` (nullptr:
// any), and the
// picture of its video mode (640 x 350 in mode 10h, 640 x 200 in mode 6, the text mode's size).
support::Json expectEndOfRunFiles(const ScratchFolder& dir, const char* screen) {
  support::Json state;
  if (!readState(dir.path("end.json"), state)) return state;
  if (screen != nullptr) {
    EXPECT_EQ(state["screen"].asString(), screen);
  }
  EXPECT_GT(state["frames"].asInt(), 0);
  hosttest::Picture shot;
  EXPECT_TRUE(hosttest::readPng(dir.path("end.png"), shot));
  const int64_t mode = state["videoMode"].asInt();
  if (mode == 16) {
    EXPECT_EQ(shot.width, 640);
    EXPECT_EQ(shot.height, 350);
  } else if (mode == 6) {
    EXPECT_EQ(shot.width, 640);
    EXPECT_EQ(shot.height, 200);
  } else {
    EXPECT_EQ(mode, 3);
    EXPECT_GT(shot.width, 0);
  }
  return state;
}

// A small-layout maze whose move "a" keeps balls falling for minutes: ten rows of balls over a
// row of a's, nothing below them. The game's own sml2 gives the walls and hoppers.
void writeFallMaze(const ScratchFolder& dir) {
  std::ifstream in(support::sourceMazes() + "/sml2", std::ios::binary);
  std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  ASSERT_EQ(bytes.size(), 2200u);
  auto set = [&](int col, int row, int16_t code) {
    const size_t e = static_cast<size_t>(row * 40 + col);
    bytes[2 * e] = static_cast<char>(code & 0xFF);
    bytes[2 * e + 1] = static_cast<char>(code >> 8);
  };
  for (int col = 6; col <= 34; ++col) {
    for (int row = 2; row <= 11; ++row) set(col, row, 29);  // BALL
    set(col, 12, 1);                                         // the letter A
    for (int row = 13; row <= 23; ++row) set(col, row, 0);   // EMPTY
  }
  std::ofstream(dir.path("fall"), std::ios::binary).write(bytes.data(), 2200);
}

TEST(WindowFaults, NoDisplayIsOneLineNamingHeadless) {
  struct Case {
    const char* what;
    std::vector<std::string> env;
  };
  const Case cases[] = {
      {"no DISPLAY", {}},
      {"a display nobody serves", {"DISPLAY=:4711"}},
      {"a display name that is none", {"DISPLAY=no such display"}},
      {"Wayland asked for, none there", {"WAYLAND_DISPLAY=wayland-4711", "XDG_RUNTIME_DIR=/tmp"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ScratchFolder dir;
    Child run({DODEVOZ_BINARY},
              environmentWith({"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER", "XDG_RUNTIME_DIR"},
                              c.env),
              dir);
    EXPECT_EQ(run.waitForEnd(), 1);
    const std::string err = run.err();
    EXPECT_NE(err.find("--headless"), std::string::npos) << err;
    EXPECT_EQ(windowtest::programLines(err).size(), 1u) << err;
  }
}

// Without a sound device the game plays in silence and shows what it shows with one: the same
// picture as the headless host after the same keys, with its tones and their waits.
TEST(WindowFaults, NoSoundDeviceIsSilenceAndTheSameGame) {
  REQUIRE_VIRTUAL_DISPLAY();
  const std::string mazes = support::sourceMazes();
  ScratchFolder refDir;
  refDir.write("script.txt",
               "mouse 320 175 none\nkey e\nkey SPACE\nwait 60\nkey F7\nwait 5\nkeys sml2\n"
               "key ENTER\nwait 60\nshot board.png\nkey F5\nwait 10\nkey g\nkey p\nwait 300\n"
               "shot ref.png\n");
  Child reference({DODEVOZ_BINARY, "--headless", "--maze-dir", mazes, "--script", "script.txt"},
                  environmentWith({}, {}), refDir);
  ASSERT_EQ(reference.waitForEnd(), 0) << reference.err();
  hosttest::Picture board, ref;
  ASSERT_TRUE(hosttest::readPng(refDir.path("board.png"), board));
  ASSERT_TRUE(hosttest::readPng(refDir.path("ref.png"), ref));

  // An audio driver that opens no device, and SDL's own silent one.
  for (const char* driver : {"SDL_AUDIODRIVER=no-such-driver", "SDL_AUDIODRIVER=dummy"}) {
    SCOPED_TRACE(driver);
    Window w;
    w.start({"--scale", "1", "--maze-dir", mazes}, {driver});
    if (HasFatalFailure()) return;
    w.desktop->pointerTo(w.window.x + 320, w.window.y + 240);  // emulated (320, 175)
    w.keys({{XK_e}, {XK_space}, {XK_F7}, {XK_s}, {XK_m}, {XK_l}, {XK_2}, {XK_Return}});
    EXPECT_TRUE(w.shows(board, 125)) << "the maze was not loaded";
    w.keys({{XK_F5}, {XK_g}, {XK_p}});  // two players: no computer reply; two moves with tones
    EXPECT_TRUE(w.shows(ref, 310)) << "the moves are not the headless run's";
    w.keys({{XK_F12}});
    const auto end = std::chrono::steady_clock::now() + w.patience.forFrames();
    while (w.game->out().empty() && std::chrono::steady_clock::now() < end)
      std::this_thread::sleep_for(20ms);
    w.desktop->closeWindow(w.window.id);
    EXPECT_EQ(w.game->wait(w.patience.forFrames()), 0) << w.game->err();
    hosttest::Picture shot;
    ASSERT_TRUE(hosttest::readPng(w.runDir.path("dodevoz-001.png"), shot)) << w.game->out();
    std::vector<uint32_t> scaled(shot.rgb.size());
    host::scaleFrame(ref.rgb.data(), ref.width, ref.height, scaled.data(), shot.width, shot.height);
    size_t differing = 0;
    for (size_t p = 0; p < scaled.size(); ++p) differing += scaled[p] != shot.rgb[p];
    EXPECT_EQ(differing, 0u) << "the game in silence differs from the headless run";
  }
}

// Whether the picture still moves `frames` display frames after a script's last key: two shots a
// frame apart differ. The headless run stands for the window's, frame for frame.
bool movingAfter(const std::string& keys, int frames, const ScratchFolder& mazes) {
  ScratchFolder dir;
  dir.write("script.txt", keys + "wait " + std::to_string(frames - 1) + "\nshot a.png\nwait 1\n" +
                              "shot b.png\n");
  Child run({DODEVOZ_BINARY, "--headless", "--maze-dir", mazes.folder().string(), "--script",
             "script.txt"},
            environmentWith({}, {}), dir);
  if (run.waitForEnd() != 0) return false;
  return hosttest::readFile(dir.path("a.png")) != hosttest::readFile(dir.path("b.png"));
}

// The window the desktop sees is the one that stays: it is not shown before the host has chosen
// how to draw (trying OpenGL makes SDL replace the window by a new one), so nothing the desktop
// sends to it early, a close or the first keys, goes to a window that is gone a moment later.
// xev, watching the top-level windows, counts the windows shown.
TEST(WindowFaults, OneWindowIsShownAndItIsTheOneThatStays) {
  REQUIRE_VIRTUAL_DISPLAY();
  if (!windowtest::onPath("xev")) GTEST_SKIP() << "no xev";
  ScratchFolder serverDir, runDir;
  VirtualDisplay display{serverDir};
  ASSERT_FALSE(display.name().empty()) << "Xvfb did not start";
  Desktop desktop(display.name());
  ASSERT_TRUE(desktop.connected());
  const std::vector<std::string> env =
      environmentWith({"WAYLAND_DISPLAY", "SDL_VIDEODRIVER", "SDL_RENDER_DRIVER"},
                      {"DISPLAY=" + display.name()});
  Child watcher({"xev", "-root", "-event", "substructure"}, env, runDir, "xev-");
  ASSERT_TRUE(desktop.waitUntilWindowsWatched(watcher)) << watcher.err();
  Patience patience;
  Child game({DODEVOZ_BINARY, "--mute"}, env, runDir);
  const WindowPlace window = desktop.findWindow("DODEVOZ", game);
  ASSERT_NE(window.id, 0u) << game.err();
  // Once the window shows the game's first picture, its way of drawing is chosen and set up.
  EXPECT_TRUE(desktop.waitForPicture(
      window.id, [](const hosttest::Picture& p) { return !windowtest::allBlack(p); },
      patience.forFrames()));
  patience.firstPictureShown();
  desktop.closeWindow(window.id);
  EXPECT_EQ(game.wait(patience.forFrames()), 0) << game.err();
  // The program's windows are gone with it; xev has seen all there was to see once it tells of
  // the last of them.
  const auto end = std::chrono::steady_clock::now() + patience.forFrames();
  while (watcher.out().find("DestroyNotify") == std::string::npos &&
         std::chrono::steady_clock::now() < end)
    std::this_thread::sleep_for(20ms);
  const std::string events = watcher.out();
  size_t shown = 0;
  for (size_t at = 0; (at = events.find("MapNotify", at)) != std::string::npos; ++at) ++shown;
  EXPECT_EQ(shown, 1u) << events;
}

// Without an OpenGL library the window is made without OpenGL and the game draws on the CPU.
TEST(WindowFaults, NoOpenGlLibraryStillGivesAWindow) {
  REQUIRE_VIRTUAL_DISPLAY();
  Window w;
  w.start({"--mute"}, {"SDL_OPENGL_LIBRARY=/nonexistent/libGL.so.1"});
  if (HasFatalFailure()) return;
  w.keys({{XK_e}, {XK_space}, {XK_F12}});
  const auto end = std::chrono::steady_clock::now() + w.patience.forFrames();
  while (w.game->out().empty() && std::chrono::steady_clock::now() < end)
    std::this_thread::sleep_for(20ms);
  EXPECT_NE(w.game->out().find("saved a screenshot"), std::string::npos) << w.game->err();
  w.desktop->closeWindow(w.window.id);
  EXPECT_EQ(w.game->wait(w.patience.forFrames()), 0) << w.game->err();
}

// Closing the window, or SIGTERM, while the game is busy: the program ends at once, status 0,
// and writes its --state and --screenshot files of the moment it ended.
TEST(WindowFaults, ClosedWhileBusyEndsAtOnce) {
  REQUIRE_VIRTUAL_DISPLAY();
  ScratchFolder mazes;
  writeFallMaze(mazes);
  if (HasFatalFailure()) return;
  const std::string loadFall = "key e\nkey SPACE\nwait 60\nkey F7\nwait 5\nkeys fall\nkey ENTER\n"
                               "wait 60\n";
  // One second into the move the balls are falling (ten flash frames take a third of it), and
  // they go on for minutes; the computer takes the same letter, and its move is still falling two
  // seconds after F2; on VGA, a third of a second after SPACE on the title screen the old screen
  // is sliding away.
  ASSERT_TRUE(movingAfter(loadFall + "key F5\nwait 10\nkey a\n", 60, mazes));
  ASSERT_TRUE(movingAfter(loadFall + "key F2\n", 120, mazes));
  ASSERT_TRUE(movingAfter("key v\nwait 200\nkey SPACE\n", 23, mazes));

  // The pictures the window must show before the busy keys: the VGA title screen (its border
  // animates, so only the middle is compared), and the fall maze loaded.
  const hosttest::Picture title = headlessPicture("key v\nwait 200\n", mazes.folder().string());
  const hosttest::Picture board = headlessPicture(loadFall, mazes.folder().string());

  struct Case {
    const char* what;
    char adapter;
    bool load;  // load the fall maze first
    // Keys that each set the game moving: the close waits until the window shows it has.
    std::vector<std::vector<unsigned long>> keys;
    // Keys after which the close comes at once.
    std::vector<std::vector<unsigned long>> thenAtOnce;
    bool signal;  // SIGTERM instead of closing the window
  };
  const Case cases[] = {
      {"slide", 'v', false, {{XK_space}}, {}, false},
      {"fall", 'e', true, {{XK_F5}, {XK_a}}, {}, false},
      {"fall, SIGTERM", 'e', true, {{XK_F5}, {XK_a}}, {}, true},
      // The computer's turn: its lookahead tries every letter without waiting, so a close that
      // comes during it is taken at the first wait after it, early in the computer's move.
      {"computer's turn", 'e', true, {}, {{XK_F2}}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Window w;
    w.start({"--mute", "--maze-dir", mazes.folder().string(), "--state", "end.json", "--screenshot",
             "end.png"});
    if (HasFatalFailure()) return;
    if (c.adapter == 'v') {
      w.keys({{XK_v}});
      ASSERT_TRUE(w.middleShows(title, 200, [](size_t differing) { return differing == 0; }))
          << "no title screen";
    } else {
      w.keys({{XK_e}});
    }
    if (c.load) {
      w.keys({{XK_space}, {XK_F7}, {XK_f}, {XK_a}, {XK_l}, {XK_l}, {XK_Return}});
      ASSERT_TRUE(w.shows(board, 125)) << "the maze was not loaded";
    }
    for (const auto& chord : c.keys) {
      hosttest::Picture before;
      w.desktop->capture(w.window.id, before);
      w.keys({chord});
      if (c.adapter == 'v') {
        EXPECT_TRUE(w.middleShows(title, 23, [](size_t differing) { return differing > 0; }))
            << "the title screen does not slide away";
      } else {
        EXPECT_TRUE(w.desktop->waitForPicture(
            w.window.id, [&](const hosttest::Picture& p) { return p.rgb != before.rgb; },
            w.patience.forFrames(10)))
            << "the game does not move";
      }
    }
    w.keys(c.thenAtOnce);
    if (c.signal) {
      ::kill(w.game->pid(), SIGTERM);
    } else {
      w.desktop->closeWindow(w.window.id);
    }
    EXPECT_EQ(w.game->wait(w.patience.forFrames()), 0) << w.game->err();
    EXPECT_EQ(windowtest::programLines(w.game->err()).size(), 0u) << w.game->err();
    // The end-of-run files show the game where it was cut short.
    expectEndOfRunFiles(w.runDir, c.load ? "play" : nullptr);
  }
}

// The game's own exit (ESC on the title screen, past the adverts, ESC on the order form) writes
// the end-of-run files too, and they hold the same screen as a headless run of the same keys.
TEST(WindowFaults, OwnExitWritesStateAndScreenshot) {
  REQUIRE_VIRTUAL_DISPLAY();
  ScratchFolder ref;
  ref.write("script.txt",
            "key e\nwait 30\nkey ESC\nwait 30\nkey SPACE\nwait 5\nkey SPACE\n"
            "wait 5\nkey ESC\n");
  Child reference({DODEVOZ_BINARY, "--headless", "--script", "script.txt", "--state", "end.json"},
                  environmentWith({}, {}), ref);
  ASSERT_EQ(reference.waitForEnd(), 0) << reference.err();
  support::Json expected;
  ASSERT_TRUE(readState(ref.path("end.json"), expected));

  Window w;
  w.start({"--mute", "--state", "end.json", "--screenshot", "end.png"});
  if (HasFatalFailure()) return;
  // Each key waits for the picture it changes, so that none is taken as type-ahead.
  for (unsigned long key : {XK_e, XK_Escape, XK_space, XK_space}) {
    hosttest::Picture before;
    w.desktop->capture(w.window.id, before);
    w.keys({{key}});
    ASSERT_TRUE(w.desktop->waitForPicture(
        w.window.id, [&](const hosttest::Picture& p) { return p.rgb != before.rgb; },
        w.patience.forFrames(60)))
        << "no answer to a key";
  }
  w.keys({{XK_Escape}});
  EXPECT_EQ(w.game->wait(w.patience.forFrames(30)), 0) << w.game->err();
  const support::Json state = expectEndOfRunFiles(w.runDir, "orderForm");
  for (size_t row = 0; row < 25; ++row)
    EXPECT_EQ(state["text"][row].asString(), expected["text"][row].asString()) << "row " << row;
}

}  // namespace

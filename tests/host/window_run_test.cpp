// The dodevoz program in a real window: without a display it says so in one line naming
// --headless; on a virtual X display it opens its window, takes keys typed through the X server
// (as a desktop delivers them), writes 4:3 screenshots showing the same picture as a headless run
// of the same keys, and ends at once when its window is closed. Without Xvfb or the X libraries
// the window tests skip.
#include <X11/keysym.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "host/sdl/picture_layout.h"
#include "host/sdl/sharp_scaler.h"
#include "host/sdl/window_settings.h"
#include "host_test_support.h"
#include "icon_table.h"
#include "window_test_support.h"

namespace {

using hosttest::ScratchFolder;
using windowtest::Child;
using windowtest::Desktop;
using windowtest::environmentWith;
using namespace std::chrono_literals;

// A window program on the virtual display, and what the tests wait for in its window.
struct WindowRun : windowtest::GameWindow {
  // Waits until the window shows `frame` (an emulated screen, as the headless host saves it),
  // at most for what comes `frames` display frames from now. With `middleOnly` the border of
  // tiles that some screens draw at random is left out.
  bool shows(const hosttest::Picture& frame, int frames, int tolerance = 0,
             bool integerScale = false, bool middleOnly = false) {
    const hosttest::Picture expected =
        windowtest::shownPicture(frame, window.width, window.height, integerScale);
    const int w = window.width, h = window.height;
    return desktop->waitForPicture(
        window.id,
        [&](const hosttest::Picture& p) {
          return middleOnly ? windowtest::pixelsBeyond(p, expected, tolerance, w / 8, h / 8,
                                                       w * 7 / 8, h * 7 / 8) == 0
                            : windowtest::pixelsBeyond(p, expected, tolerance) == 0;
        },
        patience.forFrames(frames));
  }

  // Waits until the window's picture is no longer `before`: the program has taken what it was
  // sent and shown it.
  bool changesFrom(const hosttest::Picture& before, int frames, hosttest::Picture* now = nullptr) {
    return desktop->waitForPicture(
        window.id, [&](const hosttest::Picture& p) { return p.rgb != before.rgb; },
        patience.forFrames(frames), now);
  }

  // Waits until the program has said `lines` lines on standard output (one per file written).
  std::string outputLines(size_t lines) {
    const auto end = std::chrono::steady_clock::now() + patience.forFrames();
    std::string out;
    do {
      out = game->out();
      if (static_cast<size_t>(std::count(out.begin(), out.end(), '\n')) >= lines) break;
      std::this_thread::sleep_for(20ms);
    } while (std::chrono::steady_clock::now() < end);
    return out;
  }
};

#define REQUIRE_VIRTUAL_DISPLAY()                                     \
  do {                                                                \
    if (!windowtest::onPath("Xvfb")) GTEST_SKIP() << "no Xvfb";       \
    std::string why;                                                  \
    if (!Desktop::available(why)) GTEST_SKIP() << why;                \
  } while (false)

TEST(WindowRun, NoDisplayIsOneLineNamingHeadless) {
  ScratchFolder dir;
  Child run({DODEVOZ_BINARY}, environmentWith({"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"}, {}),
            dir);
  EXPECT_EQ(run.wait(20s), 1);
  const std::string err = run.err();
  EXPECT_NE(err.find("no display"), std::string::npos) << err;
  EXPECT_NE(err.find("--headless"), std::string::npos) << err;
  EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
  EXPECT_EQ(run.out(), "");
}

// How the window draws: on the CPU (what a virtual display without a graphics card gets), through
// SDL's OpenGL renderer (asked for by name), and with whole scale factors only.
struct DrawingCase {
  const char* name;
  std::vector<std::string> args;
  std::vector<std::string> env;
  int tolerance;  // per colour channel, between the window and the picture scaled here
};
void PrintTo(const DrawingCase& c, std::ostream* os) { *os << c.name; }

class WindowDrawing : public ::testing::TestWithParam<DrawingCase> {};

std::string shotName(size_t n) {
  std::string digits = std::to_string(n);
  return "dodevoz-" + std::string(digits.size() < 3 ? 3 - digits.size() : 0, '0') + digits + ".png";
}

// The window's picture of a game, as F12 saves it and as the screen shows it, next to the
// headless host's picture after the same keys. The maze is loaded from a file, so that both show
// the same board whatever the clock seeded; the pointer rests where both hosts put it, on the
// middle of the screen. After each step's keys the test waits until the window shows the headless
// run's picture of that moment, then saves it with F12.
TEST_P(WindowDrawing, KeysReachTheGameAndTheWindowShowsItsPicture) {
  REQUIRE_VIRTUAL_DISPLAY();
  const DrawingCase& c = GetParam();
  const bool integerScale = !c.args.empty() && c.args[0] == "--integer-scale";
  const std::string mazes = std::string(DODEVOZ_SOURCE_DIR) + "/mazes";

  struct Step {
    std::vector<std::vector<unsigned long>> keys;  // each a chord, pressed in turn
    const char* script;  // the same keys for the headless host, with its waits
    int frames;          // the frames the headless run waits
    bool changesNothing;
  };
  const std::vector<Step> steps = {
      // EGA at the adapter question, SPACE on the title screen; F7 (0, 65) asks for a maze,
      // "SmL2" is typed through the text input with and without Shift, Enter loads it.
      {{{XK_e}, {XK_space}, {XK_F7}, {XK_Shift_L, XK_s}, {XK_m}, {XK_Shift_L, XK_l}, {XK_2},
        {XK_Return}},
       "key e\nkey SPACE\nwait 60\nkey F7\nwait 5\nkeys SmL2\nkey ENTER\nwait 60\n",
       125,
       false},
      // F5 (0, 63): two-player mode; its notice shows in the panel.
      {{{XK_F5}}, "key F5\nwait 30\n", 30, false},
      // Ctrl+F (6) makes the animation fast; F2 (0, 60) lets the computer move.
      {{{XK_Control_L, XK_f}, {XK_F2}}, "key CTRL-F\nkey F2\nwait 300\n", 300, false},
      // Alt+X and keypad 5 give nothing (an "x" would be a move): the picture is still the last
      // one half a second later. (A slow machine can only make this check weaker, never fail it.)
      {{{XK_Alt_L, XK_x}, {XK_KP_Begin}}, "", 35, true},
      // F10 (0, 68): the first help page.
      {{{XK_F10}}, "key F10\nwait 60\n", 60, false},
  };
  ScratchFolder refDir;
  std::string script = "mouse 320 175 none\n";
  for (size_t i = 0; i < steps.size(); ++i) {
    script += std::string(steps[i].script) + "shot ref-" + std::to_string(i + 1) + ".png\n";
  }
  refDir.write("script.txt", script);
  Child reference({DODEVOZ_BINARY, "--headless", "--maze-dir", mazes, "--script", "script.txt"},
                  environmentWith({}, {}), refDir);
  ASSERT_EQ(reference.wait(60s), 0) << reference.err();
  std::vector<hosttest::Picture> refs(steps.size());
  for (size_t i = 0; i < steps.size(); ++i) {
    ASSERT_TRUE(hosttest::readPng(refDir.path("ref-" + std::to_string(i + 1) + ".png"), refs[i]));
    ASSERT_EQ(refs[i].width, 640);
    ASSERT_EQ(refs[i].height, 350);
  }

  WindowRun run;
  std::vector<std::string> args{"--mute", "--scale", "1", "--maze-dir", mazes};
  args.insert(args.end(), c.args.begin(), c.args.end());
  run.start(args, c.env);
  if (HasFatalFailure()) return;
  ASSERT_EQ(run.window.width, 640);
  ASSERT_EQ(run.window.height, 480);
  // Window row 240 is emulated row 175 of 350: the same place as the headless pointer.
  run.desktop->pointerTo(run.window.x + 320, run.window.y + 240);

  for (size_t i = 0; i < steps.size(); ++i) {
    for (const auto& chord : steps[i].keys) run.desktop->press(chord);
    if (steps[i].changesNothing) {
      std::this_thread::sleep_for(std::chrono::milliseconds(steps[i].frames * 1000 / 70));
    } else {
      EXPECT_TRUE(run.shows(refs[i], steps[i].frames, c.tolerance, integerScale))
          << "the window does not show the headless run's picture " << i + 1;
    }
    run.desktop->press({XK_F12});
    const std::string said = "dodevoz: saved a screenshot to " + shotName(i + 1) + "\n";
    EXPECT_NE(run.outputLines(i + 1).find(said), std::string::npos) << run.game->out();
  }
  hosttest::Picture onScreen;
  const unsigned long firstWindow = run.window.id;
  run.window = run.desktop->findWindow("DODEVOZ", 5s);
  EXPECT_EQ(run.window.id, firstWindow) << "the window was made again";
  ASSERT_TRUE(run.desktop->capture(run.window.id, onScreen))
      << "status " << run.game->wait(0ms) << ": " << run.game->err();
  run.desktop->closeWindow(run.window.id);
  EXPECT_EQ(run.game->wait(run.patience.forFrames()), 0) << run.game->err();

  for (size_t i = 1; i <= steps.size(); ++i) {
    hosttest::Picture shot;
    const std::string name = shotName(i);
    const hosttest::Picture& ref = refs[i - 1];
    ASSERT_TRUE(hosttest::readPng(run.runDir.path(name), shot));
    EXPECT_EQ(shot.width * 3, shot.height * 4) << name << " is not 4:3";
    std::vector<uint32_t> scaled(shot.rgb.size());
    host::sdl::scaleFrame(ref.rgb.data(), ref.width, ref.height, scaled.data(), shot.width,
                          shot.height);
    size_t differing = 0;
    for (size_t p = 0; p < scaled.size(); ++p) differing += scaled[p] != shot.rgb[p];
    EXPECT_EQ(differing, 0u) << name << " differs from the headless run's picture";
  }
  // The last picture as the window shows it: the 4:3 picture in its place, black around it.
  EXPECT_EQ(windowtest::pixelsBeyond(
                onScreen,
                windowtest::shownPicture(refs.back(), onScreen.width, onScreen.height, integerScale),
                c.tolerance),
            0u)
      << "the window does not show the picture";
}

// The OpenGL drawing without the leak check at exit, in a sanitizer build. On a Debian 12 machine
// with Mesa's software OpenGL (llvmpipe, as under Xvfb) and only the packages scripts/setup.sh
// installs, LeakSanitizer's own check crashes in that run: its tracer takes a SIGSEGV ("Tracer caught signal 11") after the program drew with OpenGL, and
// the run ends with status 134 though nothing leaked. Every other window run keeps the check, so
// the window host's own code is still checked for leaks; only the OpenGL presenter is not.
std::vector<std::string> withoutLeakCheck(std::vector<std::string> env) {
  const char* asan = std::getenv("ASAN_OPTIONS");
  env.push_back(std::string("ASAN_OPTIONS=") + (asan != nullptr ? std::string(asan) + ":" : "") +
                "detect_leaks=0");
  return env;
}

INSTANTIATE_TEST_SUITE_P(
    Ways, WindowDrawing,
    ::testing::Values(DrawingCase{"cpu", {}, {}, 0},
                      DrawingCase{"opengl", {}, withoutLeakCheck({"SDL_RENDER_DRIVER=opengl"}), 8},
                      DrawingCase{"integer", {"--integer-scale"}, {}, 0}),
    [](const ::testing::TestParamInfo<DrawingCase>& info) { return std::string(info.param.name); });

// The mouse through the window: a left click on a letter plays it, and holding the right button
// shows the pop-up menu, as the same mouse steps do on the headless host. The pointer is put on
// an emulated pixel through the window's letterbox (here 640 x 480 showing 640 x 350). Each
// button is held until the window shows that the game has seen it.
TEST(WindowRun, TheMouseClicksAndOpensTheMenu) {
  REQUIRE_VIRTUAL_DISPLAY();
  const std::string mazes = std::string(DODEVOZ_SOURCE_DIR) + "/mazes";
  ScratchFolder refDir;
  refDir.write("script.txt",
               "mouse 320 175 none\n"
               "key e\nkey SPACE\nwait 60\nkey F7\nwait 5\nkeys sml2\nkey ENTER\nwait 60\n"
               "shot ref-0.png\n"
               "mouse 200 100 left\nwait 6\nmouse 200 100 none\nwait 300\nshot ref-1.png\n"
               "mouse 400 200 right\nwait 30\nshot ref-2.png\nmouse 400 200 none\nwait 10\n");
  Child reference({DODEVOZ_BINARY, "--headless", "--maze-dir", mazes, "--script", "script.txt"},
                  environmentWith({}, {}), refDir);
  ASSERT_EQ(reference.wait(60s), 0) << reference.err();
  hosttest::Picture refs[3];
  for (int i = 0; i < 3; ++i) {
    ASSERT_TRUE(hosttest::readPng(refDir.path("ref-" + std::to_string(i) + ".png"), refs[i]));
  }

  WindowRun run;
  run.start({"--mute", "--scale", "1", "--maze-dir", mazes});
  if (HasFatalFailure()) return;
  ASSERT_EQ(run.window.width, 640);
  ASSERT_EQ(run.window.height, 480);
  // Emulated pixel (x, y) of 350 rows is under window row y * 480 / 350, rounded up.
  auto pointAt = [&](int x, int y) {
    run.desktop->pointerTo(run.window.x + x, run.window.y + (y * 480 + 349) / 350);
  };
  pointAt(320, 175);
  for (unsigned long key : {XK_e, XK_space, XK_F7, XK_s, XK_m, XK_l, XK_2, XK_Return}) {
    run.desktop->press({key});
  }
  ASSERT_TRUE(run.shows(refs[0], 125)) << "the maze was not loaded";
  // The game's pointer moves with the desktop's; then the left button goes down on the letter
  // under it and stays down until the move begins.
  hosttest::Picture pointed;
  hosttest::Picture board;
  run.desktop->capture(run.window.id, board);
  pointAt(200, 100);
  EXPECT_TRUE(run.changesFrom(board, 1, &pointed)) << "the pointer did not move";
  run.desktop->button(1, true);
  EXPECT_TRUE(run.changesFrom(pointed, 6)) << "the click was not taken";
  run.desktop->button(1, false);
  EXPECT_TRUE(run.shows(refs[1], 300)) << "the move is not the headless run's";
  run.desktop->press({XK_F12});
  // Right, held: the menu.
  hosttest::Picture moved;
  run.desktop->capture(run.window.id, moved);
  pointAt(400, 200);
  EXPECT_TRUE(run.changesFrom(moved, 1)) << "the pointer did not move";
  run.desktop->button(3, true);
  EXPECT_TRUE(run.shows(refs[2], 30)) << "the menu is not the headless run's";
  run.desktop->press({XK_F12});
  EXPECT_NE(run.outputLines(2).find("dodevoz-002.png"), std::string::npos) << run.game->out();
  run.desktop->button(3, false);
  run.desktop->closeWindow(run.window.id);
  EXPECT_EQ(run.game->wait(run.patience.forFrames()), 0) << run.game->err();

  for (int i = 1; i <= 2; ++i) {
    hosttest::Picture shot;
    const hosttest::Picture& ref = refs[i];
    ASSERT_TRUE(hosttest::readPng(run.runDir.path(shotName(static_cast<size_t>(i))), shot));
    std::vector<uint32_t> scaled(shot.rgb.size());
    host::sdl::scaleFrame(ref.rgb.data(), ref.width, ref.height, scaled.data(), shot.width,
                          shot.height);
    size_t differing = 0;
    for (size_t p = 0; p < scaled.size(); ++p) differing += scaled[p] != shot.rgb[p];
    EXPECT_EQ(differing, 0u) << "screenshot " << i << " differs from the headless run's picture";
  }
}

// The speaker through a real sound device: SDL's disk-writing device, which takes the samples in
// real time as a sound card would. The first help page greets the player with a blip, one frame
// of the pitch 200 and one of 1000, which the timer makes 179 Hz and 896 Hz. It is asked for once
// the device is running: a device that starts late (a busy machine) plays what came before its
// start all at once, as a click.
TEST(WindowRun, TheSpeakerSoundsOnTheSoundDevice) {
  REQUIRE_VIRTUAL_DISPLAY();
  ScratchFolder refDir;
  refDir.write("script.txt",
               "key e\nwait 70\nshot title.png\nkey F10\nwait 70\nshot help.png\n");
  Child reference({DODEVOZ_BINARY, "--headless", "--script", "script.txt"}, environmentWith({}, {}),
                  refDir);
  ASSERT_EQ(reference.wait(60s), 0) << reference.err();
  hosttest::Picture title, help;
  ASSERT_TRUE(hosttest::readPng(refDir.path("title.png"), title));
  ASSERT_TRUE(hosttest::readPng(refDir.path("help.png"), help));

  WindowRun run;
  const std::string raw = run.runDir.path("speaker.raw");
  run.start({}, {"SDL_AUDIODRIVER=disk", "SDL_DISKAUDIOFILE=" + raw});
  if (HasFatalFailure()) return;
  // Waits until the device has taken `seconds` more of sound (16-bit samples at 48 kHz).
  auto soundFor = [&](double seconds) {
    std::error_code ec;
    const uintmax_t until =
        std::filesystem::file_size(raw, ec) + static_cast<uintmax_t>(seconds * 96000);
    const auto end = std::chrono::steady_clock::now() +
                     run.patience.forFrames(static_cast<int>(seconds * 70));
    while (std::filesystem::file_size(raw, ec) < until && std::chrono::steady_clock::now() < end)
      std::this_thread::sleep_for(20ms);
  };
  // EGA; the title screen comes with a sound of its own, and once that is over and the device
  // has run for a while, F10 there.
  run.desktop->press({XK_e});
  ASSERT_TRUE(run.shows(title, 70, 0, false, /*middleOnly=*/true)) << "no title screen";
  soundFor(0.5);
  run.desktop->press({XK_F10});
  ASSERT_TRUE(run.shows(help, 70, 0, false, /*middleOnly=*/true)) << "no help page";
  soundFor(0.5);  // the blip came before the page's last line
  run.desktop->closeWindow(run.window.id);
  ASSERT_EQ(run.game->wait(run.patience.forFrames()), 0) << run.game->err();

  // 16-bit mono samples at 48 kHz, as the host asks the device for.
  const std::string bytes = hosttest::readFile(raw);
  std::vector<int> samples(bytes.size() / 2);
  for (size_t i = 0; i < samples.size(); ++i) {
    samples[i] = static_cast<int16_t>(static_cast<uint8_t>(bytes[2 * i]) |
                                      static_cast<uint8_t>(bytes[2 * i + 1]) << 8);
  }
  ASSERT_GT(samples.size(), 48000u) << "the device took less than a second of sound";
  // The blip is the last sound: the first that sounds after a tenth of a second of quiet, and
  // what follows it.
  size_t from = 0;
  for (size_t i = 0, quiet = 0; i < samples.size(); ++i) {
    if (std::abs(samples[i]) <= 1000) {
      ++quiet;
      continue;
    }
    if (quiet >= 4800) from = i;
    quiet = 0;
  }
  samples.erase(samples.begin(), samples.begin() + static_cast<std::ptrdiff_t>(from));
  // Rising edges of the square wave (past a threshold, so the ringing of a band-limited edge
  // does not count twice) and the span that sounds.
  std::vector<size_t> rising;
  size_t first = samples.size(), last = 0;
  bool high = false;
  for (size_t i = 0; i < samples.size(); ++i) {
    if (std::abs(samples[i]) > 1000) {
      first = std::min(first, i);
      last = i;
    }
    if (!high && samples[i] > 2000) rising.push_back(i);
    if (samples[i] > 2000) high = true;
    if (samples[i] < -2000) high = false;
  }
  ASSERT_GE(rising.size(), 4u) << "no tone; loudest " << *std::max_element(samples.begin(), samples.end()) << " of " << samples.size() << " " << run.game->err();
  // The blip lasts two retrace waits of the EGA's 60 Hz: from wherever in its frame the first tone
  // begins to the second frame start after it, so 16.7 to 33.3 ms of machine time. A real-time
  // host stretches that by however late the game or the device ran meanwhile, which a loaded
  // machine does not bound; what holds on any machine is that the blip is paced (an unpaced run
  // would make it a click of no length at all) and that it ends: the speaker is switched off, and
  // the device took the rest of the run in quiet.
  const double sounding = static_cast<double>(last - first) / 48.0;
  EXPECT_GE(sounding, 1000.0 / 60 - 3.0);
  EXPECT_GE(samples.size() - last, 12000u) << "the speaker was not switched off";
  // Periods: 179 Hz is 268 samples, 896 Hz is 53.6. The device runs on its own clock, and the
  // host slews the machine's time onto it, so a period at a tone's edge may come out short or a
  // stray edge appear; the middle period of each tone is its pitch.
  std::vector<double> lowPeriods, highPeriods;
  for (size_t k = 1; k < rising.size(); ++k) {
    const double period = static_cast<double>(rising[k] - rising[k - 1]);
    if (period > 150 && period < 400) lowPeriods.push_back(period);
    if (period > 30 && period < 80) highPeriods.push_back(period);
  }
  // The low tone may begin late in its frame and sound for less than a period; the high tone
  // sounds a whole frame.
  ASSERT_FALSE(highPeriods.empty()) << "no period of the high tone";
  auto middle = [](std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
  };
  // The low tone sounds for at most a frame, three of its periods: where one is measured it must
  // be the lower by about the ratio of the two pitches (5); the high tone, with fifteen periods,
  // must have its pitch.
  if (!lowPeriods.empty()) {
    EXPECT_GT(middle(lowPeriods), 3.5 * middle(highPeriods));
  }
  EXPECT_NEAR(middle(highPeriods), 48000.0 / (1193182.0 / 1331), 53.5 * 0.05);
}

TEST(WindowRun, ClosingTheWindowEndsTheProgramAtOnce) {
  REQUIRE_VIRTUAL_DISPLAY();
  WindowRun run;
  run.start({"--mute"});
  if (HasFatalFailure()) return;
  run.desktop->press({XK_space});  // VGA: the title screen starts to slide in
  run.desktop->closeWindow(run.window.id);
  EXPECT_EQ(run.game->wait(run.patience.forFrames()), 0) << run.game->err();
}

}  // namespace

namespace {

using windowtest::Desktop;

// The window's icon is the game's icon, the picture of the desktop's icons.
TEST(WindowRun, ShowsTheGamesIcon) {
  REQUIRE_VIRTUAL_DISPLAY();
  WindowRun run;
  run.start({"--mute"});
  if (HasFatalFailure()) return;
  hosttest::Picture icon;
  ASSERT_TRUE(run.desktop->icon(run.window.id, icon));
  ASSERT_EQ(icon.width, icon::kTableSize);
  ASSERT_EQ(icon.height, icon::kTableSize);
  for (int i = 0; i < icon.width * icon.height; ++i)
    ASSERT_EQ(icon.rgb[static_cast<size_t>(i)], 0xFF000000u | icon::kTablePixels[i]) << i;
  run.desktop->closeWindow(run.window.id);
  EXPECT_EQ(run.game->wait(5s), 0) << run.game->err();
}

// The program's own lines on standard error (a sanitizer build adds its report of suppressions).
std::vector<std::string> programLines(const std::string& err) {
  std::vector<std::string> lines;
  size_t start = 0;
  while (start < err.size()) {
    const size_t end = std::min(err.find('\n', start), err.size());
    if (err.compare(start, 9, "dodevoz: ") == 0) lines.push_back(err.substr(start, end - start));
    start = end + 1;
  }
  return lines;
}

struct SettingsRun {
  std::string settingsText;  // "" for no file
  std::vector<std::string> args;
  int width, height;  // the window as it opens
};

// Settings in a file of the test's own: the window opens at the file's last size unless the
// command line asks for a scale, and at the end the file holds the window's size and full screen
// as it was left, with the file's own choices kept.
TEST(WindowRun, KeepsItsSettingsBetweenRuns) {
  REQUIRE_VIRTUAL_DISPLAY();
  ScratchFolder config;
  const std::string file = config.path("dodevoz/dodevoz.ini");
  const std::string mine =
      "# mine\nwindow-width = 800\nwindow-height = 600\ninteger-scale = true\n";
  const SettingsRun runs[] = {
      {mine, {"--mute"}, 800, 600},                // the file's last size
      {"", {"--mute", "--scale", "1"}, 640, 480},  // the command line's scale over the last size
      {"", {"--mute"}, 640, 480},                  // the last size
  };
  std::filesystem::create_directories(config.path("dodevoz"));
  for (const SettingsRun& r : runs) {
    SCOPED_TRACE(r.width);
    if (!r.settingsText.empty()) std::ofstream(file) << r.settingsText;
    WindowRun run;
    run.start(r.args, {"XDG_CONFIG_HOME=" + config.folder().string()});
    if (HasFatalFailure()) return;
    EXPECT_EQ(run.window.width, r.width);
    EXPECT_EQ(run.window.height, r.height);
    run.desktop->closeWindow(run.window.id);
    EXPECT_EQ(run.game->wait(5s), 0) << run.game->err();
    EXPECT_EQ(programLines(run.game->err()), std::vector<std::string>{}) << run.game->err();
    host::WindowSettings saved;
    std::string error;
    ASSERT_TRUE(host::parseSettings(hosttest::readFile(file), saved, error)) << error;
    EXPECT_EQ(saved.windowWidth, r.width);
    EXPECT_EQ(saved.windowHeight, r.height);
    EXPECT_TRUE(saved.integerScale) << "the file's choice is kept";
    EXPECT_FALSE(saved.mute) << "--mute is for the run only";
    EXPECT_EQ(hosttest::readFile(file).rfind("# mine\n", 0), 0u) << "the player's comment stays";
  }
}

// A damaged settings file: one line, the window opens as usual, and at the end the damaged file
// is kept as dodevoz.ini.bak beside the new one.
TEST(WindowRun, DamagedSettingsAreReportedAndKept) {
  REQUIRE_VIRTUAL_DISPLAY();
  ScratchFolder config;
  std::filesystem::create_directories(config.path("dodevoz"));
  const std::string file = config.path("dodevoz/dodevoz.ini");
  const std::string damaged = "scale = 2\n\x01\x02\x03 not settings\n";
  std::ofstream(file) << damaged;
  WindowRun run;
  run.start({"--mute"}, {"XDG_CONFIG_HOME=" + config.folder().string()});
  if (HasFatalFailure()) return;
  EXPECT_EQ(run.window.width, 1280) << "the default size: the whole file is ignored";
  run.desktop->closeWindow(run.window.id);
  EXPECT_EQ(run.game->wait(5s), 0) << run.game->err();
  const std::vector<std::string> said = programLines(run.game->err());
  ASSERT_EQ(said.size(), 1u) << run.game->err();
  EXPECT_NE(said[0].find("line 2: not \"key = value\""), std::string::npos) << said[0];
  EXPECT_EQ(hosttest::readFile(file + ".bak"), damaged);
  host::WindowSettings saved;
  std::string error;
  EXPECT_TRUE(host::parseSettings(hosttest::readFile(file), saved, error)) << error;
}

}  // namespace

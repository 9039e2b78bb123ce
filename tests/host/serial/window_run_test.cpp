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
#include <functional>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "host/host_test_support.h"
#include "host/sdl/picture_layout.h"
#include "host/sdl/sharp_scaler.h"
#include "host/sdl/window_settings.h"
#include "host/support/frame_scaling.h"
#include "host/window_test_support.h"
#include "icon_table.h"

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

TEST(WindowRun, NoDisplayIsOneLineNamingHeadless) {
  ScratchFolder dir;
  Child run({DODEVOZ_BINARY}, environmentWith({"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"}, {}),
            dir);
  EXPECT_EQ(run.waitForEnd(), 1);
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
  const std::string mazes = support::sourceMazes();

  struct Step {
    std::vector<std::vector<unsigned long>> keys;  // each a chord, pressed in turn
    const char* script;  // the same keys for the headless host, with its waits
    int frames;          // the frames the headless run waits
  };
  const std::vector<Step> steps = {
      // EGA at the adapter question, SPACE on the title screen; F7 (0, 65) asks for a maze,
      // "SmL2" is typed through the text input with and without Shift, Enter loads it.
      {{{XK_e},
        {XK_space},
        {XK_F7},
        {XK_Shift_L, XK_s},
        {XK_m},
        {XK_Shift_L, XK_l},
        {XK_2},
        {XK_Return}},
       "key e\nkey SPACE\nwait 60\nkey F7\nwait 5\nkeys SmL2\nkey ENTER\nwait 60\n",
       125},
      // F5 (0, 63): two-player mode; its notice shows in the panel.
      {{{XK_F5}}, "key F5\nwait 30\n", 30},
      // Ctrl+F (6) makes the animation fast; F2 (0, 60) lets the computer move.
      {{{XK_Control_L, XK_f}, {XK_F2}}, "key CTRL-F\nkey F2\nwait 300\n", 300},
      // Alt+X and keypad 5 give nothing (an "x" would be a move, taken before the F10 behind
      // it); F10 (0, 68): the first help page.
      {{{XK_Alt_L, XK_x}, {XK_KP_Begin}, {XK_F10}}, "key F10\nwait 60\n", 60},
      // SPACE leaves each of the three help pages: the board again, as it was before Alt+X.
      {{{XK_space}, {XK_space}, {XK_space}}, "key SPACE\nkey SPACE\nkey SPACE\nwait 60\n", 60},
  };
  ScratchFolder refDir;
  std::string script = "mouse 320 175 none\n";
  for (size_t i = 0; i < steps.size(); ++i) {
    script += std::string(steps[i].script) + "shot ref-" + std::to_string(i + 1) + ".png\n";
  }
  refDir.write("script.txt", script);
  Child reference({DODEVOZ_BINARY, "--headless", "--maze-dir", mazes, "--script", "script.txt"},
                  environmentWith({}, {}), refDir);
  ASSERT_EQ(reference.waitForEnd(), 0) << reference.err();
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
    EXPECT_TRUE(run.shows(refs[i], steps[i].frames, c.tolerance, integerScale))
        << "the window does not show the headless run's picture " << i + 1;
    run.desktop->press({XK_F12});
    const std::string said = "dodevoz: saved a screenshot to " + shotName(i + 1) + "\n";
    EXPECT_NE(run.outputLines(i + 1).find(said), std::string::npos) << run.game->out();
  }
  hosttest::Picture onScreen;
  const unsigned long firstWindow = run.window.id;
  run.window = run.desktop->findWindow("DODEVOZ", run.patience.forFrames());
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
    host::scaleFrame(ref.rgb.data(), ref.width, ref.height, scaled.data(), shot.width, shot.height);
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
  const std::string mazes = support::sourceMazes();
  ScratchFolder refDir;
  refDir.write("script.txt",
               "mouse 320 175 none\n"
               "key e\nkey SPACE\nwait 60\nkey F7\nwait 5\nkeys sml2\nkey ENTER\nwait 60\n"
               "shot ref-0.png\n"
               "mouse 200 100 left\nwait 6\nmouse 200 100 none\nwait 300\nshot ref-1.png\n"
               "mouse 400 200 right\nwait 30\nshot ref-2.png\nmouse 400 200 none\nwait 10\n");
  Child reference({DODEVOZ_BINARY, "--headless", "--maze-dir", mazes, "--script", "script.txt"},
                  environmentWith({}, {}), refDir);
  ASSERT_EQ(reference.waitForEnd(), 0) << reference.err();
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
    host::scaleFrame(ref.rgb.data(), ref.width, ref.height, scaled.data(), shot.width, shot.height);
    size_t differing = 0;
    for (size_t p = 0; p < scaled.size(); ++p) differing += scaled[p] != shot.rgb[p];
    EXPECT_EQ(differing, 0u) << "screenshot " << i << " differs from the headless run's picture";
  }
}

// A stretch of sound, cut into the square wave's half periods: the samples between two of its
// sign changes (past a threshold, so the ringing of a band-limited edge does not count twice).
struct Tone {
  size_t first = 0, last = 0;  // the first and last sample that sound
  std::vector<size_t> signChanges;
  std::vector<double> halfPeriods;
  bool sounds() const { return !signChanges.empty() || last > first; }
};

// The sound of samples[from, to): where it sounds, and its half periods.
Tone toneIn(const std::vector<int16_t>& samples, size_t from, size_t to) {
  Tone tone;
  tone.first = to;
  int sign = 0;
  for (size_t i = from; i < to; ++i) {
    if (std::abs(samples[i]) > 1000) {
      tone.first = std::min(tone.first, i);
      tone.last = i;
    }
    const int now = samples[i] > 2000 ? 1 : samples[i] < -2000 ? -1 : 0;
    if (now != 0 && sign != 0 && now != sign) tone.signChanges.push_back(i);
    if (now != 0) sign = now;
  }
  if (tone.first == to) tone.first = tone.last = 0;
  for (size_t k = 1; k < tone.signChanges.size(); ++k)
    tone.halfPeriods.push_back(static_cast<double>(tone.signChanges[k] - tone.signChanges[k - 1]));
  return tone;
}

// The blip's two pitches, 200 and 1000 as the game asks for them: the timer makes 1193182 / 6655
// and 1193182 / 1331 Hz of them, a half period of 133.9 and 26.8 samples at 48 kHz.
constexpr double kLowHalf = 48000.0 * 6655 / 1193182 / 2;
constexpr double kHighHalf = 48000.0 * 1331 / 1193182 / 2;
bool isLow(double half) { return std::abs(half - kLowHalf) <= 3; }
bool isHigh(double half) { return std::abs(half - kHighHalf) <= 1.5; }

// What a blip's half periods say: how many are of each pitch, how many of neither, and whether a
// low one comes after a high one (the blip rises, never falls).
struct Pitches {
  int low = 0, high = 0, other = 0;
  bool falls = false;
};
Pitches pitchesOf(const Tone& tone) {
  Pitches p;
  for (double half : tone.halfPeriods) {
    if (isLow(half)) {
      ++p.low;
      p.falls = p.falls || p.high > 0;
    } else if (isHigh(half)) {
      ++p.high;
    } else {
      ++p.other;
    }
  }
  return p;
}

// The last sound of the samples: the first that sounds after a tenth of a second of quiet, and
// what follows it.
Tone lastSound(const std::vector<int16_t>& samples) {
  size_t from = 0;
  for (size_t i = 0, quiet = 0; i < samples.size(); ++i) {
    if (std::abs(samples[i]) <= 1000) {
      ++quiet;
      continue;
    }
    if (quiet >= 4800) from = i;
    quiet = 0;
  }
  return toneIn(samples, from, samples.size());
}

// The 16-bit mono samples a sound device wrote, from byte `from` on.
std::vector<int16_t> deviceSamples(const std::string& path, size_t from = 0) {
  const std::string bytes = hosttest::readFile(path);
  std::vector<int16_t> samples;
  for (size_t i = from & ~size_t{1}; i + 1 < bytes.size(); i += 2) {
    samples.push_back(static_cast<int16_t>(static_cast<uint8_t>(bytes[i]) |
                                           static_cast<uint8_t>(bytes[i + 1]) << 8));
  }
  return samples;
}

// The speaker in a window: what the game played, and what reached the sound device. The first
// help page greets the player with a blip, one frame of the pitch 200 and one of 1000. The
// window host's --audio record has it as the game played it, in machine time, which the game's
// own pacing bounds on any machine; the device (SDL's disk-writing one, which takes the samples
// in real time as a sound card would) is fed on its own clock, which a busy machine can make late
// or uneven, so of it the test asks only that the blip reached it, both pitches, and ended.
TEST(WindowRun, TheSpeakerSoundsOnTheSoundDevice) {
  REQUIRE_VIRTUAL_DISPLAY();
  ScratchFolder refDir;
  refDir.write("script.txt",
               "key e\nwait 70\nshot title.png\nkey F10\nwait 70\nshot help.png\n");
  Child reference({DODEVOZ_BINARY, "--headless", "--script", "script.txt"}, environmentWith({}, {}),
                  refDir);
  ASSERT_EQ(reference.waitForEnd(), 0) << reference.err();
  hosttest::Picture title, help;
  ASSERT_TRUE(hosttest::readPng(refDir.path("title.png"), title));
  ASSERT_TRUE(hosttest::readPng(refDir.path("help.png"), help));

  WindowRun run;
  const std::string raw = run.runDir.path("speaker.raw");
  const std::string record = run.runDir.path("speaker.wav");
  run.start({"--audio", record}, {"SDL_AUDIODRIVER=disk", "SDL_DISKAUDIOFILE=" + raw});
  if (HasFatalFailure()) return;
  // Waits until what the device has taken from byte `from` on passes `done`, for at most what
  // comes `frames` display frames from now.
  auto deviceTook = [&](size_t from, int frames,
                        const std::function<bool(const std::vector<int16_t>&)>& done) {
    const auto end = std::chrono::steady_clock::now() + run.patience.forFrames(frames);
    do {
      if (done(deviceSamples(raw, from))) return true;
      std::this_thread::sleep_for(20ms);
    } while (std::chrono::steady_clock::now() < end);
    return false;
  };
  // EGA; the title screen comes with a sound of its own. F10 is pressed once the device has
  // played that and a fifth of a second of quiet after it, so that the blip comes alone.
  run.desktop->press({XK_e});
  ASSERT_TRUE(run.shows(title, 70, 0, false, /*middleOnly=*/true)) << "no title screen";
  deviceTook(0, 70, [](const std::vector<int16_t>& s) {
    return s.size() > 9600 &&
           std::all_of(s.end() - 9600, s.end(), [](int16_t v) { return std::abs(v) <= 1000; });
  });
  std::error_code ec;
  const size_t mark = static_cast<size_t>(std::filesystem::file_size(raw, ec));
  run.desktop->press({XK_F10});
  ASSERT_TRUE(run.shows(help, 70, 0, false, /*middleOnly=*/true)) << "no help page";
  // The blip on the device: a tone, then a quarter of a second of quiet.
  EXPECT_TRUE(deviceTook(mark, 70, [](const std::vector<int16_t>& s) {
    const Tone t = toneIn(s, 0, s.size());
    return t.sounds() && s.size() - t.last >= 12000;
  })) << "the blip did not reach the device, or did not end there";
  run.desktop->closeWindow(run.window.id);
  ASSERT_EQ(run.game->wait(run.patience.forFrames()), 0) << run.game->err();

  // As the game played it.
  hosttest::Sound recorded;
  ASSERT_TRUE(hosttest::readWav(record, recorded));
  ASSERT_EQ(recorded.sampleRate, 48000);
  const Tone blip = lastSound(recorded.samples);
  ASSERT_TRUE(blip.sounds()) << "no blip in the record";
  // Two retrace waits of the EGA's 60 Hz: from wherever in its frame the low tone begins to the
  // second frame start after it, so at least one frame. (A game that the machine lets run late
  // waits longer; never shorter.)
  EXPECT_GE(static_cast<double>(blip.last - blip.first) / 48.0, 1000.0 / 60 - 0.5)
      << "the blip is shorter than a frame";
  // The low pitch, then the high one, each half period at its pitch but the one where the
  // pitch changes. The high tone sounds up to its frame's end; the low tone, begun anywhere in
  // its frame, may be too short for a whole half period: where it is long enough for one, there
  // is one.
  const Pitches played = pitchesOf(blip);
  EXPECT_FALSE(played.falls);
  EXPECT_LE(played.other, 1);
  EXPECT_GE(played.high, 2);
  const size_t firstHigh = blip.signChanges.empty() ? blip.last : [&] {
    for (size_t k = 0; k < blip.halfPeriods.size(); ++k)
      if (isHigh(blip.halfPeriods[k])) return blip.signChanges[k];
    return blip.last;
  }();
  if (static_cast<double>(firstHigh - blip.first) > 2 * kLowHalf + 3 * kHighHalf) {
    EXPECT_GE(played.low, 1) << "no half period of the low pitch";
  }
  EXPECT_GE(recorded.samples.size() - blip.last, 4800u)
      << "the record does not go quiet after the blip: the speaker was not switched off";

  // As the device took it: the same pitches, the low one wherever the record has it at length,
  // and then quiet.
  const std::vector<int16_t> device = deviceSamples(raw, mark);
  const Tone heard = toneIn(device, 0, device.size());
  const Pitches took = pitchesOf(heard);
  EXPECT_GE(took.high, 2) << "the high pitch did not reach the device";
  // (Three half periods of it last longer than the device's blocks, so it cannot fall wholly
  // between two of the device's requests.)
  if (played.low >= 3) {
    EXPECT_GE(took.low, 1) << "the low pitch did not reach the device";
  }
  EXPECT_FALSE(took.falls);
  EXPECT_GE(device.size() - heard.last, 12000u) << "the tone did not end on the device";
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
  EXPECT_EQ(run.game->wait(run.patience.forFrames()), 0) << run.game->err();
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
    EXPECT_EQ(run.game->wait(run.patience.forFrames()), 0) << run.game->err();
    EXPECT_EQ(windowtest::programLines(run.game->err()), std::vector<std::string>{}) << run.game->err();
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
  EXPECT_EQ(run.game->wait(run.patience.forFrames()), 0) << run.game->err();
  const std::vector<std::string> said = windowtest::programLines(run.game->err());
  ASSERT_EQ(said.size(), 1u) << run.game->err();
  EXPECT_NE(said[0].find("line 2: not \"key = value\""), std::string::npos) << said[0];
  EXPECT_EQ(hosttest::readFile(file + ".bak"), damaged);
  host::WindowSettings saved;
  std::string error;
  EXPECT_TRUE(host::parseSettings(hosttest::readFile(file), saved, error)) << error;
}

}  // namespace

// The headless host run in this process on small programs of the test's own: virtual time, the
// script steps, how a run ends and with which status, and the files it writes.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "devices/retrace.h"
#include "devices/sound.h"
#include "display/video_modes.h"
#include "host_test_support.h"
#include "pc/bios_clock.h"
#include "pc/bios_video.h"
#include "pc/frame_clock.h"
#include "pc/keyboard.h"
#include "pc/machine.h"
#include "pc/mouse_driver.h"
#include "pc/ports.h"
#include "pc/render.h"
#include "pc/video_memory.h"
#include "shell/game_records.h"

namespace {

using hosttest::ScratchFolder;

constexpr pc::Nanos kMs = 1'000'000;
constexpr pc::Nanos kVgaFrame = 1'000'000'000 / 70;

// What the programs below saw, reset by each test.
struct Seen {
  struct Key {
    uint8_t code;
    pc::Nanos at;
  };
  std::vector<Key> keys;
  std::vector<pc::Nanos> emptyPolls;
  struct Mouse {
    int16_t buttons, x, y;
  };
  std::vector<Mouse> mouse;
  bool started = false;
  uint8_t mode = 0x03;
  pc::Nanos toneFrom = 0, toneTo = 0;
};
Seen seen;

void setUpSeen(uint8_t mode = 0x03) {
  seen = Seen{};
  seen.mode = mode;
}

// Polls the keyboard for ever, noting every key and every empty poll; only the host ends it.
void pollForever() {
  seen.started = true;
  for (;;) {
    bool waiting = !pc::keyboardBufferEmpty();
    pc::Nanos at = pc::host().now();
    if (!waiting) seen.emptyPolls.push_back(at);  // before the poll: the host may end the run in it
    uint8_t code = pc::dosDirectConsoleInput();
    if (waiting) seen.keys.push_back({code, at});
  }
}

// Waits for the vertical retrace for ever, as the game's animation loops do; never polls keys.
void waitRetraceForever() {
  seen.started = true;
  for (;;) {
    while (pc::inPortByte(0x3DA) & 8) {
    }
    while (!(pc::inPortByte(0x3DA) & 8)) {
    }
  }
}

// Sets the mode, marks the screen so the picture can be checked, then polls.
void drawThenPoll() {
  seen.started = true;
  pc::biosSetVideoMode(seen.mode);
  if (seen.mode == 0x10) {
    pc::outPortByte(0x3C4, 2);
    pc::outPortByte(0x3C5, 0x0F);               // all four planes: colour 15
    pc::storeVideoByte(0xA000, 0, 0xFF);        // pixels 0..7 of row 0
    pc::storeVideoByte(0xA000, 349 * 80, 0x80);  // pixel 0 of the last row
  } else if (seen.mode == 0x06) {
    pc::storeVideoByte(0xB800, 0, 0xFF);           // pixels 0..7 of row 0 (bank 0)
    pc::storeVideoByte(0xB800, 0x2000 + 99 * 80, 0x80);  // pixel 0 of row 199 (bank 1)
  } else {
    for (char c : std::string("PRINT ME")) pc::biosTeletype(static_cast<uint8_t>(c), 7);
  }
  pollForever();
}

// Polls the keyboard and reads the tick count for ever, as the game's screens wait for a key.
void pollAndReadTicksForever() {
  seen.started = true;
  for (;;) {
    bool waiting = !pc::keyboardBufferEmpty();
    pc::Nanos at = pc::host().now();
    if (!waiting) seen.emptyPolls.push_back(at);
    uint8_t code = pc::dosDirectConsoleInput();
    if (waiting) seen.keys.push_back({code, at});
    pc::biosReadTickCount();
  }
}

void returnAtOnce() { seen.started = true; }

void pollAndReadMouse() {
  seen.started = true;
  pc::biosSetVideoMode(0x10);
  pc::mouseReset();
  for (;;) {
    pc::dosDirectConsoleInput();
    Seen::Mouse m{};
    pc::mouseRead(m.buttons, m.x, m.y);
    if (seen.mouse.empty() || seen.mouse.back().x != m.x || seen.mouse.back().y != m.y ||
        seen.mouse.back().buttons != m.buttons)
      seen.mouse.push_back(m);
  }
}

// The game's tone of 1000 for 70 frames (one second at 70 Hz), then silence.
void soundOneTone() {
  seen.started = true;
  resetGameRecords();
  probeRetrace();
  seen.toneFrom = pc::host().now();
  playTone(1000, 70);
  seen.toneTo = pc::host().now();
  pollForever();
}

host::Options withScript(const ScratchFolder& dir, const std::string& script) {
  host::Options o;
  o.script = dir.write("script.txt", script);
  return o;
}

TEST(HeadlessRun, EmptyPollsAdvanceOneMillisecondAndWaitsCountFrames) {
  ScratchFolder dir;
  setUpSeen();
  EXPECT_EQ(hosttest::runHeadless(withScript(dir, "wait 10\n"), pollForever), 0);
  ASSERT_GE(seen.emptyPolls.size(), 2u);
  for (size_t i = 1; i < seen.emptyPolls.size(); ++i)
    ASSERT_EQ(seen.emptyPolls[i] - seen.emptyPolls[i - 1], kMs) << "poll " << i;
  // The run ends at the first empty poll once 10 frames have passed: 142.857 ms, so at 143 ms.
  EXPECT_EQ(seen.emptyPolls.back(), 143 * kMs);
  EXPECT_TRUE(seen.keys.empty());
}

TEST(HeadlessRun, KeysArriveInOrderAndAfterTheirWait) {
  ScratchFolder dir;
  setUpSeen();
  EXPECT_EQ(hosttest::runHeadless(withScript(dir,
                                             "keys ab\n"
                                             "key F1\n"
                                             "wait 2\n"
                                             "code 200\n"
                                             "key ESC\n"),
                                  pollForever),
            0);
  std::vector<uint8_t> codes;
  for (const Seen::Key& k : seen.keys) codes.push_back(k.code);
  EXPECT_EQ(codes, (std::vector<uint8_t>{'a', 'b', 0, kF1, 200, 27}));
  ASSERT_EQ(seen.keys.size(), 6u);
  // Steps other than wait take no time: the first keys come at the first wait of the machine.
  EXPECT_EQ(seen.keys[0].at, 1 * kMs);
  // 2 frames are 28.57 ms; the keys after the wait are there for the poll at 29 ms.
  EXPECT_EQ(seen.keys[4].at, 29 * kMs);
  EXPECT_GE(seen.keys[4].at, 2 * kVgaFrame);
}

// A play log's replay lets the machine sleep while the program only waits, as the live run did:
// each such wait runs on to the tick count's next move or to the log's next time, whether an
// input follows that time or not (a bare `at`: the live run's wait ended there for something
// else), and so the keys go in at the very nanosecond the log gives, seconds after the program
// began to wait, with a handful of polls in between rather than one a frame.
TEST(HeadlessRun, AReplayedLogSleepsThroughIdleWaitsToItsOwnTimes) {
  const std::string log =
      "version 0\noptions\nticks 0\n"
      "at 4.000000123\nkey x\n"
      "at 7.5\n"
      "at 9.25\nkey y\n"
      "at 12.125\nend closed\n";
  constexpr pc::Nanos kBareAt = 7'500'000'000;
  const pc::Nanos keyTimes[] = {4'000'000'123, 9'250'000'000};
  constexpr double kTicksPerSecond = 1193182.0 / 65536.0;
  const struct {
    const char* name;
    void (*program)();
    // How long after the sleeping wait's end the program looks at the keyboard: at once when it
    // only polls; else after the tick count read that follows, a tenth of a millisecond (which,
    // after the bare time, sleeps on to the count's next move).
    pc::Nanos lookedAfter;
    size_t mostPolls;  // the waits that end at a time of the log or a move of the tick count
  } cases[] = {
      {"polling alone", pollForever, 0, 20},
      {"polling and reading the tick count", pollAndReadTicksForever, 100'000,
       static_cast<size_t>(12.125 * kTicksPerSecond) * 2 + 20},
  };
  for (const auto& c : cases) {
    ScratchFolder dir;
    setUpSeen();
    EXPECT_EQ(hosttest::runHeadless(withScript(dir, log), c.program), 0) << c.name;
    ASSERT_EQ(seen.keys.size(), 2u) << c.name;
    EXPECT_EQ(seen.keys[0].code, 'x') << c.name;
    EXPECT_EQ(seen.keys[0].at, keyTimes[0] + c.lookedAfter) << c.name;
    EXPECT_EQ(seen.keys[1].code, 'y') << c.name;
    EXPECT_EQ(seen.keys[1].at, keyTimes[1] + c.lookedAfter) << c.name;
    if (c.lookedAfter == 0) {
      EXPECT_NE(std::find(seen.emptyPolls.begin(), seen.emptyPolls.end(), kBareAt),
                seen.emptyPolls.end())
          << c.name << ": no poll right where the log's bare time ended a wait";
    }
    EXPECT_LE(seen.emptyPolls.size(), c.mostPolls) << c.name;
    ASSERT_FALSE(seen.emptyPolls.empty()) << c.name;
    EXPECT_LT(seen.emptyPolls.back(), pc::Nanos{12'125'000'000}) << c.name;
  }
}

TEST(HeadlessRun, WithoutScriptTheFirstEmptyPollEndsTheRun) {
  setUpSeen();
  EXPECT_EQ(hosttest::runHeadless({}, pollForever), 0);
  EXPECT_EQ(seen.emptyPolls, std::vector<pc::Nanos>{0});
}

TEST(HeadlessRun, AProgramThatReturnsEndsTheRunWithItsFiles) {
  ScratchFolder dir;
  setUpSeen();
  host::Options o = withScript(dir, "key a\nwait 100\n");
  o.state = dir.path("end.json");
  EXPECT_EQ(hosttest::runHeadless(o, returnAtOnce), 0);
  EXPECT_TRUE(seen.started);
  EXPECT_TRUE(hosttest::readJsonFile(o.state).has("videoMode"));
}

TEST(HeadlessRun, FrameLimitStopsWithStatus3AndSaysSo) {
  ScratchFolder dir;
  setUpSeen();
  host::Options o;
  o.maxFrames = 5;
  o.state = dir.path("stopped.json");
  std::string errors;
  EXPECT_EQ(hosttest::runHeadless(o, waitRetraceForever, &errors), 3);
  EXPECT_NE(errors.find("stopped after 5 display frames"), std::string::npos) << errors;
  EXPECT_EQ(pc::framesBegun(), 5u);
  // The end-of-run files are still written.
  EXPECT_EQ(hosttest::readJsonFile(o.state)["frames"].asInt(), 5);
}

TEST(HeadlessRun, ZeroFrameLimitMeansNone) {
  ScratchFolder dir;
  setUpSeen();
  host::Options o = withScript(dir, "wait 300\n");
  o.maxFrames = 0;
  EXPECT_EQ(hosttest::runHeadless(o, pollForever), 0);
  EXPECT_GE(pc::framesBegun(), 300u);
}

TEST(HeadlessRun, BadInputStopsWithStatus2BeforeTheGameStarts) {
  struct Case {
    const char* what;
    std::string script;
    std::string screenshot;  // relative to the scratch folder; "" none
    std::string message;
  };
  const std::vector<Case> cases = {
      {"bad script line", "key ENTER\nwait soon\n", "", "script.txt: line 2: the number of frames"},
      {"missing output folder", "", "no/such/folder/end.png", "folder "},
      {"output is a folder", "", ".", "it is a folder"},
      {"output folder is a file", "", "script.txt/end.png", "script.txt is not a folder"},
      {"script shot into a missing folder", "wait 1\nshot nowhere/x.png\n", "",
       "(script line 2): folder"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ScratchFolder dir;
    setUpSeen();
    host::Options o = withScript(dir, c.script);
    if (!c.screenshot.empty()) o.screenshot = dir.path(c.screenshot);
    // Script shots are relative to the current folder: run from the scratch folder.
    std::filesystem::path before = std::filesystem::current_path();
    std::filesystem::current_path(dir.folder());
    std::string errors;
    int status = hosttest::runHeadless(o, pollForever, &errors);
    std::filesystem::current_path(before);
    EXPECT_EQ(status, 2);
    EXPECT_FALSE(seen.started);
    EXPECT_NE(errors.find(c.message), std::string::npos) << errors;
    EXPECT_EQ(errors.rfind("dodevoz: ", 0), 0u) << errors;
    EXPECT_EQ(std::count(errors.begin(), errors.end(), '\n'), 1) << "one line: " << errors;
  }
}

TEST(HeadlessRun, UnwritableOutputFolderIsStatus2) {
  if (::geteuid() == 0) GTEST_SKIP() << "the superuser may write anywhere";
  ScratchFolder dir;
  std::filesystem::create_directory(dir.path("locked"));
  std::filesystem::permissions(dir.path("locked"), std::filesystem::perms::owner_read |
                                                       std::filesystem::perms::owner_exec);
  setUpSeen();
  host::Options o;
  o.audio = dir.path("locked/run.wav");
  std::string errors;
  EXPECT_EQ(hosttest::runHeadless(o, pollForever, &errors), 2);
  EXPECT_FALSE(seen.started);
  EXPECT_NE(errors.find("is not writable"), std::string::npos) << errors;
}

TEST(HeadlessRun, ScreenshotIsOnePixelPerEmulatedPixel) {
  struct Case {
    uint8_t mode;
    int width, height;
  };
  const pc::FrameSize text = [] {
    pc::biosSetVideoMode(0x03);
    return pc::currentFrameSize();
  }();
  const std::vector<Case> cases = {{0x10, 640, 350}, {0x06, 640, 200}, {0x03, text.width, text.height}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    ScratchFolder dir;
    setUpSeen(c.mode);
    host::Options o;
    o.screenshot = dir.path("end.png");
    ASSERT_EQ(hosttest::runHeadless(o, drawThenPoll), 0);
    hosttest::Picture p;
    ASSERT_TRUE(hosttest::readPng(o.screenshot, p));
    EXPECT_EQ(p.width, c.width);
    EXPECT_EQ(p.height, c.height);
    if (c.mode != 0x03) {
      const uint32_t white = pc::paletteRgb(15), black = pc::paletteRgb(0);
      EXPECT_EQ(p.at(0, 0), white);
      EXPECT_EQ(p.at(7, 0), white);
      EXPECT_EQ(p.at(8, 0), black);
      EXPECT_EQ(p.at(0, c.height - 1), white);
      EXPECT_EQ(p.at(1, c.height - 1), black);
    }
  }
}

TEST(HeadlessRun, ShotAndStateStepsSaveTheMomentTheyRun) {
  ScratchFolder dir;
  setUpSeen(0x10);
  std::filesystem::path before = std::filesystem::current_path();
  std::filesystem::current_path(dir.folder());
  int status = hosttest::runHeadless(withScript(dir,
                                                "wait 7\n"
                                                "shot early.png\n"
                                                "state early.json\n"
                                                "wait 7\n"
                                                "state late.json\n"),
                                     drawThenPoll);
  std::filesystem::current_path(before);
  EXPECT_EQ(status, 0);
  hosttest::Picture p;
  ASSERT_TRUE(hosttest::readPng(dir.path("early.png"), p));
  EXPECT_EQ(p.width, 640);
  EXPECT_EQ(p.height, 350);
  EXPECT_EQ(hosttest::readJsonFile(dir.path("early.json"))["frames"].asInt(), 7);
  EXPECT_EQ(hosttest::readJsonFile(dir.path("late.json"))["frames"].asInt(), 14);
}

TEST(HeadlessRun, StateFileHoldsTheMachineFields) {
  ScratchFolder dir;
  setUpSeen(0x03);
  host::Options o = withScript(dir, "wait 70\n");
  o.startTicks = 1000;
  o.state = dir.path("end.json");
  ASSERT_EQ(hosttest::runHeadless(o, drawThenPoll), 0);
  const hosttest::Json json = hosttest::readJsonFile(o.state);
  EXPECT_EQ(json["videoMode"].asInt(), 3);
  // One second of machine time: 70 frames, 18 ticks after the start count.
  EXPECT_EQ(json["frames"].asInt(), 70);
  EXPECT_EQ(json["ticks"].asInt(), 1018);
  ASSERT_EQ(json["cursor"].items.size(), 2u);
  EXPECT_EQ(json["cursor"][0].asInt(), 9);
  EXPECT_EQ(json["cursor"][1].asInt(), 1);
  const hosttest::Json& text = json["text"];
  ASSERT_EQ(text.items.size(), 25u);
  EXPECT_EQ(text[0].asString(), "PRINT ME" + std::string(72, ' '));
  EXPECT_EQ(text[24].asString(), std::string(80, ' '));
}

TEST(HeadlessRun, StartTicksDefaultToMidnight) {
  ScratchFolder dir;
  setUpSeen();
  host::Options o;
  o.state = dir.path("end.json");
  ASSERT_EQ(hosttest::runHeadless(o, pollForever), 0);
  const hosttest::Json json = hosttest::readJsonFile(o.state);
  ASSERT_TRUE(json.has("ticks"));
  EXPECT_EQ(json["ticks"].asInt(), 0);
}

TEST(HeadlessRun, MouseStepsHoldUntilTheNext) {
  ScratchFolder dir;
  setUpSeen();
  EXPECT_EQ(hosttest::runHeadless(withScript(dir,
                                             "mouse 100 50 left\n"
                                             "wait 2\n"
                                             "mouse 639 349 both\n"
                                             "wait 2\n"
                                             "mouse 0 0 none\n"),
                                  pollAndReadMouse),
            0);
  ASSERT_GE(seen.mouse.size(), 3u);
  auto last3 = std::vector<Seen::Mouse>(seen.mouse.end() - 3, seen.mouse.end());
  EXPECT_EQ(last3[0].x, 100);
  EXPECT_EQ(last3[0].y, 50);
  EXPECT_EQ(last3[0].buttons, 1);
  EXPECT_EQ(last3[1].x, 639);
  EXPECT_EQ(last3[1].y, 349);
  EXPECT_EQ(last3[1].buttons, 3);
  EXPECT_EQ(last3[2].x, 0);
  EXPECT_EQ(last3[2].y, 0);
  EXPECT_EQ(last3[2].buttons, 0);
}

TEST(HeadlessRun, PrintScreenWritesNumberedFilesInTheCurrentFolder) {
  ScratchFolder dir;
  std::filesystem::path before = std::filesystem::current_path();
  std::filesystem::current_path(dir.folder());
  setUpSeen(0x03);
  testing::internal::CaptureStdout();
  int textStatus = hosttest::runHeadless(withScript(dir, "wait 1\nkey PRTSC\nkey PRTSC\n"), drawThenPoll);
  setUpSeen(0x10);
  int pictureStatus = hosttest::runHeadless(withScript(dir, "wait 1\nkey PRTSC\n"), drawThenPoll);
  std::string said = testing::internal::GetCapturedStdout();
  std::filesystem::current_path(before);

  EXPECT_EQ(textStatus, 0);
  EXPECT_EQ(pictureStatus, 0);
  // The key is the host's: the game never sees it.
  EXPECT_TRUE(seen.keys.empty());
  EXPECT_NE(said.find("print-001.txt"), std::string::npos) << said;
  EXPECT_NE(said.find("print-002.txt"), std::string::npos) << said;
  EXPECT_NE(said.find("print-003.png"), std::string::npos) << said;
  const std::string printed = hosttest::readFile(dir.path("print-001.txt"));
  EXPECT_EQ(printed, hosttest::readFile(dir.path("print-002.txt")));
  std::string expected = "PRINT ME" + std::string(72, ' ') + "\n";
  for (int row = 1; row < 25; ++row) expected += std::string(80, ' ') + "\n";
  EXPECT_EQ(printed, expected);
  hosttest::Picture p;
  ASSERT_TRUE(hosttest::readPng(dir.path("print-003.png"), p));
  EXPECT_EQ(p.width, 640);
  EXPECT_EQ(p.height, 350);
  EXPECT_EQ(p.at(0, 0), pc::paletteRgb(15));
}

// Counts the rising zero crossings and measures the frequency between the first and the last.
double measuredFrequency(const std::vector<int16_t>& samples, int sampleRate, size_t from, size_t to) {
  double first = -1, last = -1;
  int crossings = 0;
  for (size_t i = from + 1; i < to; ++i) {
    if (samples[i - 1] < 0 && samples[i] >= 0) {
      double at = static_cast<double>(i - 1) +
                  static_cast<double>(-samples[i - 1]) / (samples[i] - samples[i - 1]);
      if (first < 0) first = at;
      last = at;
      ++crossings;
    }
  }
  if (crossings < 2) return 0;
  return (crossings - 1) / ((last - first) / sampleRate);
}

TEST(HeadlessRun, AudioRecordsTheToneAtItsPitch) {
  ScratchFolder dir;
  setUpSeen();
  host::Options o;
  o.audio = dir.path("tone.wav");
  ASSERT_EQ(hosttest::runHeadless(o, soundOneTone), 0);
  hosttest::Sound s;
  ASSERT_TRUE(hosttest::readWav(o.audio, s));
  EXPECT_EQ(s.sampleRate, 48000);
  EXPECT_EQ(s.channels, 1);
  EXPECT_EQ(s.bits, 16);
  // The whole run is recorded: it ends with the poll right after the tone.
  auto sampleAt = [](pc::Nanos t) { return static_cast<size_t>(t * 48000 / 1'000'000'000); };
  EXPECT_EQ(s.samples.size(), sampleAt(seen.toneTo));
  // The probe ends within frame 0; seventy retrace waits from there end as frame 70 begins.
  EXPECT_LT(seen.toneFrom, kVgaFrame);
  EXPECT_EQ(seen.toneTo, pc::Nanos{1'000'000'000});
  // Measure inside the tone, away from its edges.
  const size_t from = sampleAt(seen.toneFrom) + 2400, to = sampleAt(seen.toneTo) - 2400;
  ASSERT_LT(from, to);
  const double expected = 1193182.0 / 1331;
  const double f = measuredFrequency(s.samples, s.sampleRate, from, to);
  EXPECT_NEAR(f, expected, expected * 0.01);
  int peak = 0;
  for (size_t i = from; i < to; ++i) peak = std::max(peak, std::abs(int(s.samples[i])));
  EXPECT_GT(peak, 1000) << "the tone is heard";
  // Before the tone and after it: silence.
  for (size_t i = 0; i < sampleAt(seen.toneFrom); ++i) ASSERT_EQ(s.samples[i], 0) << i;
}

TEST(HeadlessRun, SilentRunRecordsSilence) {
  ScratchFolder dir;
  setUpSeen();
  host::Options o = withScript(dir, "wait 35\n");
  o.audio = dir.path("quiet.wav");
  ASSERT_EQ(hosttest::runHeadless(o, pollForever), 0);
  hosttest::Sound s;
  ASSERT_TRUE(hosttest::readWav(o.audio, s));
  EXPECT_EQ(s.samples.size(), 48000u / 2);  // the run ends at 500 ms
  for (int16_t v : s.samples) ASSERT_EQ(v, 0);
}

}  // namespace

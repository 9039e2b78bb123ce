// The play log of a real window, driven as a player drives it: its headless replay ends in the
// very state file (every field, the frame count included) and the very screenshot the window
// wrote at its end, on each adapter, for a window closed and for one sent SIGTERM in the middle
// of the computer's move; and --resume after a closed window goes on where it was left. Without
// Xvfb or the X libraries the window tests skip.
#include <X11/keysym.h>
#include <signal.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "host/host_test_support.h"
#include "support/json.h"
#include "host/window_test_support.h"

namespace {

using hosttest::ScratchFolder;
using windowtest::Child;
using windowtest::Desktop;
using windowtest::environmentWith;

constexpr auto& mazesFolder = support::sourceMazes;

// The game in a window, played through the X server as a player plays it.
struct Player : windowtest::GameWindow {
  int screenHeight = 350;  // of the emulated screen in the graphics mode of the game

  // Waits until the window's picture differs from what it was before `act`: the game has taken
  // what it was sent and answered.
  void answered(const std::function<void()>& act, int frames = 60) {
    hosttest::Picture before;
    ASSERT_TRUE(desktop->capture(window.id, before));
    act();
    EXPECT_TRUE(desktop->waitForPicture(
        window.id, [&](const hosttest::Picture& p) { return p.rgb != before.rgb; },
        patience.forFrames(frames)))
        << "no answer";
  }
  void key(unsigned long keysym, int frames = 60) {
    answered([&] { desktop->press({keysym}); }, frames);
  }
  // The pointer to pixel (x, y) of the emulated screen (the window is 640 x 480).
  void pointTo(int x, int y) {
    desktop->pointerTo(window.x + x, window.y + (2 * y + 1) * window.height / (2 * screenHeight));
  }
  void click(int x, int y) {
    pointTo(x, y);
    desktop->button(1, true);
    desktop->button(1, false);
  }
};

// The middle of the small layout's cell (col, row): 16 pixels wide, 14 high on EGA and VGA,
// 8 on CGA.
int cellX(int col) { return (col - 1) * 16 + 8; }
int cellY(int row, bool cga) { return cga ? (row - 1) * 8 + 4 : (row - 1) * 14 + 7; }

std::string mouseStep(int x, int y, const char* buttons) {
  return "mouse " + std::to_string(x) + " " + std::to_string(y) + " " + buttons + "\n";
}

// A game against the computer at IQ 2 on the maze sml1, one stage after another: the adapter
// question and F7 loading the maze; a move by mouse click, then one by key (the computer
// answers each); the pop-up menu held open with the right button and let go over no item; edit
// mode with the cursor keys and a negator placed; one more move by key. The headless host's
// pictures of the same stages tell when the window has played each: the game's moves do not
// depend on the clock, and a mouse change is made only once the game is waiting for it.
struct Stage {
  std::function<void(Player&)> act;
  std::string script;  // the same for the headless host, with its waits
  int frames;          // how long the stage may take
};

std::vector<Stage> gameStages(char adapter) {
  const bool cga = adapter == 'c';
  const unsigned long adapterKey = adapter == 'v' ? XK_v : adapter == 'e' ? XK_e : XK_c;
  const int menuTop = cga ? 3 : 5, menuBelow = cga ? 100 : 120;
  auto keys = [](std::vector<unsigned long> keysyms) {
    return [keysyms](Player& p) {
      for (unsigned long k : keysyms) p.desktop->press({k});
    };
  };
  return {
      {keys({adapterKey, XK_space, XK_F7, XK_s, XK_m, XK_l, XK_1, XK_Return}),
       std::string("key ") + adapter + "\nwait 200\nkey SPACE\nwait 60\nkey F7\nwait 5\n"
       "keys sml1\nkey ENTER\nwait 60\n",
       400},
      // The J of sml1.
      {[cga](Player& p) { p.click(cellX(6), cellY(3, cga)); },
       mouseStep(cellX(6), cellY(3, cga), "left") + "wait 1\n" +
           mouseStep(cellX(6), cellY(3, cga), "none") + "wait 900\n",
       900},
      {keys({XK_k}), "key k\nwait 900\n", 900},
      {[=](Player& p) {
         p.pointTo(100, menuTop);
         p.desktop->button(3, true);
         p.pointTo(100, menuBelow);
       },
       mouseStep(100, menuTop, "right") + "wait 2\n" + mouseStep(100, menuBelow, "right") +
           "wait 2\n",
       60},
      {[](Player& p) { p.desktop->button(3, false); },
       mouseStep(100, menuBelow, "none") + "wait 30\n", 60},
      {keys({XK_F6, XK_Left, XK_Left, XK_Up, XK_3, XK_Return}),
       "key F6\nwait 10\nkey LEFT\nkey LEFT\nkey UP\nkey 3\nkey ENTER\nwait 30\n", 120},
      {keys({XK_f}), "key f\nwait 900\n", 900},
  };
}

// The headless host's picture at the end of each stage.
std::vector<hosttest::Picture> stagePictures(const std::vector<Stage>& stages) {
  ScratchFolder dir;
  std::string script;
  for (size_t i = 0; i < stages.size(); ++i)
    script += stages[i].script + "shot stage-" + std::to_string(i) + ".png\n";
  dir.write("script.txt", script);
  Child run({DODEVOZ_BINARY, "--headless", "--maze-dir", mazesFolder(), "--script", "script.txt"},
            environmentWith({}, {}), dir);
  EXPECT_EQ(run.waitForEnd(), 0) << run.err();
  std::vector<hosttest::Picture> pictures(stages.size());
  for (size_t i = 0; i < stages.size(); ++i)
    EXPECT_TRUE(hosttest::readPng(dir.path("stage-" + std::to_string(i) + ".png"), pictures[i]));
  return pictures;
}

bool windowShows(Player& p, const hosttest::Picture& frame, int frames, bool middleOnly = false) {
  const hosttest::Picture expected =
      windowtest::shownPicture(frame, p.window.width, p.window.height, false);
  const int w = p.window.width, h = p.window.height;
  return p.desktop->waitForPicture(
      p.window.id,
      [&](const hosttest::Picture& seen) {
        return middleOnly ? windowtest::pixelsBeyond(seen, expected, 0, w / 8, h / 8, w * 7 / 8,
                                                     h * 7 / 8) == 0
                          : windowtest::pixelsBeyond(seen, expected, 0) == 0;
      },
      p.patience.forFrames(frames));
}

void playAGame(Player& p, char adapter) {
  p.screenHeight = adapter == 'c' ? 200 : 350;
  const std::vector<Stage> stages = gameStages(adapter);
  const std::vector<hosttest::Picture> pictures = stagePictures(stages);
  if (::testing::Test::HasFailure()) return;
  for (size_t i = 0; i < stages.size(); ++i) {
    stages[i].act(p);
    ASSERT_TRUE(windowShows(p, pictures[i], stages[i].frames))
        << "the window does not show the headless picture of stage " << i;
  }
}

// Replays the log headless, with the maze folder the window had, and expects the window's own
// end-of-run files.
void expectReplayGivesTheSameEnd(const ScratchFolder& windowDir) {
  ScratchFolder replay;
  Child run({DODEVOZ_BINARY, "--headless", "--script", windowDir.path("play.log"), "--maze-dir",
             mazesFolder(), "--state", "end.json", "--screenshot", "end.png"},
            environmentWith({}, {}), replay);
  ASSERT_EQ(run.waitForEnd(), 0) << run.err();
  const std::string windowState = hosttest::readFile(windowDir.path("end.json"));
  ASSERT_FALSE(windowState.empty());
  EXPECT_EQ(hosttest::readFile(replay.path("end.json")), windowState);
  hosttest::Picture windowShot, replayShot;
  ASSERT_TRUE(hosttest::readPng(windowDir.path("end.png"), windowShot));
  ASSERT_TRUE(hosttest::readPng(replay.path("end.png"), replayShot));
  EXPECT_EQ(replayShot.width, windowShot.width);
  EXPECT_EQ(replayShot.height, windowShot.height);
  EXPECT_TRUE(replayShot.rgb == windowShot.rgb) << "the screenshots differ";
}

// Replays `log` headless: the exit status, and standard error in `err`.
int replayLog(const std::string& log, std::string& err) {
  ScratchFolder dir;
  dir.write("play.log", log);
  Child run({DODEVOZ_BINARY, "--headless", "--script", "play.log", "--maze-dir", mazesFolder()},
            environmentWith({}, {}), dir);
  const int status = run.waitForEnd();
  err = run.err();
  return status;
}

// A log with one letter changed in the middle stops at the first check after it, with status 4
// and the frame of the last check that matched; a log of a newer version, or one damaged in the
// middle, is refused before the game starts.
void expectChangedLogsRefused(const std::string& log) {
  const size_t move = log.find("\nkey k\n");
  ASSERT_NE(move, std::string::npos);
  std::string changed = log;
  changed[move + 5] = 'l';
  const size_t lastCheck = log.rfind("\ncheck ", move);
  const std::string frame =
      lastCheck == std::string::npos
          ? "0"
          : log.substr(lastCheck + 7, log.find(' ', lastCheck + 7) - (lastCheck + 7));
  std::string err;
  EXPECT_EQ(replayLog(changed, err), 4) << err;
  EXPECT_EQ(err, "dodevoz: the replay differs from the recording from frame " + frame + "\n");

  std::string newer = log;
  newer.replace(0, newer.find('\n'), "version 99.0.0");
  EXPECT_EQ(replayLog(newer, err), 2) << err;
  EXPECT_NE(err.find("written by dodevoz 99.0.0, newer than this one"), std::string::npos) << err;

  std::string damaged = log;
  const size_t check = damaged.find("\ncheck ");
  ASSERT_NE(check, std::string::npos);
  damaged.insert(check + 7, "x");
  const int line = 2 + static_cast<int>(std::count(log.begin(), log.begin() + static_cast<std::ptrdiff_t>(check), '\n'));
  EXPECT_EQ(replayLog(damaged, err), 2) << err;
  EXPECT_NE(err.find("play.log: line " + std::to_string(line) + ": "), std::string::npos) << err;
  EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;

  // Cut short in its last line, as a crash leaves it, it still replays.
  EXPECT_EQ(replayLog(log.substr(0, log.size() - 4), err), 0) << err;
}

struct RecordCase {
  const char* name;
  char adapter;
  bool signal;  // SIGTERM while the computer moves, instead of closing the window
};
void PrintTo(const RecordCase& c, std::ostream* os) { *os << c.name; }

class WindowRecording : public ::testing::TestWithParam<RecordCase> {};

TEST_P(WindowRecording, ReplaysHeadlessToTheSameStateAndScreenshot) {
  REQUIRE_VIRTUAL_DISPLAY();
  const RecordCase& c = GetParam();
  Player p;
  p.start({"--mute", "--scale", "1", "--maze-dir", mazesFolder(), "--record", "play.log",
           "--state", "end.json", "--screenshot", "end.png"});
  if (HasFatalFailure()) return;
  playAGame(p, c.adapter);
  if (HasFatalFailure()) return;
  if (c.signal) {
    // F2: the computer moves; once its move shows, SIGTERM.
    p.key(XK_F2, 600);
    ::kill(p.game->pid(), SIGTERM);
  } else {
    p.desktop->closeWindow(p.window.id);
  }
  ASSERT_EQ(p.game->wait(p.patience.forFrames(60)), 0) << p.game->err();
  const std::string log = hosttest::readFile(p.runDir.path("play.log"));
  EXPECT_EQ(log.rfind("version ", 0), 0u) << log.substr(0, 200);
  EXPECT_NE(log.find(c.signal ? "\nend signal\n" : "\nend closed\n"), std::string::npos);
  EXPECT_NE(log.find("\nload sml1 found "), std::string::npos);
  EXPECT_NE(log.find("\ncheck "), std::string::npos);
  expectReplayGivesTheSameEnd(p.runDir);
  if (c.adapter == 'v') expectChangedLogsRefused(log);
}

INSTANTIATE_TEST_SUITE_P(Adapters, WindowRecording,
                         ::testing::Values(RecordCase{"vga", 'v', false},
                                           RecordCase{"ega", 'e', false},
                                           RecordCase{"cga", 'c', false},
                                           RecordCase{"egaSigterm", 'e', true}),
                         [](const ::testing::TestParamInfo<RecordCase>& info) {
                           return std::string(info.param.name);
                         });

// The fields of a state file that say where a game stands (all but the clock's).
support::Json withoutClock(const std::string& text) {
  support::Json state;
  std::string error;
  EXPECT_TRUE(support::parseJson(text, state, error)) << error;
  std::vector<support::JsonField> kept;
  for (const support::JsonField& f : state.fields)
    if (f.name != "frames" && f.name != "ticks") kept.push_back(f);
  state.fields = kept;
  return state;
}

std::string fieldsText(const support::Json& state) {
  std::string out;
  for (const support::JsonField& f : state.fields) {
    out += f.name + "=";
    if (f.value.type == support::Json::Type::Array) {
      for (const support::Json& item : f.value.items) out += item.text + std::to_string(item.number) + ",";
    } else {
      out += f.value.text + std::to_string(f.value.number);
    }
    out += "\n";
  }
  return out;
}

// The first help page, as the headless host shows it (its border of random tiles aside).
hosttest::Picture helpPage() {
  ScratchFolder dir;
  dir.write("script.txt", "key e\nkey SPACE\nwait 30\nkey F10\nwait 60\nshot help.png\n");
  Child run({DODEVOZ_BINARY, "--headless", "--script", "script.txt"}, environmentWith({}, {}), dir);
  hosttest::Picture picture;
  EXPECT_EQ(run.waitForEnd(), 0) << run.err();
  EXPECT_TRUE(hosttest::readPng(dir.path("help.png"), picture));
  return picture;
}

// A window closed in play (on the help page, once the computer's last move is over, so that
// nothing moves), then `dodevoz --resume`: the game comes back at the same screen, board, scores
// and side to move.
TEST(WindowResume, GoesOnWhereTheClosedWindowWasLeft) {
  REQUIRE_VIRTUAL_DISPLAY();
  const hosttest::Picture help = helpPage();
  if (HasFailure()) return;
  ScratchFolder state;
  const std::string stateHome = "XDG_STATE_HOME=" + state.path("state");
  Player first;
  first.start({"--mute", "--scale", "1", "--maze-dir", mazesFolder(), "--state", "end.json"},
              {stateHome});
  if (HasFatalFailure()) return;
  playAGame(first, 'e');
  if (HasFatalFailure()) return;
  first.desktop->press({XK_F10});
  ASSERT_TRUE(windowShows(first, help, 1200, true)) << "no help page";
  first.desktop->closeWindow(first.window.id);
  ASSERT_EQ(first.game->wait(first.patience.forFrames(60)), 0) << first.game->err();

  Player resumed;
  resumed.start({"--mute", "--scale", "1", "--resume", "--state", "end.json"}, {stateHome});
  if (HasFatalFailure()) return;
  EXPECT_TRUE(windowShows(resumed, help, 60, true)) << "the resumed window is not where it was left";
  resumed.desktop->closeWindow(resumed.window.id);
  ASSERT_EQ(resumed.game->wait(resumed.patience.forFrames(60)), 0) << resumed.game->err();
  EXPECT_TRUE(windowtest::programLines(resumed.game->err()).empty()) << resumed.game->err();
  const support::Json before = withoutClock(hosttest::readFile(first.runDir.path("end.json")));
  const support::Json after = withoutClock(hosttest::readFile(resumed.runDir.path("end.json")));
  EXPECT_EQ(after["screen"].asString(), "help");
  EXPECT_EQ(fieldsText(after), fieldsText(before));
}

// With no play log, --resume says so in one line and starts afresh.
TEST(WindowResume, WithoutALogSaysSoAndStartsAfresh) {
  REQUIRE_VIRTUAL_DISPLAY();
  Player p;
  p.start({"--mute", "--resume"});
  if (HasFatalFailure()) return;
  p.desktop->closeWindow(p.window.id);
  ASSERT_EQ(p.game->wait(p.patience.forFrames(60)), 0) << p.game->err();
  const std::vector<std::string> said = windowtest::programLines(p.game->err());
  ASSERT_EQ(said.size(), 1u) << p.game->err();
  EXPECT_EQ(said[0].rfind("dodevoz: no game to resume", 0), 0u) << said[0];
}

}  // namespace

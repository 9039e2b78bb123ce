// The window's play log where it cannot be kept, and with two windows at once. A log folder that
// cannot be written (a file where a folder should be, a read-only folder, a folder of a virtual
// file system, no home folder) is one line on standard error, and the game plays on without a
// log. Two windows on one log folder each keep their own play-PID.log, which becomes
// last-play.log when its window closes: the last to close leaves the log, and its headless replay
// ends in that window's own state file; --resume while the other runs on takes the closed one's.
// Without Xvfb or the X libraries the window tests skip.
#include <X11/keysym.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <iostream>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "host/host_test_support.h"
#include "host/window_test_support.h"

namespace {

using hosttest::ScratchFolder;
using windowtest::Child;
using windowtest::environmentWith;

// The screens a player reaches: the title screen after the adapter question (E), and the first
// help page from it (F10), as the headless host shows them after the same keys. Their middles,
// inside the borders of tiles the two screens animate or draw at random, are the same in every
// run.
struct Stage {
  unsigned long key;
  const char* screen;  // the screen of the state file once it shows
  hosttest::Picture picture;
};

std::vector<Stage> stages() {
  std::vector<Stage> s{{XK_e, "title", {}}, {XK_F10, "help", {}}};
  ScratchFolder dir;
  dir.write("script.txt", "key e\nwait 60\nshot title.png\nkey F10\nwait 60\nshot help.png\n");
  Child run({DODEVOZ_BINARY, "--headless", "--script", "script.txt"}, environmentWith({}, {}), dir);
  EXPECT_EQ(run.waitForEnd(), 0) << run.err();
  for (Stage& stage : s)
    EXPECT_TRUE(hosttest::readPng(dir.path(std::string(stage.screen) + ".png"), stage.picture));
  return s;
}

// The game in a window, played from one stage to the next.
struct Window : windowtest::GameWindow {
  // Presses the stage's key and waits until the window shows the stage's screen.
  void reach(const Stage& stage) {
    desktop->press({stage.key});
    shows(stage);
  }
  // Waits until the middle of the window shows the stage's screen.
  void shows(const Stage& stage) {
    const hosttest::Picture expected =
        windowtest::shownPicture(stage.picture, window.width, window.height, false);
    const int w = window.width, h = window.height;
    ASSERT_TRUE(desktop->waitForPicture(
        window.id,
        [&](const hosttest::Picture& p) {
          return windowtest::pixelsBeyond(p, expected, 0, w / 8, h / 8, w * 7 / 8, h * 7 / 8) == 0;
        },
        patience.forFrames(120)))
        << "the window does not show the " << stage.screen << " screen";
  }
  // Closes the window as the desktop's close box does: the program ends, status 0, and writes
  // its state file.
  void close() {
    desktop->closeWindow(window.id);
    ASSERT_EQ(game->wait(patience.forFrames(60)), 0) << game->err();
  }
  std::string state() const { return hosttest::readFile(runDir.path("end.json")); }
  std::string screen() const {
    return support::readJsonFile(runDir.path("end.json"))["screen"].asString();
  }
  std::string runningLog() const { return "play-" + std::to_string(game->pid()) + ".log"; }
};

// The names in a folder (none when it is not one).
std::set<std::string> namesIn(const std::string& folder) {
  std::set<std::string> names;
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(folder, ec))
    names.insert(entry.path().filename().string());
  return names;
}

// Where a state file has the game, for a failure's message: "help at frame 80".
std::string whereIn(const std::string& state) {
  support::Json json;
  std::string error;
  if (!support::parseJson(state, json, error)) return "no state (" + error + ")";
  return json["screen"].asString() + " at frame " + std::to_string(json["frames"].asInt());
}

// The state file a headless replay of the log ends in.
std::string replayedState(const std::string& log) {
  ScratchFolder dir;
  Child run({DODEVOZ_BINARY, "--headless", "--script", log, "--state", "end.json"},
            environmentWith({}, {}), dir);
  EXPECT_EQ(run.waitForEnd(), 0) << run.err();
  return hosttest::readFile(dir.path("end.json"));
}

// A log folder that cannot be written. Paths not beginning with "/" are in a scratch folder.
struct UnwritableFolder {
  const char* what;
  const char* stateHome;  // XDG_STATE_HOME ("": set empty, which counts as unset)
  const char* home;       // HOME, or nullptr to leave it
  const char* file;       // a file made where a folder should be, or nullptr
  const char* readOnly;   // a folder made read-only, or nullptr
  const char* logFolder;  // the log folder the warning names, or nullptr for none
};

TEST(WindowPlayLog, UnwritableFolderIsOneWarningAndTheGamePlaysOn) {
  REQUIRE_VIRTUAL_DISPLAY();
  const std::vector<Stage> play = stages();
  if (HasFailure()) return;
  const UnwritableFolder cases[] = {
      {"a file where the log folder should be", "state", nullptr, "state/dodevoz", nullptr,
       "state/dodevoz"},
      {"a file where XDG_STATE_HOME should be", "state", nullptr, "state", nullptr,
       "state/dodevoz"},
      // Not for the superuser, whom a folder's permissions do not stop: then the case is skipped.
      {"a read-only log folder", "state", nullptr, nullptr, "state/dodevoz", "state/dodevoz"},
      // A folder of a virtual file system, where not even the superuser makes a folder.
      {"a log folder in /proc", "/proc", nullptr, nullptr, nullptr, "/proc/dodevoz"},
      // A home that is not an absolute path counts as none.
      {"no home folder", "", "", nullptr, nullptr, nullptr},
  };
  for (const UnwritableFolder& c : cases) {
    SCOPED_TRACE(c.what);
    ScratchFolder scratch;
    auto at = [&scratch](const std::string& path) {
      return path.empty() || path[0] == '/' ? path : scratch.path(path);
    };
    std::vector<std::string> env{std::string("XDG_STATE_HOME=") + at(c.stateHome)};
    if (c.home != nullptr) env.push_back(std::string("HOME=") + c.home);
    if (c.file != nullptr) scratch.write(c.file, "in the way");
    if (c.readOnly != nullptr) {
      std::filesystem::create_directories(at(c.readOnly));
      ASSERT_EQ(::chmod(at(c.readOnly).c_str(), 0555), 0);
      const int probe =
          ::open((at(c.readOnly) + "/probe").c_str(), O_WRONLY | O_CREAT | O_EXCL, 0644);
      if (probe >= 0) {
        ::close(probe);
        std::cout << "[ SKIPPED  ] " << c.what << ": the folder takes files all the same\n";
        continue;
      }
    }
    Window w;
    w.start({"--mute", "--state", "end.json"}, env);
    if (HasFatalFailure()) return;
    for (const Stage& stage : play) {
      w.reach(stage);
      if (HasFatalFailure()) return;
    }
    w.close();
    if (HasFatalFailure()) return;
    const std::string warning =
        c.logFolder == nullptr
            ? "dodevoz: no home folder for the play log; playing on without it"
            : "dodevoz: cannot write the play log " + at(c.logFolder) + "/" + w.runningLog() + ": ";
    const std::vector<std::string> said = windowtest::programLines(w.game->err());
    ASSERT_EQ(said.size(), 1u) << w.game->err();
    EXPECT_EQ(said[0].rfind(warning, 0), 0u) << said[0];
    EXPECT_NE(said[0].find("; playing on without it"), std::string::npos) << said[0];
    EXPECT_EQ(w.screen(), "help");
    // No log was left anywhere: the file in the way is as it was, the folder empty.
    if (c.file != nullptr) {
      EXPECT_EQ(hosttest::readFile(at(c.file)), "in the way");
    }
    if (c.logFolder != nullptr) {
      EXPECT_TRUE(namesIn(at(c.logFolder)).empty());
    }
  }
}

// Two windows at once on one log folder, one played to the title screen, the other on to the
// help page; `closedFirst` (0 or 1, in the order they started) closes first, and a --resume
// window started before the other closes goes on with its game.
struct ClosingOrder {
  const char* name;
  int closedFirst;
};
void PrintTo(const ClosingOrder& c, std::ostream* os) { *os << c.name; }

class TwoWindowsAtOnce : public ::testing::TestWithParam<ClosingOrder> {};

TEST_P(TwoWindowsAtOnce, TheLastToCloseLeavesTheLastPlayLog) {
  REQUIRE_VIRTUAL_DISPLAY();
  const std::vector<Stage> play = stages();
  if (HasFailure()) return;
  ScratchFolder scratch;
  const std::string folder = scratch.path("state/dodevoz");
  const std::string stateHome = "XDG_STATE_HOME=" + scratch.path("state");
  Window windows[2];
  for (Window& w : windows) {
    w.start({"--mute", "--state", "end.json"}, {stateHome});
    if (HasFatalFailure()) return;
  }
  // Each keeps its own log from its start.
  EXPECT_EQ(namesIn(folder),
            (std::set<std::string>{windows[0].runningLog(), windows[1].runningLog()}));
  for (size_t i = 0; i < 2; ++i) {
    for (size_t s = 0; s <= i; ++s) {
      windows[i].reach(play[s]);
      if (HasFatalFailure()) return;
    }
  }

  // A closed window's log is the last play, and its headless replay ends in the window's state.
  auto expectLastPlay = [&folder](const Window& closed, const Stage& stage,
                                  const std::set<std::string>& logs) {
    EXPECT_EQ(namesIn(folder), logs);
    ASSERT_EQ(closed.screen(), stage.screen);
    const std::string replayed = replayedState(folder + "/last-play.log");
    EXPECT_TRUE(replayed == closed.state())
        << "the replay of last-play.log ends on " << whereIn(replayed) << ", the window on "
        << whereIn(closed.state());
  };
  const int first = GetParam().closedFirst, last = 1 - first;
  windows[first].close();
  if (HasFatalFailure()) return;
  expectLastPlay(windows[first], play[first], {"last-play.log", windows[last].runningLog()});
  if (HasFatalFailure()) return;

  // --resume, while the other window runs on, goes on with the closed one's game, though the
  // other's log is written later: the running window takes a key the game makes nothing of.
  const std::string runningLog = folder + "/" + windows[last].runningLog();
  const std::string logBefore = hosttest::readFile(runningLog);
  windows[last].desktop->press({XK_x});
  const auto end = std::chrono::steady_clock::now() + windows[last].patience.forFrames(60);
  while (hosttest::readFile(runningLog).size() <= logBefore.size() &&
         std::chrono::steady_clock::now() < end)
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  ASSERT_GT(hosttest::readFile(runningLog).size(), logBefore.size()) << "the key is not logged";
  Window resumed;
  resumed.start({"--mute", "--resume", "--state", "end.json"}, {stateHome});
  if (HasFatalFailure()) return;
  resumed.shows(play[first]);
  if (HasFatalFailure()) return;
  resumed.close();
  if (HasFatalFailure()) return;
  EXPECT_EQ(resumed.screen(), play[first].screen);

  windows[last].close();
  if (HasFatalFailure()) return;
  expectLastPlay(windows[last], play[last], {"last-play.log"});
  for (const Window* w : {&windows[0], &windows[1], &resumed})
    EXPECT_TRUE(windowtest::programLines(w->game->err()).empty()) << w->game->err();
}

INSTANTIATE_TEST_SUITE_P(ClosingOrders, TwoWindowsAtOnce,
                         ::testing::Values(ClosingOrder{"secondStartedClosesFirst", 1},
                                           ClosingOrder{"firstStartedClosesFirst", 0}),
                         [](const ::testing::TestParamInfo<ClosingOrder>& info) {
                           return std::string(info.param.name);
                         });

}  // namespace

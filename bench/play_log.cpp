// The play log: its size per minute of play, the speed of its headless replay in display frames a
// second, and the time to resume 30 minutes of play (the replay at full speed that --resume
// makes).
//
// The play is a player of our own at a host that takes input as the window does, at the end of
// the machine's waits: on VGA with the big layout against the computer at IQ 2, a move every
// three seconds whenever the game waits for one, SPACE at the end of each game. "keys" plays
// every move by key; "mouse" points at a cell of the letter over half a second, as a hand moves
// a mouse, and clicks it. The logs are made once, then replayed by the headless host as
// `dodevoz --headless --script LOG` replays them.
#include <benchmark/benchmark.h>

#include <algorithm>

#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <map>
#include <string>

#include "common/board.h"
#include "host/headless/headless_host.h"
#include "host/support/play_log.h"
#include "pc/host_api.h"
#include "shell/active_screen.h"
#include "shell/program.h"

namespace {

constexpr pc::Nanos kSecond = 1'000'000'000;
constexpr pc::Nanos kMinute = 60 * kSecond;
constexpr pc::Nanos kMoveEvery = 3 * kSecond;
constexpr int kPointerSteps = 12;  // pointer moves on the way to a click
constexpr uint32_t kTicksAtPowerOn = 654'321;

using host::ScriptStep;
using Kind = ScriptStep::Kind;

ScriptStep key(uint32_t code) { return {Kind::Character, 0, code, 0, 0, {}, 0, 0}; }
ScriptStep mouse(int x, int y, uint32_t buttons) { return {Kind::Mouse, 0, buttons, x, y, {}, 0, 0}; }

// The commonest letter on the board and one of its cells (0 when there is none).
int commonestLetter(int& cell) {
  int counts[27] = {};
  int at[27] = {};
  for (int e = 0; e < kBoardCells; ++e) {
    if (board[e] >= 1 && board[e] <= 26) {
      ++counts[board[e]];
      at[board[e]] = e;
    }
  }
  int best = 0;
  for (int l = 1; l <= 26; ++l)
    if (counts[l] > counts[best]) best = l;
  cell = at[best];
  return best;
}

// Plays as described above and writes the log as the window does.
class Player final : public pc::Host {
 public:
  Player(host::PlayRecorder& recorder, pc::Nanos length, bool byMouse)
      : recorder_(recorder), length_(length), byMouse_(byMouse) {}

  pc::Nanos now() override { return now_; }
  // As a live host's waits end: while the game only waits, at the player's next input (or the
  // end of the play), with the end written as the window writes it.
  void waitUntil(pc::Nanos until) override {
    const pc::Nanos runsOn = host::idleWaitRunsOnTo(until);
    now_ = runsOn > until ? std::max(until, std::min({runsOn, nextInputAt(), length_})) : until;
    recorder_.waitEnded(now_, runsOn);
    if (now_ >= length_) {
      recorder_.end(now_, host::EndReason::Closed);
      throw pc::MachineStop{0};
    }
    while (!planned_.empty() && planned_.begin()->first <= now_) {
      give(planned_.begin()->second);
      planned_.erase(planned_.begin());
    }
    if (now_ >= nextMove_ && planned_.empty() && pc::keyboardBufferEmpty()) plan();
  }
  void frameStarted(uint64_t frame) override { recorder_.frameStarted(frame); }

 private:
  void give(const ScriptStep& step) {
    if (step.kind == Kind::Mouse) {
      pc::mouseSetState(step.x, step.y, static_cast<uint16_t>(step.value));
    } else {
      pc::keyboardPushCharacter(static_cast<uint8_t>(step.value));
    }
    recorder_.input(now_, step);
  }

  // When the player acts next: its next planned step, or, with none planned, its next move.
  pc::Nanos nextInputAt() const {
    return planned_.empty() ? nextMove_ : planned_.begin()->first;
  }

  void plan() {
    nextMove_ = now_ + kMoveEvery;
    switch (activeScreen) {
      case Screen::notice:
        give(key('v'));
        return;
      case Screen::play: {
        int cell = 0;
        const int letter = commonestLetter(cell);
        if (letter == 0) return;
        if (!byMouse_) {
          give(key(static_cast<uint32_t>('a' + letter - 1)));
          return;
        }
        // The middle of a big-layout cell on VGA: 24 x 21 pixels, the board 8 pixels in.
        const int x = 8 + (cell % 40 - 1) * 24 + 12, y = (cell / 40 - 1) * 21 + 10;
        for (int i = 1; i <= kPointerSteps; ++i) {
          const pc::Nanos t = now_ + static_cast<pc::Nanos>(i) * kSecond / 2 / kPointerSteps;
          planned_.emplace(t, mouse(pointerX_ + (x - pointerX_) * i / kPointerSteps,
                                    pointerY_ + (y - pointerY_) * i / kPointerSteps, 0));
        }
        planned_.emplace(now_ + kSecond * 6 / 10, mouse(x, y, 1));
        planned_.emplace(now_ + kSecond * 7 / 10, mouse(x, y, 0));
        pointerX_ = x;
        pointerY_ = y;
        return;
      }
      default:  // the title screen, the end-of-game banner
        give(key(' '));
        return;
    }
  }

  host::PlayRecorder& recorder_;
  pc::Nanos length_;
  bool byMouse_;
  pc::Nanos now_ = 0;
  pc::Nanos nextMove_ = 0;
  std::multimap<pc::Nanos, ScriptStep> planned_;
  int pointerX_ = 320, pointerY_ = 175;
};

std::string logPath(const std::string& name) {
  return (std::filesystem::temp_directory_path() / ("dodevoz-bench-" + name + ".log")).string();
}

// Plays `length` of machine time into a log file; returns its path.
std::string playIntoLog(const std::string& name, pc::Nanos length, bool byMouse) {
  const std::string path = logPath(name);
  {
    host::PlayRecorder recorder;
    if (!recorder.addFile(path, std::cerr)) return {};
    Player player(recorder, length, byMouse);
    const pc::PoweredOn machine(player, {.tickCountAtPowerOn = kTicksAtPowerOn});
    recorder.begin("", kTicksAtPowerOn);
    pc::setDiskListener(&recorder);
    try {
      runDodevoz();
      recorder.end(player.now(), host::EndReason::Exit);
    } catch (const pc::MachineStop&) {
    }
    pc::setDiskListener(nullptr);
  }
  return path;
}

// Replays a log headless; false when it did not end as recorded.
bool replay(const std::string& path) {
  host::Options options;
  options.headless = true;
  options.script = path;
  options.maxFrames = 0;
  return host::runHeadless(options, runDodevoz) == 0;
}

void BM_PlayLogBytesPerMinute(benchmark::State& state) {
  const bool byMouse = state.range(0) != 0;
  constexpr pc::Nanos kLength = 10 * kMinute;
  uintmax_t bytes = 0;
  for (auto _ : state) {
    const std::string path = playIntoLog(byMouse ? "size-mouse" : "size-keys", kLength, byMouse);
    if (path.empty()) {
      state.SkipWithError("cannot write the log");
      return;
    }
    bytes = std::filesystem::file_size(path);
    std::filesystem::remove(path);
  }
  state.counters["bytes_per_minute"] = static_cast<double>(bytes) / 10.0;
  state.SetLabel(byMouse ? "mouse" : "keys");
}
BENCHMARK(BM_PlayLogBytesPerMinute)->Arg(0)->Arg(1)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_HeadlessReplay(benchmark::State& state) {
  static const std::string path = playIntoLog("replay", 10 * kMinute, true);
  uint64_t frames = 0;
  for (auto _ : state) {
    if (!replay(path)) {
      state.SkipWithError("the replay came out differently");
      return;
    }
    frames += pc::framesBegun();
  }
  state.counters["frames_per_second"] =
      benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_HeadlessReplay)->Unit(benchmark::kMillisecond);

// The time --resume takes to bring back 30 minutes of play: reading the log and replaying it at
// full speed. Goal: under a second. DODEVOZ_RESUME_LOG names a file to keep the log in (the
// page's measurement, bench/web/page_measure.mjs, resumes the same log in the browser).
void BM_Resume30Minutes(benchmark::State& state) {
  static const std::string path = playIntoLog("resume", 30 * kMinute, true);
  if (const char* keep = std::getenv("DODEVOZ_RESUME_LOG")) {
    std::error_code ec;
    std::filesystem::copy_file(path, keep, std::filesystem::copy_options::overwrite_existing, ec);
  }
  for (auto _ : state) {
    if (!replay(path)) {
      state.SkipWithError("the replay came out differently");
      return;
    }
  }
  state.counters["log_bytes"] = static_cast<double>(std::filesystem::file_size(path));
}
BENCHMARK(BM_Resume30Minutes)->Unit(benchmark::kMillisecond);

}  // namespace

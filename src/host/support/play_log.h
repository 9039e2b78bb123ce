// The play log: everything a live run takes from outside the machine, written as a headless
// script (script.h) as the run goes, so that `dodevoz --headless --script LOG` plays it again
// exactly. A log begins with the version that wrote it, the run's options and the tick count at
// power-on; then come the keys and mouse changes, each after an `at` line with the machine time
// the game took it at, the disk's answers (load, has, save), and every kCheckFrames display
// frames a `check` line with a digest of the machine's state, so that a replay that comes out
// differently stops at the first check that differs instead of going on into another game.
//
// Machine time is the one thing a live host must keep out of the log: it moves only in the
// machine's waits and ends each wait exactly at its deadline (however late the host woke), so
// that a read of the clock between waits gives what it gives on replay. The one exception, a wait
// that runs on while the game only waits, ends at a time the log gives (idleWaitRunsOnTo).
#pragma once
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <deque>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "host/support/options.h"
#include "host/support/script.h"
#include "host/support/script_player.h"
#include "pc/host_api.h"

namespace host {

// How far a wait asked to end at `until` may run on: `until` itself, or, while the game only
// waits (idle_watch.h), the tick count's next move, or pc::kWaitForInput when nothing but input
// can make a difference. A live host ends such a wait there or at the player's next input,
// whichever comes first; the input goes in at the machine time it came (the log says when, in
// its `at` line), and a wait that ended before the time given here for anything else has its end
// written as a bare `at` line (PlayRecorder::waitEnded). A replay ends each such wait at the
// earlier of this time and that of the log's next `at` line (ScriptPlayer::nextTime), and so
// exactly where the recording did.
pc::Nanos idleWaitRunsOnTo(pc::Nanos until);
// Where a wait asked to end at `until` ends in a replay of `log` at machine time `now`: at the
// earlier of idleWaitRunsOnTo and the time the log's next steps wait for; when the log holds no
// more times and only input could end the wait, when asked.
pc::Nanos replayWaitEnd(pc::Nanos until, pc::Nanos now, const ScriptPlayer& log);

// One check every three seconds at 70 frames a second.
constexpr uint64_t kCheckFrames = 210;

// The version of the program, named in the logs it writes; set once by the program's entry.
void setProgramVersion(const char* version);
const char* programVersion();

// A digest of the machine's state: the state file and the picture.
uint64_t stateDigest();

// Whether a parsed script can be replayed by this version: a log from a newer version is
// refused with its reason.
bool acceptLog(const Script& script, std::string& error);

// The run's options as a log names them, and whether they hold --unpaced (the one option of a
// run that the game can tell).
std::string logOptions(const Options& options);
bool logOptionsUnpaced(const Script& script);

// Where the window keeps the logs of its runs: $XDG_STATE_HOME/dodevoz (by default
// ~/.local/state/dodevoz); "" when no home folder is known. A run writes its log to
// play-PID.log there, and at its end (however it ends, short of a crash) renames it to
// last-play.log: with two windows at once, each keeps its own, and the last to close is the one
// --resume takes.
std::string playLogFolder();
std::string runningLogName();  // "play-PID.log" of this process
constexpr const char* kLastPlayLog = "last-play.log";
// The log --resume goes on with: the newest of last-play.log and the logs of runs that crashed
// (play-PID.log of no running process). False with a one-line reason when there is none.
bool findResumableLog(const std::string& folder, std::string& path, std::string& why);

// The disk's answers of a log, handed back to the DOS file services in their order.
class DiskAnswers final : public pc::DiskReplay {
 public:
  explicit DiskAnswers(const std::vector<pc::DiskAnswer>& answers)
      : answers_(answers.begin(), answers.end()) {}
  bool next(pc::DiskAnswer::Kind kind, pc::DiskAnswer& answer) override;

 private:
  std::deque<pc::DiskAnswer> answers_;
};

// The check lines of a replay: each compared with the machine's state as it is now.
class ReplayChecks {
 public:
  // True when the state matches the check step.
  bool matches(const ScriptStep& check);
  // "the replay differs from the recording from frame N", N the frame of the last check that
  // matched (0 when none did).
  std::string divergence() const;

 private:
  uint64_t lastMatched_ = 0;
};

// Writes the log of a run to its files as it goes.
//
// The pointer's moves while no button is held are held back, and so are the ends of waits that
// ended early (bare `at` lines): the game reads such a position (into its record of the last
// read, and the driver draws its pointer there) but acts on none of it, and a wait's end is seen
// by nothing the game reads while it only waits. Both reach what a replay compares only at a
// check or the run's end. So a later mouse change (the next position, a press or a release, which
// carries its position) takes the place of what is held, and anything else (a key, a disk answer,
// a check, the end) writes what is held first, in its place and at its own time. A pointer swept
// over the board then costs the log one line where it costs the game a read per move. What is
// held is written once it is kHeldLongest old, so a crash still loses at most the last second.
class PlayRecorder final : public pc::DiskListener {
 public:
  PlayRecorder() = default;
  ~PlayRecorder() override;
  PlayRecorder(const PlayRecorder&) = delete;
  PlayRecorder& operator=(const PlayRecorder&) = delete;

  // Writes the log to `path` too (its folder is made when missing). A file that cannot be
  // made is a one-line warning and the run goes on without it; false then.
  bool addFile(const std::string& path, std::ostream& warnings);
  // Hands every piece of the log to `sink` too, as it is flushed (the page keeps it so).
  void addSink(std::function<void(const std::string&)> sink) { sinks_.push_back(std::move(sink)); }
  bool recording() const { return !files_.empty() || !sinks_.empty(); }

  // The first lines: version, options and the tick count at power-on.
  void begin(const std::string& options, uint32_t ticksAtPowerOn);
  // A key, code or mouse change that went into the machine at machine time `at`.
  void input(pc::Nanos at, const ScriptStep& step);
  // A wait that could run on to `runsOn` (idleWaitRunsOnTo) ended at `at`: when that is before,
  // and no input follows at that time already, a bare `at` line says where.
  void waitEnded(pc::Nanos at, pc::Nanos runsOn);
  // Display frame `frame` has begun: the first frame announced at or after each multiple of
  // kCheckFrames has a check line (a wait that ran on announces only the last frame it passed).
  void frameStarted(uint64_t frame);
  void answered(const pc::DiskAnswer& answer) override;
  // The run ended at machine time `at`; the log is flushed.
  void end(pc::Nanos at, EndReason reason);
  // Flushes and closes every file.
  void close();

  // Writes out what is waiting once a second has passed since the last time, and what is held
  // back once it is kHeldLongest old (a crash or a kill loses at most the last second).
  void flushIfDue();
  // Writes out what is waiting; what is held back stays held.
  void flush();
  // How long until flushIfDue must be called for what is held back, for a host about to sleep;
  // nothing when nothing is held.
  std::optional<std::chrono::nanoseconds> heldDueIn() const;
  // The files written, each path as given.
  const std::vector<std::string>& paths() const { return paths_; }

  static constexpr std::chrono::milliseconds kHeldLongest{900};

 private:
  void write(const std::string& text);
  void writeAt(pc::Nanos at);
  void hold();
  void writeHeld();
  void dropHeld();

  std::vector<std::FILE*> files_;
  std::vector<std::string> paths_;
  std::vector<std::function<void(const std::string&)>> sinks_;
  std::string pending_;
  bool timeWritten_ = false;
  pc::Nanos lastAt_ = 0;
  uint64_t lastCheck_ = 0;  // the frame of the last check line
  std::chrono::steady_clock::time_point lastFlush_ = std::chrono::steady_clock::now();

  uint32_t buttons_ = 0;                    // the buttons of the last mouse change
  std::optional<pc::Nanos> heldMoveAt_;     // a held pointer move: its time, and the move
  ScriptStep heldMove_{ScriptStep::Kind::Mouse, 0, 0, 0, 0, {}, 0, 0};
  std::optional<pc::Nanos> heldWaitEnd_;    // a held bare `at`, never before the held move
  std::chrono::steady_clock::time_point heldSince_{};
};

}  // namespace host

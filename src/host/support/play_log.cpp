/*
 * Writes the log of a run and supports replaying it. PlayRecorder turns input, wait ends, disk
 * answers and periodic state digests into script text, gathers it in pending_, and passes it to
 * its files and sinks on a flush. On replay, acceptLog checks the log's version, DiskAnswers gives
 * back the recorded disk results in order, and ReplayChecks compares digests to notice a run that
 * went another way. Files are added first, then begin writes the header, and end writes the
 * closing step.
 */
#include "host/support/play_log.h"

#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>

#include "host/support/printable.h"
#include "host/support/user_folders.h"

namespace host {
namespace {

// Only the pointer is kept, so the text given to setProgramVersion must stay alive for the rest of
// the run.
const char* version = "0";

// FNV-1a, 64 bits.
constexpr uint64_t kFnvOffset = 0xcbf29ce484222325ull;
constexpr uint64_t kFnvPrime = 0x100000001b3ull;

// Takes the running hash and returns the new one, so separate pieces can be chained. The
// multiplication wraps around, which is well defined for unsigned numbers.
uint64_t mix(uint64_t hash, const void* data, size_t size) {
  const auto* bytes = static_cast<const uint8_t*>(data);
  for (size_t i = 0; i < size; ++i) hash = (hash ^ bytes[i]) * kFnvPrime;
  return hash;
}

// The numbers of a version "1.2.3", for comparing.
std::vector<uint64_t> versionNumbers(const std::string& text) {
  std::vector<uint64_t> numbers;
  uint64_t n = 0;
  bool digits = false;
  for (char c : text) {
    if (c >= '0' && c <= '9') {
      // Once another digit could overflow, further digits are dropped instead of wrapping round to
      // a small number.
      if (n < UINT64_MAX / 10) n = n * 10 + static_cast<uint64_t>(c - '0');
      digits = true;
    } else if (digits) {
      numbers.push_back(n);
      n = 0;
      digits = false;
    }
  }
  if (digits) numbers.push_back(n);
  return numbers;
}

}  // namespace

pc::Nanos idleWaitRunsOnTo(pc::Nanos until) { return std::max(until, pc::idleWaitEnd()); }

pc::Nanos replayWaitEnd(pc::Nanos until, pc::Nanos now, const ScriptPlayer& log) {
  const pc::Nanos runsOn = idleWaitRunsOnTo(until);
  if (runsOn == until) return until;
  const pc::Nanos next = log.nextTime(pc::framesBegun(), now);
  // No step is left in the log and the wait would end only on input, so running on would hang the
  // replay; it ends at `until`.
  if (next == ScriptPlayer::kNever && runsOn == pc::kWaitForInput) return until;
  // Stops at the log's next step or the end of the idle wait, whichever is first, but not before
  // `until`. With until 10 and runsOn 50, a next step at 30 gives 30, and one at 5 gives 10.
  return std::max(until, std::min(runsOn, next));
}

void setProgramVersion(const char* v) { version = v; }

const char* programVersion() { return version; }

uint64_t stateDigest() {
  static std::vector<uint32_t> picture(static_cast<size_t>(pc::kMaxFrameWidth) *
                                       pc::kMaxFrameHeight);
  // The picture is rendered again only when it may have changed since the last digest
  // (picture_changes.h): a replay that records its own log makes each check's digest twice.
  static std::optional<uint64_t> renderedAtChange;
  static pc::FrameSize size{};
  const std::string state = pc::machineStateJson();
  uint64_t hash = mix(kFnvOffset, state.data(), state.size());
  // The empty optional differs from any count, so the first call always renders.
  if (renderedAtChange != pc::pictureChangeCount()) {
    size = pc::renderFrame(picture.data(), true);
    renderedAtChange = pc::pictureChangeCount();
  }
  // The picture two pixels at a time: a check costs a small part of a frame.
  const size_t pixels = static_cast<size_t>(size.width) * static_cast<size_t>(size.height);
  // Hashes whole pairs, the first pixel in the high half. With 5 pixels the loop takes 0-1 and
  // 2-3, and the line after it takes pixel 4. Changing this order changes every digest, so older
  // logs would no longer match.
  for (size_t i = 0; i + 1 < pixels; i += 2)
    hash = (hash ^ (uint64_t{picture[i]} << 32 | picture[i + 1])) * kFnvPrime;
  if (pixels % 2 != 0) hash = (hash ^ picture[pixels - 1]) * kFnvPrime;
  return hash;
}

bool acceptLog(const Script& script, std::string& error) {
  if (script.version.empty()) return true;
  // Vectors compare number by number, so 1.10 is newer than 1.9, which a text comparison would get
  // wrong.
  if (versionNumbers(script.version) > versionNumbers(version)) {
    error = "the log was written by dodevoz " + printable(script.version) +
            ", newer than this one (" + version + ")";
    return false;
  }
  return true;
}

std::string logOptions(const Options& o) {
  std::string words;
  for (const OptionRow& row : optionRows()) {
    if (!row.inPlayLog) continue;
    std::string value;
    if (row.text != nullptr) value = printable(o.*row.text);
    if (row.count != nullptr && o.*row.count != 0) value = std::to_string(o.*row.count);
    // A flag is given when true; any other row is given when its text is not empty, and a count of
    // 0 leaves it empty.
    const bool given = row.flag != nullptr ? o.*row.flag : !value.empty();
    if (!given) continue;
    if (!words.empty()) words += ' ';
    words += row.name;
    if (!value.empty()) words += ' ' + value;
  }
  return words;
}

bool logOptionsUnpaced(const Script& script) {
  const std::string& o = script.options;
  for (size_t at = o.find("--unpaced"); at != std::string::npos; at = o.find("--unpaced", at + 1)) {
    // "--unpaced" has 9 characters. It counts only as a whole word, with a blank or the end of the
    // line on each side.
    const size_t end = at + 9;
    if ((at == 0 || o[at - 1] == ' ') && (end == o.size() || o[end] == ' ')) return true;
  }
  return false;
}

std::string playLogFolder() {
  const std::string base = xdgBaseFolder(std::getenv("XDG_STATE_HOME"), homeFolder(), ".local/state");
  // An empty base stays empty; adding to it would name a folder at the root.
  return base.empty() ? base : base + "/dodevoz";
}

std::string runningLogName() { return "play-" + std::to_string(getpid()) + ".log"; }

namespace {

// The process id of a play-PID.log, or 0 for any other name.
long logProcess(const std::string& name) {
  // "play-" and ".log" take 9 characters, so a longer name has at least one character between
  // them.
  if (name.rfind("play-", 0) != 0 || name.size() <= 9 || name.substr(name.size() - 4) != ".log")
    return 0;
  long pid = 0;
  for (size_t i = 5; i < name.size() - 4; ++i) {
    // Stops before the number can grow too large: the highest result is 1,000,000,009, which fits
    // in 32 bits.
    if (name[i] < '0' || name[i] > '9' || pid > 100'000'000) return 0;
    pid = pid * 10 + (name[i] - '0');
  }
  return pid;
}

bool running(long pid) {
  // Signal 0 sends nothing and only tests whether the process exists. EPERM means that it does but
  // belongs to another user.
  return pid == static_cast<long>(getpid()) ||
         kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM;
}

}  // namespace

bool findResumableLog(const std::string& folder, std::string& path, std::string& why) {
  namespace fs = std::filesystem;
  std::error_code ec;
  fs::file_time_type newest{};
  path.clear();
  for (const fs::directory_entry& entry : fs::directory_iterator(folder, ec)) {
    const std::string name = entry.path().filename().string();
    const long pid = logProcess(name);
    // Skips the log of a game still being played; a play-PID.log whose process is gone was left by
    // a run cut short.
    if (name != kLastPlayLog && (pid == 0 || running(pid))) continue;
    if (!entry.is_regular_file(ec)) continue;
    const fs::file_time_type written = entry.last_write_time(ec);
    if (ec) continue;
    if (path.empty() || written > newest) {
      newest = written;
      path = entry.path().string();
    }
  }
  // Also reached when the folder is missing or unreadable, since the iterator is then at its end
  // at once.
  if (path.empty()) {
    why = "no game to resume (no play log in " + printable(folder) + "); starting afresh";
    return false;
  }
  return true;
}

bool DiskAnswers::next(pc::DiskAnswer::Kind kind, pc::DiskAnswer& answer) {
  // A different kind at the front stays in the queue, so the recorded order is kept.
  if (answers_.empty() || answers_.front().kind != kind) return false;
  answer = std::move(answers_.front());
  answers_.pop_front();
  return true;
}

bool ReplayChecks::matches(const ScriptStep& check) {
  // The frame number is compared first, which saves the digest when it already differs.
  if (pc::framesBegun() != check.number || stateDigest() != check.digest) return false;
  lastMatched_ = check.number;
  return true;
}

std::string ReplayChecks::divergence() const {
  return "the replay differs from the recording from frame " + std::to_string(lastMatched_);
}

PlayRecorder::~PlayRecorder() { close(); }

void PlayRecorder::close() {
  flush();
  for (std::FILE* file : files_) std::fclose(file);
  files_.clear();
}

bool PlayRecorder::addFile(const std::string& path, std::ostream& warnings) {
  std::error_code ec;
  const std::filesystem::path folder = std::filesystem::path(path).parent_path();
  if (!folder.empty()) std::filesystem::create_directories(folder, ec);
  // "wb" empties an existing file. An error from making the folder is not looked at above, because
  // opening the file then fails and gives the warning.
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr) {
    warnings << "dodevoz: cannot write the play log " << printable(path) << ": "
             << std::strerror(errno) << "; playing on without it\n";
    return false;
  }
  files_.push_back(file);
  paths_.push_back(path);
  return true;
}

void PlayRecorder::begin(const std::string& options, uint32_t ticksAtPowerOn) {
  write("version " + std::string(version) + "\n");
  write("# a play log of dodevoz: replay it with dodevoz --headless --script FILE\n");
  write("options" + (options.empty() ? std::string() : " " + options) + "\n");
  write("ticks " + std::to_string(ticksAtPowerOn) + "\n");
  flush();
}

void PlayRecorder::writeAt(pc::Nanos at) {
  // Steps at the same moment share one time line.
  if (timeWritten_ && at == lastAt_) return;
  write(atText(at));
  timeWritten_ = true;
  lastAt_ = at;
}

void PlayRecorder::hold() {
  // The clock starts with the first thing held; a wait end joining a held move does not restart
  // it.
  if (!heldMoveAt_ && !heldWaitEnd_) heldSince_ = std::chrono::steady_clock::now();
}

void PlayRecorder::writeHeld() {
  if (heldMoveAt_) {
    writeAt(*heldMoveAt_);
    write(inputStepText(heldMove_));
  }
  if (heldWaitEnd_) writeAt(*heldWaitEnd_);
  dropHeld();
}

void PlayRecorder::dropHeld() {
  heldMoveAt_.reset();
  heldWaitEnd_.reset();
}

void PlayRecorder::input(pc::Nanos at, const ScriptStep& step) {
  if (step.kind == ScriptStep::Kind::Mouse) {
    // Compared before buttons_ is updated: releasing a button has value 0 too, but must be written
    // at once.
    const bool pointerOnly = step.value == 0 && buttons_ == 0;
    buttons_ = step.value;
    dropHeld();  // this change carries the pointer's position
    // A bare move is held because the next mouse step makes it needless: moves at 10 and 20
    // followed by a click at 30 leave only the click.
    if (pointerOnly) {
      hold();
      heldMoveAt_ = at;
      heldMove_ = step;
      return;
    }
  } else {
    // The held move goes first, so the replay has the pointer in place when the key arrives.
    writeHeld();
  }
  writeAt(at);
  write(inputStepText(step));
}

void PlayRecorder::waitEnded(pc::Nanos at, pc::Nanos runsOn) {
  // A wait that ran its full length needs no entry; only one cut short is noted.
  if (at >= runsOn) return;
  hold();
  heldWaitEnd_ = at;
}

void PlayRecorder::frameStarted(uint64_t frame) {
  // Writes one check for each block of kCheckFrames frames, at the first frame seen in it, even if
  // frames were skipped.
  if (frame / kCheckFrames == lastCheck_ / kCheckFrames || !recording()) return;
  lastCheck_ = frame;
  writeHeld();
  write(checkText(frame, stateDigest()));
}

void PlayRecorder::answered(const pc::DiskAnswer& answer) {
  writeHeld();
  write(diskAnswerText(answer));
}

void PlayRecorder::end(pc::Nanos at, EndReason reason) {
  writeHeld();
  writeAt(at);
  write(endText(reason));
  flush();
}

void PlayRecorder::write(const std::string& text) {
  if (recording()) pending_ += text;
}

void PlayRecorder::flushIfDue() {
  const auto now = std::chrono::steady_clock::now();
  // Keeps a held move or wait end from staying out of the files for longer than kHeldLongest while
  // nothing else happens.
  if ((heldMoveAt_ || heldWaitEnd_) && now - heldSince_ >= kHeldLongest) {
    writeHeld();
    flush();
    return;
  }
  if (pending_.empty()) return;
  if (now - lastFlush_ >= std::chrono::milliseconds(500)) flush();
}

std::optional<std::chrono::nanoseconds> PlayRecorder::heldDueIn() const {
  if (!heldMoveAt_ && !heldWaitEnd_) return std::nullopt;
  const auto left = heldSince_ + kHeldLongest - std::chrono::steady_clock::now();
  // An overdue entry gives zero, not a negative time.
  return std::max(std::chrono::nanoseconds(0), std::chrono::duration_cast<std::chrono::nanoseconds>(left));
}

void PlayRecorder::flush() {
  lastFlush_ = std::chrono::steady_clock::now();
  if (pending_.empty()) return;
  for (std::FILE* file : files_) {
    std::fwrite(pending_.data(), 1, pending_.size(), file);
    // Hands the text to the system, so it outlives a crash of the program.
    std::fflush(file);
  }
  for (const auto& sink : sinks_) sink(pending_);
  pending_.clear();
}

}  // namespace host

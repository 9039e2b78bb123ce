#include "host/web/web_host.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "host/web/browser.h"
#include "host/web/browser_input.h"
#include "host/web/page_controls.h"
#include "pc/host_api.h"

namespace host::web {
namespace {

// How soon after a wait the machine's frame clock notes the frame starts it passed (the page's
// clock has a resolution of 0.1 ms).
constexpr pc::Nanos kJustWoken = 1'000'000;
// How far past its start a wait that is not precise may end: it sleeps 4 ms at least, and the
// page's timers fire up to a millisecond or so late (web_page.js).
constexpr pc::Nanos kSleepReach = 6'000'000;
// A wait that runs on sleeps this long at most while the speaker's output wants feeding (a sound
// playing, or the silence after it until the output rests).
constexpr pc::Nanos kFeedingSleep = 15'000'000;
// A wait that runs on for input alone gives the page a timer this far off (page milliseconds),
// and sleeps again when it fires: far beyond what a page's timer can be set to, it would fire
// at once.
constexpr double kLongestYieldMs = 3'600'000.0;

// Microseconds and counts are written as whole numbers.
int64_t whole(double value) { return std::llround(value); }

// How far the page's clock may run ahead of the machine's (the game computed without waiting)
// before the machine stops trying to catch it up.
constexpr pc::Nanos kLongestLag = 50'000'000;
// A replay at full speed gives the page its turn this often (page milliseconds).
constexpr double kFastYieldMs = 50.0;
// How far the machine may run ahead of the page's clock rather than give the page a turn: the
// empty keyboard poll the game makes after each picture of an animation lets a millisecond pass,
// and a wake-up for it alone would cost the page more than the game's own step. The machine's
// clock is its own, so the game sees the same; what it draws meanwhile is shown that much early,
// far less than a display refresh.
constexpr pc::Nanos kRunAhead = 2'000'000;

}  // namespace

WebHost::WebHost(PlayRecorder& recorder) : recorder_(recorder), powerOn_(pageNow()) {}

pc::Nanos WebHost::pageTime() const {
  const double ms = pageNow() - powerOn_;
  const auto t = ms > 0.0 ? static_cast<pc::Nanos>(ms * 1e6) : pc::Nanos{0};
  return t > lost_ ? t - lost_ : pc::Nanos{0};
}

void WebHost::waitUntil(pc::Nanos until) {
  if (replaying_) runReplaySteps(pc::framesBegun());
  // While the game only waits, the wait may run on to the tick count's next move, in a replay to
  // the log's next time, and ends at the player's next input (play_log.h); the page lets go of a
  // short press and feeds its sound meanwhile.
  const pc::Nanos runsOn = idleWaitRunsOnTo(until);
  pc::Nanos end = replaying_ ? replayWaitEnd(until, machineNow_, replay_) : runsOn;
  if (end > until) {
    if (!queued_.empty()) end = until;
    end = std::max(until, std::min(end, nextMouseChange()));
    if (speaker_.wantsFeeding()) end = std::max(until, std::min(end, machineNow_ + kFeedingSleep));
  }
  const bool runOn = end > until;
  if (fast_) {
    if (pageNow() - lastFastYield_ >= kFastYieldMs) {
      yieldUntil(pageNow(), false);
      lastFastYield_ = pageNow();
    }
  } else {
    const pc::Nanos started = machineNow_;
    const pc::Nanos page = pageTime();
    if (wokeAt_ > 0) {
      const double busy = static_cast<double>(page > wokeAt_ ? page - wokeAt_ : 0) / 1e6;
      busyLongestMs_ = std::max(busyLongestMs_, busy);
      if (busy > 2.0) {
        const int slot = stretchCount_++ % kStretches;
        stretchEndMs_[slot] = static_cast<double>(started) / 1e6;
        stretchMs_[slot] = busy;
      }
    }
    // The game computed for long: the page's clock waits for the machine instead of the
    // machine racing to catch it up.
    if (page > end && page - end > kLongestLag) lost_ += page - end;
    speaker_.feed(started, runOn);
    // The page's clock past the deadline already (a sleep ended late, the game computed), or
    // short of it by a step the machine may run ahead: the machine goes on without giving the
    // page a turn. Otherwise a frame start is met as closely as the page's timers allow (a
    // picture drawn after the retrace is then shown at its time), and any other wait may end a
    // little late, but never past the next frame start.
    if (page < end && runOn) {
      end = sleepUntilInput(until, end);
    } else if (page + kRunAhead < end) {
      const pc::Nanos frameStart = pc::nextFrameStart();
      pc::Nanos wake = end;
      bool precise = end >= frameStart;
      if (!precise && frameStart - started < kSleepReach) {
        wake = frameStart;  // rather than sleeping through it
        precise = true;
      }
      waitTarget_ = wake;
      ++yields_;
      yieldUntil(powerOn_ + static_cast<double>(wake + lost_) / 1e6, precise);
      noteWakeUp(wake);
    }
  }
  // The wait ends at its deadline, or where the player's input came; what came in during it goes
  // into the machine now.
  machineNow_ = end;
  recorder_.waitEnded(end, runsOn);
  if (runOn) followMouse();  // a short press let go of where the wait ended for it
  std::vector<ScriptStep> inputs;
  inputs.swap(queued_);
  for (const ScriptStep& step : inputs) applyInput(step);
  if (replaying_) runReplaySteps(pc::framesBegun());
  if (!fast_) recorder_.flushIfDue();
}

// The program asleep in a wait that may run on to `end`: the page is left alone until then or
// until the player's input, and meanwhile draws the frames whose picture changes. Returns where
// the wait ends.
pc::Nanos WebHost::sleepUntilInput(pc::Nanos until, pc::Nanos end) {
  recorder_.flush();  // nothing of the log waits unwritten through a long sleep
  runningOn_ = true;
  waitTarget_ = 0;
  tellScreenChange();  // the on-screen keys name what they do on the screen the game waits on
  drawWhileAsleep();
  for (;;) {
    ++yields_;
    double deadline = end == pc::kWaitForInput ? pageNow() + kLongestYieldMs : pageTimeOf(end);
    // What the log holds back is written within a second, however long the sleep.
    if (const auto held = recorder_.heldDueIn())
      deadline = std::min(deadline, pageNow() + static_cast<double>(held->count()) / 1e6);
    yieldUntil(deadline, false);
    recorder_.flushIfDue();
    if (!queued_.empty()) {
      end = std::max(until, std::min(end, queuedAt_));
      wokeAt_ = pageTime();
      break;
    }
    if (pageTime() >= end) {
      noteWakeUp(end);
      break;
    }
  }
  runningOn_ = false;
  return end;
}

void WebHost::applyInput(const ScriptStep& step) {
  using Kind = ScriptStep::Kind;
  switch (step.kind) {
    case Kind::Character:
      pc::keyboardPushCharacter(static_cast<uint8_t>(step.value));
      break;
    case Kind::Extended:
      pc::keyboardPushExtended(static_cast<uint8_t>(step.value));
      break;
    case Kind::Mouse:
      pc::mouseSetState(step.x, step.y, static_cast<uint16_t>(step.value));
      break;
    default:
      return;
  }
  recorder_.input(machineNow_, step);
}

void WebHost::queueInput(const ScriptStep& step) {
  if (replaying_) {
    const bool click = step.kind == ScriptStep::Kind::Mouse && (step.value & ~queuedButtons_) != 0;
    if (fast_ || (step.kind == ScriptStep::Kind::Mouse && !click)) return;
    replay_.stop();
    endReplay();
  }
  if (step.kind == ScriptStep::Kind::Mouse) {
    if (step.x == queuedX_ && step.y == queuedY_ && step.value == queuedButtons_) return;
    queuedX_ = step.x;
    queuedY_ = step.y;
    queuedButtons_ = static_cast<uint16_t>(step.value);
  }
  if (queued_.empty()) queuedAt_ = pageTime();
  queued_.push_back(step);
}

pc::Nanos WebHost::machineTime() {
  return runningOn_ ? std::max(machineNow_, pageTime()) : machineNow_;
}

void WebHost::playerKey(uint8_t code, bool extended) {
  queueInput({extended ? ScriptStep::Kind::Extended : ScriptStep::Kind::Character, 0, code, 0, 0,
              {}, 0, 0});
}

void WebHost::playerMouse(int x, int y, uint16_t buttons) {
  queueInput({ScriptStep::Kind::Mouse, 0, buttons, x, y, {}, 0, 0});
}

void WebHost::startReplay(std::vector<ScriptStep> steps, pc::DiskReplay& disk, bool fast) {
  replay_ = ScriptPlayer(std::move(steps));
  replaying_ = true;
  fast_ = fast;
  pc::setDiskReplay(&disk);
}

void WebHost::runReplaySteps(uint64_t framesBegun) {
  replay_.runDue(framesBegun, machineNow_, *this);
  if (replaying_ && replay_.usedUp()) endReplay();
}

void WebHost::run(const ScriptStep& step) {
  using Kind = ScriptStep::Kind;
  switch (step.kind) {
    case Kind::Character:
    case Kind::Extended:
    case Kind::Mouse:
      applyInput(step);
      return;
    case Kind::Check:
      if (checks_.matches(step)) return;
      setHint((checks_.divergence() + ": the game is yours from here.").c_str());
      break;
    case Kind::End:
      if (step.value == static_cast<uint32_t>(EndReason::Exit))
        setHint((checks_.divergence() + ": the game is yours from here.").c_str());
      break;
    default:
      return;  // shots, state files and printouts are the headless host's
  }
  replay_.stop();
  endReplay();
}

// The player has the game from here. After a replay at full speed the page's clock goes on from
// where the machine is, the picture is drawn, and the log, held back until now so that a page
// closed during the replay keeps the old one whole, is written.
void WebHost::endReplay() {
  replaying_ = false;
  pc::setDiskReplay(nullptr);
  if (!fast_) return;
  fast_ = false;
  resumedAtMs_ = pageNow() - powerOn_;
  const pc::Nanos page = pageTime();
  if (page > machineNow_) lost_ += page - machineNow_;
  wokeAt_ = 0;
  requestDraw();
  recorder_.flush();
}

double WebHost::pageTimeOf(pc::Nanos t) const {
  return powerOn_ + static_cast<double>(t + lost_) / 1e6;
}

// While the program sleeps the frames go on by the page's clock.
uint64_t WebHost::frameNow() const {
  return pc::frameRunningAt(runningOn_ ? std::max(machineNow_, pageTime()) : machineNow_);
}

// While the program sleeps the page draws the frames whose picture changes (the blink of the text
// mode turns, or what the game drew before it waited is due) from video memory as the game left
// it, which the game cannot change meanwhile.
void WebHost::drawWhileAsleep() {
  if (drawPending_) return;  // drawFrame comes at the next display refresh, and asks again
  const pc::Nanos next = screen_.nextChangeAfter(frameNow());
  if (next != ~pc::Nanos{0}) requestDrawAt(pageTimeOf(next));
}

// The page may give the program its turn back much later than asked: a tab in the background,
// a page busy loading. The machine does not see that stretch; it goes on from where it waited,
// as if paused, so that its clocks never jump (a jump of a few ticks would make the game's
// start-up probe think the retrace cannot be polled).
void WebHost::noteWakeUp(pc::Nanos deadline) {
  const pc::Nanos woke = pageTime();
  wokeLate_ = woke > deadline ? woke - deadline : 0;
  if (wokeLate_ > kStall) lost_ += wokeLate_ - kStall;
  wokeAt_ = pageTime();
}

void WebHost::frameStarted(uint64_t frameNumber) {
  if (replaying_) runReplaySteps(frameNumber);
  recorder_.frameStarted(frameNumber);
  if (fast_) return;
  ++framesAnnounced_;
  // Straight after a wait that reached its deadline, that deadline was this frame's start.
  if (waitTarget_ > 0 && wokeAt_ >= waitTarget_ && pageTime() - wokeAt_ < kJustWoken) {
    noteFrameLateness();
    waitTarget_ = 0;
  }
  followMouse();
  tellScreenChange();
  if (screen_.mayChange(pc::framesBegun())) {
    drawPending_ = true;
    requestDraw();
  }
}

void WebHost::drawFrame() {
  drawPending_ = false;
  now();  // the frame running now, the program asleep or not
  if (screen_.present(frameNow())) ++framesShown_;
  if (runningOn_) drawWhileAsleep();
}

void WebHost::noteFrameLateness() {
  const double late = static_cast<double>(wokeLate_) / 1e6;
  ++lateCount_;
  lateSumMs_ += late;
  lateMaxMs_ = std::max(lateMaxMs_, late);
  int bucket = 0;
  while (bucket < kLateBuckets - 1 && late * 1000.0 > kLateBoundsUs[bucket]) ++bucket;
  ++lateBuckets_[bucket];
}

void WebHost::speakerChanged(pc::Nanos t, const pc::SpeakerState& state) {
  if (!fast_) speaker_.speakerChanged(t, state);
}

void WebHost::userGesture() { speaker_.start(now()); }

std::string WebHost::statsJson() const {
  pc::StateWriter out;
  out.field("machineUs", whole(static_cast<double>(machineNow_) / 1000.0));
  out.field("yields", static_cast<int64_t>(yields_));
  out.field("framesAnnounced", static_cast<int64_t>(framesAnnounced_));
  out.field("framesShown", static_cast<int64_t>(framesShown_));
  out.field("frameNow", static_cast<int64_t>(frameNow()));
  out.field("lateFrames", static_cast<int64_t>(lateCount_));
  out.field("lateSumUs", whole(lateSumMs_ * 1000.0));
  out.field("lateMaxUs", whole(lateMaxMs_ * 1000.0));
  int64_t buckets[kLateBuckets];
  for (int i = 0; i < kLateBuckets; ++i) buckets[i] = static_cast<int64_t>(lateBuckets_[i]);
  out.intArray("lateBuckets", buckets, kLateBuckets);
  int64_t bounds[kLateBuckets - 1];
  for (int i = 0; i < kLateBuckets - 1; ++i) bounds[i] = whole(kLateBoundsUs[i]);
  out.intArray("lateBoundsUs", bounds, kLateBuckets - 1);
  out.field("busyLongestUs", whole(busyLongestMs_ * 1000.0));
  const int kept = std::min(stretchCount_, kStretches);
  int64_t ends[kStretches], lengths[kStretches];
  for (int i = 0; i < kept; ++i) {
    const int slot = (stretchCount_ - kept + i) % kStretches;
    ends[i] = whole(stretchEndMs_[slot] * 1000.0);
    lengths[i] = whole(stretchMs_[slot] * 1000.0);
  }
  out.intArray("busyEndsUs", ends, kept);
  out.intArray("busyLengthsUs", lengths, kept);
  out.field("lostUs", whole(static_cast<double>(lost_) / 1000.0));
  out.field("sound", int64_t{speaker_.started() ? 1 : 0});
  out.field("resumedAtUs", whole(resumedAtMs_ * 1000.0));
  return out.finish();
}

}  // namespace host::web

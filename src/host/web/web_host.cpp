#include "host/web/web_host.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "host/web/browser.h"
#include "host/web/browser_input.h"
#include "pc/host_api.h"

namespace host::web {
namespace {

// How soon after a wait the machine's frame clock notes the frame starts it passed (the page's
// clock has a resolution of 0.1 ms).
constexpr pc::Nanos kJustWoken = 1'000'000;
// How far past its start a wait that is not precise may end: it sleeps 4 ms at least, and the
// page's timers fire up to a millisecond or so late (web_page.js).
constexpr pc::Nanos kSleepReach = 6'000'000;

// Microseconds and counts are written as whole numbers.
int64_t whole(double value) { return std::llround(value); }

}  // namespace

WebHost::WebHost() : powerOn_(pageNow()) {}

pc::Nanos WebHost::pageTime() const {
  const double ms = pageNow() - powerOn_;
  const auto t = ms > 0.0 ? static_cast<pc::Nanos>(ms * 1e6) : pc::Nanos{0};
  return t > lost_ ? t - lost_ : pc::Nanos{0};
}

pc::Nanos WebHost::now() {
  lastNow_ = std::max(lastNow_, pageTime());  // never back, whatever the page's clock does
  return lastNow_;
}

void WebHost::waitUntil(pc::Nanos until) {
  const pc::Nanos started = now();
  if (wokeAt_ > 0) {
    const double busy = static_cast<double>(started - wokeAt_) / 1e6;
    busyLongestMs_ = std::max(busyLongestMs_, busy);
    if (busy > 2.0) {
      const int slot = stretchCount_++ % kStretches;
      stretchEndMs_[slot] = static_cast<double>(started) / 1e6;
      stretchMs_[slot] = busy;
    }
  }
  speaker_.feed(started);

  // A frame start is met precisely: the game samples the retrace bit in the frame's first half
  // millisecond. Any other wait may end a little late, but never past the next frame start.
  const pc::Nanos frameStart = pc::nextFrameStart();
  pc::Nanos wake = until;
  bool precise = until >= frameStart;
  if (!precise && frameStart - started < kSleepReach) {
    wake = frameStart;  // rather than sleeping through it
    precise = true;
  }
  waitTarget_ = wake;
  yieldUntil(powerOn_ + static_cast<double>(wake + lost_) / 1e6, precise);
  noteWakeUp(wake);
}

// The page may give the program its turn back much later than asked: a tab in the background,
// a page busy loading. The machine does not see that stretch; it goes on from where it waited,
// as if paused, so that its clocks never jump (a jump of a few ticks would make the game's
// start-up probe think the retrace cannot be polled).
void WebHost::noteWakeUp(pc::Nanos deadline) {
  const pc::Nanos woke = pageTime();
  wokeLate_ = woke > deadline ? woke - deadline : 0;
  if (wokeLate_ > kStall) lost_ += wokeLate_ - kStall;
  wokeAt_ = now();
}

void WebHost::frameStarted(uint64_t) {
  ++framesAnnounced_;
  // Straight after a wait that reached its deadline, that deadline was this frame's start.
  if (waitTarget_ > 0 && wokeAt_ >= waitTarget_ && now() - wokeAt_ < kJustWoken) {
    noteFrameLateness();
    waitTarget_ = 0;
  }
  followMouse();
  requestDraw();
}

void WebHost::drawFrame() {
  if (screen_.present(pc::framesBegun())) ++framesShown_;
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
  speaker_.speakerChanged(t, state);
}

void WebHost::userGesture() { speaker_.start(now()); }

std::string WebHost::statsJson() const {
  pc::StateWriter out;
  out.field("machineUs", whole(static_cast<double>(lastNow_) / 1000.0));
  out.field("framesAnnounced", static_cast<int64_t>(framesAnnounced_));
  out.field("framesShown", static_cast<int64_t>(framesShown_));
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
  return out.finish();
}

}  // namespace host::web

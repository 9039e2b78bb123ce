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

void appendField(std::string& out, const char* name, double value) {
  if (out.size() > 1) out += ',';
  out += '"';
  out += name;
  out += "\":";
  out += std::to_string(std::llround(value));
}

void appendArray(std::string& out, const char* name, const double* values, int count) {
  if (out.size() > 1) out += ',';
  out += '"';
  out += name;
  out += "\":[";
  for (int i = 0; i < count; ++i) {
    if (i > 0) out += ',';
    out += std::to_string(std::llround(values[i]));
  }
  out += ']';
}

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
  std::string out = "{";
  appendField(out, "machineUs", static_cast<double>(lastNow_) / 1000.0);
  appendField(out, "framesAnnounced", static_cast<double>(framesAnnounced_));
  appendField(out, "framesShown", static_cast<double>(framesShown_));
  appendField(out, "lateFrames", static_cast<double>(lateCount_));
  appendField(out, "lateSumUs", lateSumMs_ * 1000.0);
  appendField(out, "lateMaxUs", lateMaxMs_ * 1000.0);
  double buckets[kLateBuckets];
  for (int i = 0; i < kLateBuckets; ++i) buckets[i] = static_cast<double>(lateBuckets_[i]);
  appendArray(out, "lateBuckets", buckets, kLateBuckets);
  appendArray(out, "lateBoundsUs", kLateBoundsUs, kLateBuckets - 1);
  appendField(out, "busyLongestUs", busyLongestMs_ * 1000.0);
  const int kept = std::min(stretchCount_, kStretches);
  double ends[kStretches], lengths[kStretches];
  for (int i = 0; i < kept; ++i) {
    const int slot = (stretchCount_ - kept + i) % kStretches;
    ends[i] = stretchEndMs_[slot] * 1000.0;
    lengths[i] = stretchMs_[slot] * 1000.0;
  }
  appendArray(out, "busyEndsUs", ends, kept);
  appendArray(out, "busyLengthsUs", lengths, kept);
  appendField(out, "lostUs", static_cast<double>(lost_) / 1000.0);
  appendField(out, "sound", speaker_.started() ? 1.0 : 0.0);
  out += '}';
  return out;
}

}  // namespace host::web

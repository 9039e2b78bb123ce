#include "host/web/web_host.h"

#include <algorithm>
#include <cstdio>

#include "host/web/browser.h"
#include "host/web/browser_input.h"

namespace host::web {

WebHost::WebHost() : powerOn_(pageNow()) {}

pc::Nanos WebHost::now() {
  const double ms = pageNow() - powerOn_;
  const auto t = ms > 0.0 ? static_cast<pc::Nanos>(ms * 1e6) : pc::Nanos{0};
  lastNow_ = std::max(lastNow_, t);  // never back, whatever the page's clock does
  return lastNow_;
}

void WebHost::waitUntil(pc::Nanos until) {
  speaker_.feed(now(), false);
  waitTarget_ = until;
  yieldUntil(powerOn_ + static_cast<double>(until) / 1e6);
  wokeAt_ = now();
}

void WebHost::frameStarted(uint64_t frameNumber) {
  const pc::Nanos t = now();
  ++framesAnnounced_;
  // Straight after a wait that reached its deadline, that deadline was this frame's start.
  if (wokeAt_ >= waitTarget_ && waitTarget_ > 0 && t - wokeAt_ < 100'000) {
    const double late = static_cast<double>(wokeAt_ - waitTarget_) / 1e6;
    ++lateCount_;
    lateSumMs_ += late;
    lateMaxMs_ = std::max(lateMaxMs_, late);
    if (late > 2.0) ++lateOver2Ms_;
    waitTarget_ = 0;
  }
  followMouseMode();
  if (screen_.present(frameNumber)) ++framesShown_;
  speaker_.feed(t, true);
}

void WebHost::speakerChanged(pc::Nanos t, const pc::SpeakerState& state) {
  speaker_.speakerChanged(t, state);
}

void WebHost::userGesture() { speaker_.start(now()); }

std::string WebHost::statsJson() const {
  char text[320];
  std::snprintf(text, sizeof text,
                "{\"framesAnnounced\":%llu,\"framesShown\":%llu,\"lateFrames\":%llu,"
                "\"lateMeanMs\":%.4f,\"lateMaxMs\":%.4f,\"lateOver2Ms\":%llu,\"sound\":%s}",
                static_cast<unsigned long long>(framesAnnounced_),
                static_cast<unsigned long long>(framesShown_),
                static_cast<unsigned long long>(lateCount_),
                lateCount_ > 0 ? lateSumMs_ / static_cast<double>(lateCount_) : 0.0, lateMaxMs_,
                static_cast<unsigned long long>(lateOver2Ms_),
                speaker_.started() ? "true" : "false");
  return text;
}

}  // namespace host::web

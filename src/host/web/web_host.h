// The web host: the emulated PC in a browser page.
//
// Machine time is the page's clock (performance.now()) since power-on. Every wait of the machine,
// and so every retrace wait and every empty keyboard poll, gives the browser its turn until the
// wait's end (the program is built with Asyncify, so it resumes where it waited). Frames begin by
// the emulated adapter's own clock, 70 Hz on VGA and 60 Hz on EGA and CGA, against that clock,
// whatever the monitor's rate; each is drawn on the canvas as it begins. The speaker is rendered
// from its time-stamped changes and played through Web Audio.
#pragma once
#include <cstdint>
#include <string>

#include "host/web/canvas_screen.h"
#include "host/web/speaker_output.h"
#include "pc/machine.h"

namespace host::web {

class WebHost final : public pc::Host {
 public:
  WebHost();

  pc::Nanos now() override;
  void waitUntil(pc::Nanos until) override;
  void frameStarted(uint64_t frameNumber) override;
  void speakerChanged(pc::Nanos t, const pc::SpeakerState& state) override;

  // The player pressed a key or clicked: the moment a page may start its sound.
  void userGesture();
  // The host's measurements as a JSON object: frames shown, and how late the frame starts were
  // served after the deadlines of the adapter's clock.
  std::string statsJson() const;

 private:
  double powerOn_;             // page milliseconds at power-on
  pc::Nanos lastNow_ = 0;
  CanvasScreen screen_;
  SpeakerOutput speaker_;

  // The frame clock's accuracy: after each wait that ended at its deadline and began a frame,
  // how long after the deadline the program was running again.
  pc::Nanos waitTarget_ = 0;
  pc::Nanos wokeAt_ = 0;
  uint64_t framesAnnounced_ = 0;
  uint64_t framesShown_ = 0;
  uint64_t lateCount_ = 0;
  double lateSumMs_ = 0.0;
  double lateMaxMs_ = 0.0;
  uint64_t lateOver2Ms_ = 0;
};

}  // namespace host::web

// The web host: the emulated PC in a browser page.
//
// Machine time moves only in the machine's waits, each of which ends exactly at its deadline, and
// follows the page's clock (performance.now()) since power-on through them, paused while the page
// holds the program back (a tab in the background) or the game computes for long. Keys and mouse
// changes go into the machine at the end of the wait they came in, and into the play log
// (play_log.h), which the page keeps in IndexedDB: the next visit replays it at full speed and
// goes on where the game was left. Every wait of the machine, and so every retrace wait
// and every empty keyboard poll, gives the browser its turn until the wait's end (the program is
// built with Asyncify, so it resumes where it waited). Frames begin by the emulated adapter's own
// clock, 70 Hz on VGA and 60 Hz on EGA and CGA, against that clock, whatever the monitor's rate;
// a wait that ends at a frame start wakes there as precisely as the page can, any other sleeps
// 4 ms at least (the game's idle steps are far shorter) but never past the next frame start.
// The speaker is rendered from its time-stamped changes and played through Web Audio.
//
// While the game only waits for the player (idle_watch.h), a wait runs on, the page left alone, to
// the tick count's next move or the player's next input, which ends it at the machine time it
// came (play_log.h), or to a short press's release, or a few milliseconds while the sound wants
// feeding. The frames whose picture changes meanwhile (the blink of the text mode, what the game
// drew before it waited) are drawn by the page from video memory as the game left it.
//
// A frame that has begun, if its picture may differ from the one shown, asks the page for a
// drawing at its next display refresh, and the picture is rendered then (drawFrame), while the
// program waits: video memory changes only while the
// program runs, so that is the picture the frame began with or a later one, and no drawing is
// made that the display would never show. Rendering at the frame's start instead would take a
// millisecond or so from the frame's first moments, and the game samples the retrace bit, set for
// only the first half millisecond of a frame, with short idle steps between its reads.
#pragma once
#include <cstdint>
#include <string>

#include <vector>

#include "host/support/play_log.h"
#include "host/support/script_player.h"
#include "host/web/canvas_screen.h"
#include "host/web/player_input.h"
#include "host/web/speaker_output.h"
#include "pc/host_api.h"

namespace host::web {

class WebHost final : public pc::Host, public PlayerInput, private ScriptPlayer::Steps {
 public:
  explicit WebHost(PlayRecorder& recorder);

  pc::Nanos now() override { return machineNow_; }
  void waitUntil(pc::Nanos until) override;
  void frameStarted(uint64_t frameNumber) override;
  void speakerChanged(pc::Nanos t, const pc::SpeakerState& state) override;

  // The player's keys and mouse (browser_input.cpp). During a replay a key or a click takes the
  // game over; at full speed they wait for its end.
  void playerKey(uint8_t code, bool extended) override;
  void playerMouse(int x, int y, uint16_t buttons) override;
  // While the program sleeps in a wait that runs on, the time an input now would go in at.
  pc::Nanos machineTime() override;
  // Plays the steps of a log (its disk's answers from `disk`), with `fast` at full speed,
  // showing and sounding nothing, handing the game over at the log's end.
  void startReplay(std::vector<ScriptStep> steps, pc::DiskReplay& disk, bool fast);
  bool replaying() const { return replaying_; }

  // The player pressed a key or clicked: the moment a page may start its sound.
  void userGesture();
  // The page's display refresh after a frame has begun: the picture is rendered and drawn.
  void drawFrame();
  // The host's measurements as a JSON object: the display frame running now (frameNow: the
  // machine's while it runs, the page clock's while it sleeps), the program's yields to the
  // page, frames shown,
  // how late the program ran again after the frame starts it waited for, and the longest
  // stretches it ran without waiting.
  std::string statsJson() const;

 private:
  // Machine time: the page's clock since power-on, less what the page held the program back
  // beyond kStall after a wait had ended (timers of a page in the foreground are late by a few
  // milliseconds at most).
  static constexpr pc::Nanos kStall = 10'000'000;
  pc::Nanos pageTime() const;
  pc::Nanos sleepUntilInput(pc::Nanos until, pc::Nanos end);
  void noteWakeUp(pc::Nanos deadline);
  void noteFrameLateness();
  void run(const ScriptStep& step) override;
  void runReplaySteps(uint64_t framesBegun);
  void endReplay();
  void applyInput(const ScriptStep& step);
  void queueInput(const ScriptStep& step);

  PlayRecorder& recorder_;
  double powerOn_;  // page milliseconds at power-on
  pc::Nanos lost_ = 0;
  pc::Nanos machineNow_ = 0;
  std::vector<ScriptStep> queued_;
  pc::Nanos queuedAt_ = 0;  // the page's clock when the first of them came
  int queuedX_ = -1, queuedY_ = -1;
  uint16_t queuedButtons_ = 0;
  ScriptPlayer replay_;
  ReplayChecks checks_;
  bool replaying_ = false;
  bool fast_ = false;
  double lastFastYield_ = 0.0;
  double resumedAtMs_ = 0.0;  // page milliseconds from power-on to the end of a resuming replay
  CanvasScreen screen_;
  bool drawPending_ = false;  // a drawing was asked of the page and has not been made
  bool runningOn_ = false;    // the program sleeps in a wait that runs on
  double pageTimeOf(pc::Nanos t) const;  // machine time to page milliseconds
  uint64_t frameNow() const;             // the display frame running now, begun or not
  void drawWhileAsleep();
  SpeakerOutput speaker_;

  pc::Nanos waitTarget_ = 0;
  pc::Nanos wokeAt_ = 0;
  pc::Nanos wokeLate_ = 0;  // how long after its deadline the last wait ended

  // The frame clock's accuracy: after each wait that ended at its deadline and began a frame,
  // how late the program ran again, counted by upper bounds in microseconds (the last count:
  // later than the last bound).
  static constexpr int kLateBuckets = 7;
  static constexpr double kLateBoundsUs[kLateBuckets - 1] = {500, 1000, 2000, 4000, 8000, 16000};
  uint64_t yields_ = 0;  // the program's turns given to the page
  uint64_t framesAnnounced_ = 0;
  uint64_t framesShown_ = 0;
  uint64_t lateCount_ = 0;
  double lateSumMs_ = 0.0;
  double lateMaxMs_ = 0.0;
  uint64_t lateBuckets_[kLateBuckets] = {};

  // Stretches that the program ran without a wait (the computer thinking, a screen being drawn):
  // the longest, and the most recent ones over 2 ms, when each ended (machine time) and how long
  // it was.
  static constexpr int kStretches = 16;
  double busyLongestMs_ = 0.0;
  double stretchEndMs_[kStretches] = {};
  double stretchMs_[kStretches] = {};
  int stretchCount_ = 0;
};

}  // namespace host::web

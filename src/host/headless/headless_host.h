// The headless host: no window, no sound device, and a virtual clock that moves only when the
// game waits, so a run is as fast as the CPU allows and exactly repeatable. Input comes from a
// script (script.h) whose steps fall due in machine time; the run can end with a screenshot, a
// state file and a recording of the speaker.
#pragma once
#include <cstdint>
#include <vector>

#include "host/support/play_log.h"
#include "host/support/script.h"
#include "host/support/script_player.h"
#include "host/headless/speaker_recording.h"
#include "host/support/game_program.h"
#include "host/support/options.h"
#include "pc/host_api.h"

namespace host {

class HeadlessHost : public pc::Host, private ScriptPlayer::Steps {
 public:
  // `maxFrames` 0: no limit.
  HeadlessHost(std::vector<ScriptStep> steps, uint64_t maxFrames, bool recordSpeaker);

  pc::Nanos now() override { return now_; }
  // Runs the script steps that are due, sets the clock to `until`, then runs the steps that
  // wait for that time (`at`).
  void waitUntil(pc::Nanos until) override;
  // Ends the run (status 0) once every step has run and the last wait has passed.
  void keyboardEmpty() override;
  // Runs the steps that wait for this frame; ends the run (status 3) at the frame limit.
  void frameStarted(uint64_t frameNumber) override;
  void speakerChanged(pc::Nanos t, const pc::SpeakerState& state) override;

  // A play log's waits run on while the game only waits, to where they ended in the live run
  // (replayWaitEnd).
  void runOnIdleWaits() { runsOnIdle_ = true; }
  bool scriptFinished() const;
  const std::vector<pc::SpeakerChange>& speakerChanges() const { return speakerChanges_; }

 private:
  void run(const ScriptStep& step) override;

  ScriptPlayer script_;
  bool runsOnIdle_ = false;
  ReplayChecks checks_;
  pc::Nanos now_ = 0;
  uint64_t maxFrames_;
  bool recordSpeaker_;
  std::vector<pc::SpeakerChange> speakerChanges_;
};

// The whole headless run: reads and checks the script and the output paths (status 2 and a
// message on standard error if either is bad), powers the machine on with the host installed,
// runs `program` until it returns or the host ends it, writes the --screenshot, --state and
// --audio files, and returns the exit status: 0 done, 1 an output could not be written,
// 2 bad script or output path, 3 the frame limit was reached, 4 a replayed play log came out
// differently from its recording.
int runHeadless(const Options& options, Program program);

}  // namespace host

// Running a script's steps as machine time passes: the one timetable of the headless host, the
// window's replays and the page's. `wait N` holds the steps after it until N display frames have
// begun, `at T` until machine time T, and `check N` until frame N has begun; every other step is
// handed to the host when its turn comes.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "host/support/script.h"
#include "pc/host_api.h"

namespace host {

class ScriptPlayer {
 public:
  class Steps {
   public:
    virtual ~Steps() = default;
    // Runs one step: key, code, mouse, PRTSC, shot, state, check or end. It may throw
    // pc::MachineStop.
    virtual void run(const ScriptStep& step) = 0;
  };

  ScriptPlayer() = default;
  explicit ScriptPlayer(std::vector<ScriptStep> steps) : steps_(std::move(steps)) {}

  // Runs every step that is due with `framesBegun` display frames begun at machine time `now`.
  void runDue(uint64_t framesBegun, pc::Nanos now, Steps& host);
  // Every step has run and the last wait has passed.
  bool finished(uint64_t framesBegun, pc::Nanos now) const;
  // Where a wait of the machine that may run on (play_log.h) must end for the steps, at
  // `framesBegun` frames and machine time `now`: the time of the `at` or the frame start of the
  // `wait` that holds the next step; while only checks hold it (they are made as their frames
  // are announced, wherever a wait ends), the time of the first `at` after them, or the start of
  // the frame of the check before any other step; kNever when no step is left to wait for.
  static constexpr pc::Nanos kNever = ~pc::Nanos{0};
  pc::Nanos nextTime(uint64_t framesBegun, pc::Nanos now) const;
  // Every step has been handed over (a last wait may still be running).
  bool usedUp() const { return next_ == steps_.size(); }
  // No more steps: the player takes the game over.
  void stop() { next_ = steps_.size(); }

 private:
  std::vector<ScriptStep> steps_;
  size_t next_ = 0;
  // steps_[next_] runs once this many display frames have begun and machine time has reached
  // nextTime_. A `wait N` sets the frame N frames on, so the step after it runs at the start of
  // the Nth frame from the wait.
  uint64_t nextFrame_ = 0;
  pc::Nanos nextTime_ = 0;
};

}  // namespace host

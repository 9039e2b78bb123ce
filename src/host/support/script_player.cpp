/*
 * Steps run in order from one cursor, next_, held back by a frame gate and a time gate. runDue
 * moves the cursor and sets the gates. nextTime and finished only read them, so asking how far a
 * wait may go changes nothing.
 */
#include "host/support/script_player.h"

#include <algorithm>

namespace host {

void ScriptPlayer::runDue(uint64_t framesBegun, pc::Nanos now, Steps& host) {
  using Kind = ScriptStep::Kind;
  while (next_ < steps_.size() && framesBegun >= nextFrame_ && now >= nextTime_) {
    const ScriptStep& step = steps_[next_];
    // Leaves before the cursor moves, so an early check stays next and is tried again on a later
    // call.
    if (step.kind == Kind::Check && framesBegun < step.number) return;
    ++next_;
    switch (step.kind) {
      case Kind::Wait:
        // Counts from the current frame: `wait 3` reached at frame 10 opens the gate at 13.
        nextFrame_ = framesBegun + step.value;
        break;
      case Kind::At:
        nextTime_ = step.number;
        break;
      default:
        host.run(step);
        break;
    }
  }
}

pc::Nanos ScriptPlayer::nextTime(uint64_t framesBegun, pc::Nanos now) const {
  using Kind = ScriptStep::Kind;
  if (usedUp()) return kNever;
  pc::Nanos due = now;
  if (framesBegun < nextFrame_) due = std::max(due, pc::frameStartOf(nextFrame_));
  if (now < nextTime_) due = std::max(due, nextTime_);
  if (due > now) return due;
  const ScriptStep& held = steps_[next_];
  if (held.kind != Kind::Check || framesBegun >= held.number) return now;  // due now
  for (size_t i = next_ + 1; i < steps_.size(); ++i) {
    const ScriptStep& step = steps_[i];
    if (step.kind == Kind::At) return std::max(now, step.number);
    if (step.kind != Kind::Check) return std::max(now, pc::frameStartOf(held.number));
  }
  return kNever;
}

bool ScriptPlayer::finished(uint64_t framesBegun, pc::Nanos now) const {
  return usedUp() && framesBegun >= nextFrame_ && now >= nextTime_;
}

}  // namespace host

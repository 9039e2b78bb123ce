#include "host/support/script_player.h"

namespace host {

void ScriptPlayer::runDue(uint64_t framesBegun, pc::Nanos now, Steps& host) {
  using Kind = ScriptStep::Kind;
  while (next_ < steps_.size() && framesBegun >= nextFrame_ && now >= nextTime_) {
    const ScriptStep& step = steps_[next_];
    if (step.kind == Kind::Check && framesBegun < step.number) return;
    ++next_;
    switch (step.kind) {
      case Kind::Wait:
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

bool ScriptPlayer::finished(uint64_t framesBegun, pc::Nanos now) const {
  return usedUp() && framesBegun >= nextFrame_ && now >= nextTime_;
}

}  // namespace host

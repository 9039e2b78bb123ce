// Timer channel 2 and the speaker gate: the port side of the PC speaker.
//
// Port 43h takes the timer's control word; only words for channel 2 matter here, and of them the
// access mode (low byte, high byte, or low then high). The count then arrives on port 42h and takes
// effect once complete (with the high byte in the low-then-high mode). Every counting mode is
// heard as mode 3's square wave, the one the game sets. Port 61h reads back the last byte written,
// as the PPI's output port does; it is 0 at power-on (gate and speaker off).
#include "pc/speaker.h"

namespace pc {
namespace {

enum class Access : uint8_t { LowByte = 1, HighByte = 2, LowThenHigh = 3 };

struct TimerChannel2 {
  Access access = Access::LowThenHigh;
  bool expectHighByte = false;  // the low/high flip-flop
  uint8_t lowByte = 0;
  uint16_t divisor = 0;  // 0 counts as 65536
};

struct Speaker {
  TimerChannel2 timer;
  uint8_t port61 = 0;
  SpeakerState heard{};  // the state last announced to the host
};

Speaker speaker;

void announceIfChanged() {
  const SpeakerState now = speakerState();
  const bool changed = now.sounding != speaker.heard.sounding ||
                       (now.sounding && now.divisor != speaker.heard.divisor);
  speaker.heard = now;
  if (changed) host().speakerChanged(host().now(), now);
}

void timerControl(uint8_t value) {
  if ((value >> 6) != 2) return;           // another channel, or a read-back command
  const uint8_t access = (value >> 4) & 3;
  if (access == 0) return;                 // counter latch: nothing to hear
  speaker.timer.access = static_cast<Access>(access);
  speaker.timer.expectHighByte = false;
}

void timerData(uint8_t value) {
  TimerChannel2& t = speaker.timer;
  switch (t.access) {
    case Access::LowByte:
      t.divisor = value;
      break;
    case Access::HighByte:
      t.divisor = static_cast<uint16_t>(value << 8);
      break;
    case Access::LowThenHigh:
      if (!t.expectHighByte) {
        t.lowByte = value;
        t.expectHighByte = true;
        return;
      }
      t.divisor = static_cast<uint16_t>(value << 8 | t.lowByte);
      t.expectHighByte = false;
      break;
  }
  announceIfChanged();
}

}  // namespace

void timerPortOut(uint16_t port, uint8_t value) {
  if (port == 0x43) timerControl(value);
  if (port == 0x42) timerData(value);
}

void speakerPortOut(uint8_t value) {
  speaker.port61 = value;
  announceIfChanged();
}

uint8_t speakerPortIn() { return speaker.port61; }

SpeakerState speakerState() {
  SpeakerState s;
  s.sounding = (speaker.port61 & 3) == 3;
  s.divisor = speaker.timer.divisor;
  return s;
}

void resetSpeaker() {
  const bool wasSounding = speaker.heard.sounding;
  speaker = Speaker{};
  if (wasSounding) host().speakerChanged(host().now(), speaker.heard);
}

}  // namespace pc

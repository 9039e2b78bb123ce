// Square-wave tones on the PC speaker: timer channel 2 sets the pitch, port 61h gates it, and
// every length is counted in vertical-retrace periods.
#include "devices/sound.h"

#include "common/int16.h"
#include "devices/retrace.h"
#include "pc/ports.h"

uint8_t savedSpeakerBits = 0;

namespace {

constexpr uint16_t kTimerChannel2Port = 0x42;
constexpr uint16_t kTimerControlPort = 0x43;
constexpr uint16_t kSpeakerPort = 0x61;
constexpr uint8_t kSpeakerGateBits = 0x03;     // bit 0 timer gate, bit 1 speaker data
constexpr uint8_t kChannel2SquareWave = 0xB6;  // channel 2, low then high byte, mode 3, binary
constexpr int32_t kToneConstant = 1331000;

}  // namespace

void speakerOn() {
  savedSpeakerBits = pc::inPortByte(kSpeakerPort);
  pc::outPortByte(kSpeakerPort, static_cast<uint8_t>(savedSpeakerBits | kSpeakerGateBits));
}

// Port 61h as speakerOn found it: bits 0 and 1 go back to what they were, not simply to 0.
void speakerOff() { pc::outPortByte(kSpeakerPort, savedSpeakerBits); }

// The divisor is 1331000 div f (signed, truncating), of which the timer gets the low 16 bits; a
// pitch f sounds at about 0.896 f. For f = 0 the 8086 division leaves all one bits: FFFFh, the
// lowest pitch the timer makes.
void setToneFrequency(int16_t f) {
  const int32_t quotient = f == 0 ? -1 : kToneConstant / f;
  const uint16_t divisor = static_cast<uint16_t>(quotient & 0xFFFF);
  pc::outPortByte(kTimerControlPort, kChannel2SquareWave);
  pc::outPortByte(kTimerChannel2Port, static_cast<uint8_t>(divisor & 0xFF));
  pc::outPortByte(kTimerChannel2Port, static_cast<uint8_t>(divisor >> 8));
}

void playTone(int16_t f, int16_t n) {
  setToneFrequency(f);
  speakerOn();
  for (int16_t i = 0; i < n; ++i) waitRetrace();
  speakerOff();
}

// Eight frames rising from 50 to 1450; the speaker is on before the first pitch is set.
void playSweep() {
  speakerOn();
  for (int16_t f = 50; f < 1500; f = i16(f + 200)) {
    setToneFrequency(f);
    waitRetrace();
  }
  speakerOff();
}

void playBlip() {
  playTone(200, 1);
  playTone(1000, 1);
}

void resetSoundState() { savedSpeakerBits = 0; }

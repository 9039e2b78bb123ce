// The keyboard buffer and DOS direct console input.
//
// The buffer is a ring of key codes, far larger than the BIOS's 15 keys, so that a script or a
// fast typist never loses type-ahead. A key without a character takes two places: 0, then its scan
// code. When the buffer is full a new key is dropped, as the BIOS drops it (without the beep).
#include "pc/keyboard.h"

#include <cstddef>

#include "pc/frame_clock.h"
#include "pc/idle_watch.h"
#include "pc/machine.h"

namespace pc {
namespace {

constexpr Nanos kEmptyPollNanos = 1'000'000;
constexpr size_t kBufferSize = 4096;

struct KeyboardBuffer {
  uint8_t codes[kBufferSize];
  size_t head = 0;   // next code to take
  size_t count = 0;  // codes waiting
};

KeyboardBuffer buffer;

bool push(uint8_t code) {
  noteMachineActivity();  // the next wait must not run on before the program has seen it
  if (buffer.count == kBufferSize) return false;
  buffer.codes[(buffer.head + buffer.count) % kBufferSize] = code;
  ++buffer.count;
  return true;
}

}  // namespace

void keyboardPushCharacter(uint8_t code) { push(code); }

void keyboardPushExtended(uint8_t scanCode) {
  if (kBufferSize - buffer.count < 2) return;  // never half a key
  push(0);
  push(scanCode);
}

bool keyboardBufferEmpty() { return buffer.count == 0; }

void keyboardClear() {
  buffer.head = 0;
  buffer.count = 0;
}

uint8_t dosDirectConsoleInput() {
  if (buffer.count > 0) {
    const uint8_t code = buffer.codes[buffer.head];
    buffer.head = (buffer.head + 1) % kBufferSize;
    --buffer.count;
    noteMachineActivity();
    return code;
  }
  noteBusyRead(BusyRead::keyboard);
  host().keyboardEmpty();
  advanceTime(host().now() + kEmptyPollNanos);
  return 0;
}

}  // namespace pc

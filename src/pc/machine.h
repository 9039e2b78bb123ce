// The emulated PC's link to the host under it: the machine's clock, the host's chance to serve its
// own events while the game waits, and the notices the host acts on (a display frame has begun,
// the speaker changed, the keyboard was found empty).
//
// Game code never includes this header; it reaches the machine through the service headers of
// this folder (ports.h, video_memory.h, bios_video.h, bios_clock.h, keyboard.h, dos_files.h,
// mouse_driver.h). Hosts include host_api.h, which lists what they may call.
#pragma once
#include <cstdint>

namespace pc {

// Time of the machine in nanoseconds since it was switched on. On the window host it is real
// time; on the headless host it is virtual time that moves only when the game waits.
using Nanos = uint64_t;

struct SpeakerState {
  bool sounding = false;   // timer channel 2 gate (port 61h bit 0) and speaker data (bit 1) both set
  uint16_t divisor = 0;    // the channel 2 reload value; 0 counts as 65536
};

// One change of the speaker: its output from machine time t on, as hosts queue and record them.
struct SpeakerChange {
  Nanos t;
  SpeakerState state;
};

class Host {
 public:
  virtual ~Host() = default;
  // The machine's clock, never going back.
  virtual Nanos now() = 0;
  // Let the machine's time reach `until` (it is never before now()). The window host pumps its
  // events and sleeps; the headless host moves its virtual clock and runs the script steps that
  // fall due. Either may throw MachineStop.
  virtual void waitUntil(Nanos until) = 0;
  // A keyboard poll found the buffer empty; called before the poll's short idle wait. The headless
  // host ends its run here once its script is used up.
  virtual void keyboardEmpty() {}
  // Display frame `frameNumber` (counted from 1) has begun: what video memory holds now is the
  // picture of the frame that just ended. Hosts present it. While the machine waits, every frame
  // is announced at its own start; frames that passed while the game ran without waiting (on a
  // real-time host) are announced once, by the latest number.
  virtual void frameStarted(uint64_t frameNumber) { (void)frameNumber; }
  // The speaker's output changed at machine time t.
  virtual void speakerChanged(Nanos t, const SpeakerState& state) { (void)t; (void)state; }
};

// Installs the host (nullptr: the built-in host, a virtual clock with no input at all, for unit
// tests, benchmarks and tools).
void setHost(Host* host);
Host& host();

// Thrown from inside a host call to end the program at once: the window was closed, the script is
// used up, the frame limit was reached. The host's run function catches it; game code never does.
struct MachineStop {
  int exitStatus;
};

// Puts the whole machine back to power-on: memory, registers, cursor, keyboard buffer, speaker,
// mouse, open files, frame count. The host stays installed; when it is the built-in host, its
// clock also goes back to 0 (another host's clock runs on). Every power-on runs it (power_on.h);
// tests call it alone to start clean.
void resetMachine();

// The built-in host's clock goes back to 0; nothing happens when another host is installed.
void rewindBuiltInClock();

}  // namespace pc

// The display's frame clock.
//
// Frame k (k = 0 at the last adapter change or reset, the epoch) begins at
//   epoch + floor(k * 1e9 / rate)  nanoseconds,
// computed from k each time, so the frames never drift however long the machine runs. The
// vertical retrace takes the first kRetraceNanos of every frame; input status bit 3 is set then.
//
// The game waits for the retrace by reading 3DAh in tight loops. Running those loops read by read
// would cost thousands of host calls per frame, so once two reads of 3DAh in a row, with no other
// passing of time in between, have seen the same bit, the game is spinning on it: the third such
// read lets machine time run on to the next change of the bit and sees the new value. The second
// read still samples the bit as it stands, because it may be the first read of a new loop that
// waits for the opposite value (the start-up probe can end on a read of 0 right before the first
// retrace wait, which must then see 0 and go on to wait for the frame start, not skip a frame).
// A read after anything else that took time (a key poll, a tick read) samples the bit as it
// stands, except that a read which finds the bit clear although a frame has begun since the
// previous read reports the retrace all the same: a game polling the bit would have seen that
// pulse, and only a host that woke late (a busy real-time host, a long drawing) can have missed
// it. Without this a late wake during the start-up probe would make the whole run unpaced.
//
// "Wait while the bit is 1, then while it is 0" therefore ends exactly at the next frame start
// after at most five reads, as it would on the real adapter, and never spins.
#include "pc/frame_clock.h"

#include "pc/idle_watch.h"

namespace pc {
namespace {

// About the length of the vertical sync and its porches at the line rates of these adapters.
constexpr Nanos kRetraceNanos = 500'000;
constexpr Nanos kIdleNanos = 100'000;
constexpr uint64_t kNanosPerSecond = 1'000'000'000;
constexpr uint8_t kRetraceBits = 0x09;  // bit 3 vertical retrace, bit 0 display disabled

struct FrameClock {
  int16_t videoType = VGA;
  bool retraceAvailable = true;
  Nanos epoch = 0;               // the start of frame 0 of the present rate
  uint64_t framesBeforeEpoch = 0;
  uint64_t framesSinceEpoch = 0;  // frame starts noted since the epoch
  uint64_t timeMoves = 0;         // how many times advanceTime has run
  bool statusReadBefore = false;
  int sameStatusReads = 0;        // reads in a row, with no time passing between, that saw lastStatus
  Nanos lastStatusReadAt = 0;
  uint64_t timeMovesAtStatusRead = 0;
  uint8_t lastStatus = 0;
};

FrameClock clock;

uint64_t frameRate(int16_t videoType) { return videoType == VGA ? 70 : 60; }

// The products below fit in 64 bits for the first eight years of machine time, and the frame
// clock is read at every retrace wait: within those years the arithmetic is the processor's own
// 64 bits, beyond them it takes 128.
constexpr uint64_t kMax64BitFrames = ~uint64_t{0} / kNanosPerSecond;
constexpr uint64_t kMax64BitNanos = ~uint64_t{0} / 70 - 1;  // 70 Hz, the highest rate

Nanos frameStart(uint64_t k) {
  const uint64_t rate = frameRate(clock.videoType);
  if (k <= kMax64BitFrames) return clock.epoch + k * kNanosPerSecond / rate;
  return clock.epoch +
         static_cast<Nanos>(static_cast<unsigned __int128>(k) * kNanosPerSecond / rate);
}

// The frame running at time t: the largest k with frameStart(k) <= t.
uint64_t frameAt(Nanos t) {
  if (t < clock.epoch) return 0;
  const uint64_t rate = frameRate(clock.videoType);
  const uint64_t d = t - clock.epoch;
  if (d <= kMax64BitNanos) return ((d + 1) * rate - 1) / kNanosPerSecond;
  return static_cast<uint64_t>(((static_cast<unsigned __int128>(d) + 1) * rate - 1) /
                               kNanosPerSecond);
}

bool inRetrace(Nanos t) { return t < frameStart(frameAt(t)) + kRetraceNanos; }

Nanos nextStatusChange(Nanos t) {
  const uint64_t k = frameAt(t);
  const Nanos retraceEnd = frameStart(k) + kRetraceNanos;
  return t < retraceEnd ? retraceEnd : frameStart(k + 1);
}

uint8_t statusAt(Nanos t) { return inRetrace(t) ? kRetraceBits : 0; }

// Counts the frames begun by time t. Frames that a real-time host let pass while the game was busy
// are counted but announced once, by the latest: there is only one picture to show for them.
void noteFramesUpTo(Nanos t) {
  const uint64_t k = frameAt(t);
  if (k <= clock.framesSinceEpoch) return;
  clock.framesSinceEpoch = k;
  host().frameStarted(framesBegun());
}

}  // namespace

void installAdapter(int16_t videoType) {
  if (videoType == clock.videoType) return;
  const Nanos now = host().now();
  noteFramesUpTo(now);
  // The new rate starts with a fresh frame now, as a monitor resynchronises on a mode change.
  clock.framesBeforeEpoch += clock.framesSinceEpoch;
  clock.framesSinceEpoch = 0;
  clock.epoch = now;
  clock.videoType = videoType;
  clock.statusReadBefore = false;
}

int16_t installedAdapter() { return clock.videoType; }

void setRetraceAvailable(bool available) { clock.retraceAvailable = available; }

Nanos framePeriod() { return kNanosPerSecond / frameRate(clock.videoType); }

Nanos nextFrameStart() { return frameStart(clock.framesSinceEpoch + 1); }

Nanos frameStartOf(uint64_t frameNumber) {
  return frameStart(frameNumber > clock.framesBeforeEpoch ? frameNumber - clock.framesBeforeEpoch
                                                          : 0);
}

uint64_t framesBegun() { return clock.framesBeforeEpoch + clock.framesSinceEpoch; }

uint64_t frameRunningAt(Nanos t) {
  const uint64_t k = frameAt(t);
  return clock.framesBeforeEpoch + (k > clock.framesSinceEpoch ? k : clock.framesSinceEpoch);
}

void advanceTime(Nanos until) {
  ++clock.timeMoves;
  // The host may ask whether this wait could run on (idle_watch.h) for as long as it lasts.
  struct IdleWait {
    IdleWait() { idleWaitBegins(); }
    ~IdleWait() { idleWaitEnds(); }
  } idleWait;
  for (;;) {
    const Nanos now = host().now();
    noteFramesUpTo(now);
    if (now >= until) return;
    // Stop at each frame start on the way, so the host hears of it at its own instant.
    const Nanos next = frameStart(clock.framesSinceEpoch + 1);
    host().waitUntil(next <= until ? next : until);
  }
}

void idleBriefly() { advanceTime(host().now() + kIdleNanos); }

uint8_t readInputStatus() {
  noteMachineActivity();  // the retrace bit shows time finer than any idle wait may take
  if (!clock.retraceAvailable) {
    idleBriefly();
    return 0;
  }
  const Nanos now = host().now();
  uint8_t status = statusAt(now);
  if (status == 0 && clock.statusReadBefore && frameAt(now) > frameAt(clock.lastStatusReadAt))
    status = kRetraceBits;  // the pulse of a frame begun since the last read, missed by the host
  const bool spinning = clock.statusReadBefore && clock.timeMovesAtStatusRead == clock.timeMoves;
  const bool repeated = spinning && status == clock.lastStatus;
  if (repeated && clock.sameStatusReads >= 2) {
    const Nanos change = nextStatusChange(now);
    advanceTime(change);
    // What the bit became at that instant, even if a real-time host woke a little late.
    status = statusAt(change);
    clock.sameStatusReads = 1;
  } else {
    clock.sameStatusReads = repeated ? clock.sameStatusReads + 1 : 1;
  }
  clock.statusReadBefore = true;
  clock.lastStatusReadAt = host().now();
  clock.timeMovesAtStatusRead = clock.timeMoves;
  clock.lastStatus = status;
  return status;
}

void resetFrameClock() {
  const bool retraceAvailable = clock.retraceAvailable;  // the host's choice, not the machine's
  clock = FrameClock{};
  clock.retraceAvailable = retraceAvailable;
  clock.epoch = host().now();
}

}  // namespace pc

// The watch over the program's busy reads.
#include "pc/idle_watch.h"

#include "pc/picture_changes.h"

namespace pc {
namespace {

struct IdleWatch {
  uint8_t readsSeen = 0;  // the kinds of busy read made since the last activity
  bool nextWaitIdle = false;
  bool waitIdle = false;  // the wait under way belongs to a round that changed nothing
  uint64_t pictureChanges = 0;
  bool tickSeen = false;
  Nanos tickMovesAt = 0;  // when the count last read moves on
};

IdleWatch watch;

}  // namespace

void noteBusyRead(BusyRead read) {
  const auto kind = static_cast<uint8_t>(read);
  if (pictureChangeCount() != watch.pictureChanges) {
    watch.pictureChanges = pictureChangeCount();
    watch.readsSeen = 0;
  }
  watch.nextWaitIdle = (watch.readsSeen & kind) != 0;
  watch.readsSeen |= kind;
}

void noteTickCountSeen(Nanos movesAt) {
  watch.tickSeen = true;
  watch.tickMovesAt = movesAt;
}

void noteMachineActivity() {
  watch.readsSeen = 0;
  watch.nextWaitIdle = false;
  watch.waitIdle = false;  // a key or the mouse came in during the wait: it ends when asked
}

void idleWaitBegins() {
  watch.waitIdle = watch.nextWaitIdle;
  watch.nextWaitIdle = false;
}

void idleWaitEnds() { watch.waitIdle = false; }

Nanos idleWaitEnd() {
  // Keys and mouse moves come from the host's input, which ends the wait; a change to the picture
  // during the wait is the mouse pointer moving.
  if (!watch.waitIdle || pictureChangeCount() != watch.pictureChanges) return 0;
  if ((watch.readsSeen & static_cast<uint8_t>(BusyRead::tickCount)) == 0) return kWaitForInput;
  // The count has moved since the program last looked: it must see that first.
  if (!watch.tickSeen || host().now() >= watch.tickMovesAt) return 0;
  return watch.tickMovesAt;
}

void resetIdleWatch() { watch = IdleWatch{}; }

}  // namespace pc

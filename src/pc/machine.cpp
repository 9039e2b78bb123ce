// The link between the emulated PC and the host under it, and the built-in host: a virtual
// clock with no input at all, for unit tests, benchmarks and tools.
#include "pc/machine.h"

namespace pc {
namespace {

// Time moves only when the machine waits, and jumps straight to the end of each wait.
class VirtualClockHost final : public Host {
 public:
  Nanos now() override { return now_; }
  void waitUntil(Nanos until) override {
    if (until > now_) now_ = until;
  }
  void rewind() { now_ = 0; }

 private:
  Nanos now_ = 0;
};

VirtualClockHost builtInHost;
Host* installedHost = &builtInHost;

}  // namespace

void setHost(Host* h) { installedHost = h != nullptr ? h : &builtInHost; }

Host& host() { return *installedHost; }

void rewindBuiltInClock() {
  if (installedHost == &builtInHost) builtInHost.rewind();
}

}  // namespace pc

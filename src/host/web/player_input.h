// Where the page's keys and mouse go: the web host, which puts them into the machine at the end
// of its present wait and into the play log.
#pragma once
#include <cstdint>

#include "pc/host_api.h"

namespace host::web {

class PlayerInput {
 public:
  virtual ~PlayerInput() = default;
  // A key: its character code, or (`extended`) the scan code of a key without one.
  virtual void playerKey(uint8_t code, bool extended) = 0;
  // The pointer at (x, y) of the mouse driver's screen, with `buttons` (bit 0 left, 1 right).
  virtual void playerMouse(int x, int y, uint16_t buttons) = 0;
  // Machine time, for the length of a press: while the machine sleeps, the time at which an
  // input would end its wait.
  virtual pc::Nanos machineTime() = 0;
};

}  // namespace host::web

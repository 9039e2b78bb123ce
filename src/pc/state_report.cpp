// The state file: the machine's own fields, then whatever the game reports.
#include "pc/state_report.h"

#include "pc/adapter.h"
#include "pc/bios_clock.h"
#include "pc/bios_video.h"
#include "pc/frame_clock.h"
#include "pc/text_grid.h"

namespace pc {
namespace {

// Builds the JSON afresh on each call in a local writer, which the one registered reporter, if not
// null, also appends to.
GameStateReporter gameReporter = nullptr;

}  // namespace

void setGameStateReporter(GameStateReporter reporter) { gameReporter = reporter; }

std::string machineStateJson() {
  StateWriter w;
  w.field("videoMode", static_cast<int64_t>(adapterMode()));
  w.field("frames", static_cast<int64_t>(framesBegun()));
  w.field("ticks", static_cast<int64_t>(tickCountNow()));
  uint8_t row = 0, column = 0;
  biosReadCursor(row, column);
  // Column comes first, and both are raised by one: row 4, column 9 gives [10, 5].
  w.intPair("cursor", column + 1, row + 1);
  std::string rows[25];
  for (int r = 0; r < 25; ++r) rows[r] = textGridRowUtf8(r);
  w.stringArray("text", rows, 25);
  // The reporter must not call finish(), which would empty the writer and lose the fields above.
  if (gameReporter != nullptr) gameReporter(w);
  return w.finish();
}

}  // namespace pc

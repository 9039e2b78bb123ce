// The picture a host shows, kept from one display frame to the next: what every host that puts
// the emulated display on a screen does alike. A frame's picture is rendered only when it can
// differ from the last one rendered (something was drawn, the pointer moved, the mode changed,
// or, in text mode, the blink's phase turned), and it replaces the shown one only when it does
// differ, so an idle screen costs neither rendering nor comparing, and a host passes on only
// pictures that changed. When only some rows were drawn on since the last picture, only those
// rows are rendered and compared; the rest are the last picture's.
#pragma once
#include <array>
#include <cstdint>
#include <vector>

#include "pc/machine.h"
#include "pc/render.h"

namespace pc {

class ShownPicture {
 public:
  ShownPicture();

  // Takes the picture of display frame `frameNumber`. True when it differs from the one shown
  // until now: it is the one shown from now on, and the one before it is previous().
  bool update(uint64_t frameNumber);
  // Whether update() would render the picture of frame `frameNumber`: something was drawn since
  // the last one, or the blink's phase turned.
  bool mayChange(uint64_t frameNumber) const;
  // When a host that lets the machine sleep must next take the picture, frame `frameNumber`
  // being the one shown or due now (machine time): the next frame start while something drawn
  // is not taken yet, else the start of the next frame whose blink phase differs; ~0 when the
  // picture cannot change before the program runs again.
  Nanos nextChangeAfter(uint64_t frameNumber) const;

  // The picture shown: rows of size().width pixels (0x00RRGGBB); size 0 x 0 before the first.
  const uint32_t* pixels() const { return shown_.data(); }
  FrameSize size() const { return shownSize_; }
  // The picture shown before, and its size: right after update() returned true, what a screen
  // still shows, against which the new picture can be drawn as its changes alone. (The next
  // update() may render over it.)
  const uint32_t* previous() const { return previous_.data(); }
  FrameSize previousSize() const { return previousSize_; }
  // Right after update() returned true with the size unchanged: whether row `row` differs
  // between previous() and pixels().
  bool rowChanged(int row) const { return row >= 0 && row < kMaxFrameHeight && rowDiffers_[row]; }
  const bool* changedRows() const { return rowDiffers_.data(); }  // rowChanged of every row

 private:
  std::vector<uint32_t> shown_;
  std::vector<uint32_t> previous_;  // also where a new picture is rendered
  // The rows on which previous_ differs from shown_ (all of them after a change of size).
  std::array<bool, kMaxFrameHeight> rowDiffers_{};
  FrameSize shownSize_{0, 0};
  FrameSize previousSize_{0, 0};
  // What the last picture rendered was made from: while both stay as they are, so does it.
  uint64_t renderedChanges_ = ~uint64_t{0};
  bool renderedBlinkOn_ = false;
};

}  // namespace pc

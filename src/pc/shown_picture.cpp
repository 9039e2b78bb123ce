/*
 * Keeps two pixel buffers and swaps them only when a newly made picture differs from the shown
 * one. An update renders the rows that may have changed into the spare buffer and compares just
 * those. The row flags it leaves tell the next update which spare rows are out of date, so buffers
 * and flags must stay in step.
 */
#include "pc/shown_picture.h"

#include <cstddef>
#include <cstring>
#include <utility>

#include "pc/frame_clock.h"
#include "pc/picture_changes.h"

namespace pc {

ShownPicture::ShownPicture()
    : shown_(static_cast<size_t>(kMaxFrameWidth) * kMaxFrameHeight, 0),
      previous_(shown_.size(), 0) {}

bool ShownPicture::mayChange(uint64_t frameNumber) const {
  return pictureChangeCount() != renderedChanges_ ||
         (pictureBlinks() && blinkOnInFrame(frameNumber) != renderedBlinkOn_);
}

Nanos ShownPicture::nextChangeAfter(uint64_t frameNumber) const {
  if (pictureChangeCount() != renderedChanges_) return frameStartOf(frameNumber + 1);
  if (!pictureBlinks()) return ~Nanos{0};
  // From frame 5 this is the start of frame 8, from frame 8 that of frame 16.
  return frameStartOf(nextBlinkChangeFrame(frameNumber));
}

bool ShownPicture::update(uint64_t frameNumber) {
  if (!mayChange(frameNumber)) return false;
  const bool blinkOn = blinkOnInFrame(frameNumber);
  // Saved, like the blink comparison below, before the members are overwritten; they advance even
  // if the picture proves equal, so the same change is not rendered twice.
  const uint64_t renderedBefore = renderedChanges_;
  const bool blinkTurned = pictureBlinks() && blinkOn != renderedBlinkOn_;
  renderedChanges_ = pictureChangeCount();
  renderedBlinkOn_ = blinkOn;
  const FrameSize size = currentFrameSize();
  const bool sameSize = size.width == shownSize_.width && size.height == shownSize_.height;
  const size_t width = static_cast<size_t>(size.width);
  const size_t rowBytes = width * sizeof(uint32_t);

  // The new picture is made in previous_: rendered whole, or else the rows drawn on since the
  // last render, over the rows of the shown picture.
  // A turn of the blink alone changes only the rows where something blinks.
  const bool whole = !sameSize || renderedBefore == ~uint64_t{0} ||
                     wholePictureChangedSince(renderedBefore);
  std::array<bool, kMaxFrameHeight> rendered{};
  if (whole) {
    renderFrame(previous_.data(), blinkOn);
    rendered.fill(true);
  } else {
    const auto toRender = [&](int y) {
      return pictureRowChangedSince(y, renderedBefore) || (blinkTurned && pictureRowBlinks(y));
    };
    for (int y = 0; y < size.height;) {
      if (!toRender(y)) {
        // The spare buffer still holds the picture before the shown one, so a row that differed
        // then is brought up to date.
        if (rowDiffers_[y]) std::memcpy(&previous_[y * width], &shown_[y * width], rowBytes);
        ++y;
        continue;
      }
      // Neighbouring rows are rendered in one call: rows 5, 6 and 7 become the range 5 to 8.
      const int first = y;
      while (y < size.height && toRender(y)) rendered[y++] = true;
      renderRows(previous_.data(), first, y, blinkOn);
    }
  }

  bool differs = false;
  for (int y = 0; y < kMaxFrameHeight; ++y) {
    rowDiffers_[y] = y < size.height &&
                     (!sameSize || (rendered[y] && std::memcmp(&previous_[y * width],
                                                               &shown_[y * width], rowBytes) != 0));
    differs = differs || rowDiffers_[y];
  }
  if (!differs) return false;  // previous_ is the shown picture again, row for row
  // Pointers taken earlier from pixels() now lead to the previous picture.
  std::swap(previous_, shown_);
  previousSize_ = shownSize_;
  shownSize_ = size;
  return true;
}

}  // namespace pc

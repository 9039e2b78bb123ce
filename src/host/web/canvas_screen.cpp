#include "host/web/canvas_screen.h"

#include "host/web/browser.h"
#include "pc/host_api.h"

namespace host::web {
namespace {

// 0x00RRGGBB to the canvas's bytes R, G, B, A.
void toRgba(const uint32_t* rgb, size_t pixels, uint8_t* out) {
  for (size_t i = 0; i < pixels; ++i) {
    const uint32_t c = rgb[i];
    out[0] = static_cast<uint8_t>(c >> 16);
    out[1] = static_cast<uint8_t>(c >> 8);
    out[2] = static_cast<uint8_t>(c);
    out[3] = 0xFF;
    out += 4;
  }
}

}  // namespace

bool CanvasScreen::present(uint64_t frameNumber) {
  // The page's pointer is hidden on the canvas alone, so the hiding is asked for the place over
  // the picture.
  const bool hide = pc::hostPointerHidden(true);
  if (hide != pointerHidden_) {
    pointerHidden_ = hide;
    setPointerHidden(hide);
  }

  if (!picture_.update(frameNumber)) return false;
  const pc::FrameSize size = picture_.size();
  const pc::FrameSize before = picture_.previousSize();
  const bool sameSize = size.width == before.width && size.height == before.height;
  const size_t width = static_cast<size_t>(size.width);
  const uint32_t* next = picture_.pixels();

  // The bands of rows that differ from the canvas's: the whole picture after a change of size.
  int bandTop[kMaxBands], bandRows[kMaxBands];
  int bands = 0;
  bool tooMany = false;
  for (int y = 0, runTop = -1; y <= size.height; ++y) {
    const bool changed = y < size.height && (!sameSize || picture_.rowChanged(y));
    if (changed && runTop < 0) runTop = y;
    if (!changed && runTop >= 0) {
      if (bands == kMaxBands) {
        tooMany = true;
        bandRows[bands - 1] = y - bandTop[bands - 1];  // the last band reaches on to here
      } else {
        bandTop[bands] = runTop;
        bandRows[bands++] = y - runTop;
      }
      runTop = -1;
    }
  }
  if (tooMany) {
    bandRows[0] = bandTop[bands - 1] + bandRows[bands - 1] - bandTop[0];
    bands = 1;
  }
  for (int b = 0; b < bands; ++b) {
    const size_t first = static_cast<size_t>(bandTop[b]) * width;
    toRgba(next + first, static_cast<size_t>(bandRows[b]) * width, rgba_.data() + first * 4);
    presentRows(rgba_.data(), size.width, size.height, bandTop[b], bandRows[b]);
  }
  return true;
}

}  // namespace host::web

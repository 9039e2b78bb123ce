#include "host/web/canvas_screen.h"

#include <cstring>

#include "host/web/browser.h"
#include "pc/host_api.h"

namespace host::web {

bool CanvasScreen::present(uint64_t frameNumber) {
  // The page's own pointer would be a second one over the game's, so it hides while the game
  // shows its own.
  const bool hide = pc::mousePointerVisible();
  if (hide != pointerHidden_) {
    pointerHidden_ = hide;
    setPointerHidden(hide);
  }

  // The text cursor blinks at a sixteenth of the frame rate, as on the EGA and VGA.
  const bool blinkOn = ((frameNumber >> 3) & 1) == 0;
  uint32_t* next = pictures_[1 - shown_].data();
  const pc::FrameSize size = pc::renderFrame(next, blinkOn);
  const size_t pixels = static_cast<size_t>(size.width) * static_cast<size_t>(size.height);
  if (size.width == shownSize_.width && size.height == shownSize_.height &&
      std::memcmp(next, pictures_[shown_].data(), pixels * sizeof(uint32_t)) == 0) {
    return false;
  }
  shown_ = 1 - shown_;
  shownSize_ = size;

  // 0x00RRGGBB to the canvas's bytes R, G, B, A.
  uint8_t* out = rgba_.data();
  for (size_t i = 0; i < pixels; ++i) {
    const uint32_t c = next[i];
    out[0] = static_cast<uint8_t>(c >> 16);
    out[1] = static_cast<uint8_t>(c >> 8);
    out[2] = static_cast<uint8_t>(c);
    out[3] = 0xFF;
    out += 4;
  }
  presentFrame(rgba_.data(), size.width, size.height);
  return true;
}

}  // namespace host::web

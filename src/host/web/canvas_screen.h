// The emulated display on the page's canvas: each frame the machine announces is rendered, and
// shown when it differs from the one on the canvas.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>

#include "pc/host_api.h"

namespace host::web {

class CanvasScreen {
 public:
  // Shows the picture that frame `frameNumber` begins with. Returns true when the canvas changed.
  bool present(uint64_t frameNumber);

 private:
  static constexpr size_t kPixels = static_cast<size_t>(pc::kMaxFrameWidth) * pc::kMaxFrameHeight;

  // Two pictures in turn: the one on the canvas and the one just rendered.
  std::array<std::array<uint32_t, kPixels>, 2> pictures_{};
  int shown_ = 0;
  std::array<uint8_t, kPixels * 4> rgba_{};
  pc::FrameSize shownSize_{0, 0};
  bool pointerHidden_ = false;
};

}  // namespace host::web

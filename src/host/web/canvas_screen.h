// The emulated display on the page's canvas: the picture of a frame the machine announces is
// shown when it differs from the one on the canvas (pc::ShownPicture), and only the rows that
// changed are handed over.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>

#include "pc/host_api.h"

namespace host::web {

class CanvasScreen {
 public:
  // Whether the picture of frame `frameNumber` may differ from the one on the canvas.
  bool mayChange(uint64_t frameNumber) const { return picture_.mayChange(frameNumber); }
  // When the picture must next be drawn while the program sleeps (pc::ShownPicture).
  pc::Nanos nextChangeAfter(uint64_t frameNumber) const {
    return picture_.nextChangeAfter(frameNumber);
  }
  // Shows the picture that frame `frameNumber` begins with. Returns true when the canvas changed.
  bool present(uint64_t frameNumber);

 private:
  static constexpr size_t kPixels = static_cast<size_t>(pc::kMaxFrameWidth) * pc::kMaxFrameHeight;
  // More bands of changed rows than this are sent as one, from the first to the last.
  static constexpr int kMaxBands = 8;

  pc::ShownPicture picture_;
  std::array<uint8_t, kPixels * 4> rgba_{};
  bool pointerHidden_ = false;
};

}  // namespace host::web

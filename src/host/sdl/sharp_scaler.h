// Scaling the emulated picture on the CPU, the way the window shows it: whole factors without
// blending, then one linear step to the picture's size ("sharp bilinear"), or whole factors
// alone with integer scaling. Any part of the picture can be drawn on its own, so that a frame in
// which little changed costs little.
#pragma once
#include <cstdint>
#include <vector>

#include "host/sdl/picture_layout.h"

namespace host::sdl {

class SharpScaler {
 public:
  // Sets up the scaling of frames of frameWidth x frameHeight into layout.picture.
  void setUp(int frameWidth, int frameHeight, const PictureLayout& layout);

  // The part of the picture (in its own coordinates, 0,0 at its top left) that shows the frame
  // pixels of `frameArea`; empty when the area is empty.
  Rect pictureArea(const Rect& frameArea) const;

  // Draws `area` of the picture (picture coordinates) from `frame` into `out`, where out[0] is
  // the picture's top left pixel and rows are `pitch` pixels apart.
  void draw(const uint32_t* frame, const Rect& area, uint32_t* out, int pitch);

 private:
  // One output pixel along an axis: the two frame pixels it takes and the weight of the second.
  struct Tap {
    int first;
    int second;
    uint32_t weight;  // 0..255 of 256
  };
  struct Reach {
    int firstOutput;  // the output pixels a frame pixel reaches
    int lastOutput;
  };
  static void makeTaps(int frameSize, int prescale, int outputSize, bool smooth,
                       std::vector<Tap>& taps, std::vector<Reach>& reach);
  // The frame row `row` scaled across the columns of `area` (cached for two rows at a time).
  const uint32_t* scaledRow(const uint32_t* frame, int row, const Rect& area);

  int frameWidth_ = 0, frameHeight_ = 0;
  std::vector<Tap> across_, down_;
  std::vector<Reach> reachAcross_, reachDown_;
  std::vector<uint32_t> rows_[2];
  int rowOf_[2] = {-1, -1};
  uint64_t lastUse_[2] = {0, 0};
  uint64_t useCount_ = 0;
};

}  // namespace host::sdl

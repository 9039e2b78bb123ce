#include "host/sdl/sharp_scaler.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace host::sdl {
namespace {

// a and b mixed, b weighing w of 256: red and blue in one multiplication, green in another.
inline uint32_t mix(uint32_t a, uint32_t b, uint32_t w) {
  if (w == 0 || a == b) return a;
  const uint32_t v = 256 - w;
  const uint32_t rb = (((a & 0xFF00FF) * v + (b & 0xFF00FF) * w) >> 8) & 0xFF00FF;
  const uint32_t g = (((a & 0x00FF00) * v + (b & 0x00FF00) * w) >> 8) & 0x00FF00;
  return rb | g;
}

}  // namespace

// Output pixel u stands for the span [u, u + 1) of the output. Smooth: its centre, in the frame
// scaled up by `prescale`, lies at p = (u + 0.5) P / O - 0.5 (P the prescaled size, O the output
// size); it takes prescaled pixels floor(p) and floor(p) + 1, weighted by the fraction of p, as
// linear filtering of the prescaled picture does. A prescaled pixel i is frame pixel i / prescale.
// Without smoothing each output pixel is the frame pixel under its centre.
void SharpScaler::makeTaps(int frameSize, int prescale, int outputSize, bool smooth,
                           std::vector<Tap>& taps, std::vector<Reach>& reach) {
  taps.assign(static_cast<size_t>(std::max(outputSize, 0)), Tap{0, 0, 0});
  reach.assign(static_cast<size_t>(std::max(frameSize, 0)), Reach{outputSize, -1});
  if (frameSize <= 0 || outputSize <= 0) return;
  const int scaled = frameSize * std::max(prescale, 1);
  for (int u = 0; u < outputSize; ++u) {
    Tap t{0, 0, 0};
    if (smooth) {
      const double p = (u + 0.5) * scaled / outputSize - 0.5;
      int a = static_cast<int>(std::floor(p));
      double f = p - a;
      if (a < 0) {
        a = 0;
        f = 0.0;
      }
      if (a >= scaled - 1) {
        a = scaled - 1;
        f = 0.0;
      }
      t.first = a / std::max(prescale, 1);
      t.second = std::min(a + 1, scaled - 1) / std::max(prescale, 1);
      t.weight = static_cast<uint32_t>(std::lround(f * 256.0));
      if (t.weight >= 256) {
        t.first = t.second;
        t.weight = 0;
      }
      if (t.first == t.second) t.weight = 0;
    } else {
      t.first = std::min(static_cast<int>((u + 0.5) * frameSize / outputSize), frameSize - 1);
      t.second = t.first;
    }
    if (t.weight == 0) t.second = t.first;
    taps[static_cast<size_t>(u)] = t;
    for (int s : {t.first, t.second}) {
      Reach& r = reach[static_cast<size_t>(s)];
      r.firstOutput = std::min(r.firstOutput, u);
      r.lastOutput = std::max(r.lastOutput, u);
    }
  }
}

void SharpScaler::setUp(int frameWidth, int frameHeight, const PictureLayout& layout) {
  frameWidth_ = frameWidth;
  frameHeight_ = frameHeight;
  makeTaps(frameWidth, layout.prescaleX, layout.picture.w, layout.smooth, across_, reachAcross_);
  makeTaps(frameHeight, layout.prescaleY, layout.picture.h, layout.smooth, down_, reachDown_);
  for (auto& row : rows_) row.assign(across_.size(), 0);
}

Rect SharpScaler::pictureArea(const Rect& frameArea) const {
  const int x0 = std::max(frameArea.x, 0), y0 = std::max(frameArea.y, 0);
  const int x1 = std::min(frameArea.x + frameArea.w, frameWidth_);
  const int y1 = std::min(frameArea.y + frameArea.h, frameHeight_);
  if (x0 >= x1 || y0 >= y1) return Rect{};
  // Frame pixels an output pixel does not reach (the picture is smaller than the frame) are
  // skipped; the reach of neighbours covers them.
  int ux0 = static_cast<int>(across_.size()), ux1 = -1, uy0 = static_cast<int>(down_.size()), uy1 = -1;
  for (int x = x0; x < x1; ++x) {
    ux0 = std::min(ux0, reachAcross_[static_cast<size_t>(x)].firstOutput);
    ux1 = std::max(ux1, reachAcross_[static_cast<size_t>(x)].lastOutput);
  }
  for (int y = y0; y < y1; ++y) {
    uy0 = std::min(uy0, reachDown_[static_cast<size_t>(y)].firstOutput);
    uy1 = std::max(uy1, reachDown_[static_cast<size_t>(y)].lastOutput);
  }
  if (ux0 > ux1 || uy0 > uy1) return Rect{};
  return Rect{ux0, uy0, ux1 - ux0 + 1, uy1 - uy0 + 1};
}

const uint32_t* SharpScaler::scaledRow(const uint32_t* frame, int row, const Rect& area) {
  ++useCount_;
  for (int slot = 0; slot < 2; ++slot) {
    if (rowOf_[slot] == row) {
      lastUse_[slot] = useCount_;
      return rows_[slot].data();
    }
  }
  // The slot used longer ago: never the row asked for just before this one.
  const int slot = lastUse_[0] <= lastUse_[1] ? 0 : 1;
  lastUse_[slot] = useCount_;
  rowOf_[slot] = row;
  const uint32_t* src = frame + static_cast<size_t>(row) * frameWidth_;
  uint32_t* dst = rows_[slot].data();
  for (int u = area.x; u < area.x + area.w; ++u) {
    const Tap& t = across_[static_cast<size_t>(u)];
    dst[u] = mix(src[t.first], src[t.second], t.weight);
  }
  return dst;
}

void SharpScaler::draw(const uint32_t* frame, const Rect& area, uint32_t* out, int pitch) {
  const int x0 = std::max(area.x, 0), y0 = std::max(area.y, 0);
  const int x1 = std::min(area.x + area.w, static_cast<int>(across_.size()));
  const int y1 = std::min(area.y + area.h, static_cast<int>(down_.size()));
  if (x0 >= x1 || y0 >= y1) return;
  const Rect clipped{x0, y0, x1 - x0, y1 - y0};
  rowOf_[0] = rowOf_[1] = -1;  // the cached rows hold other columns
  for (int y = y0; y < y1; ++y) {
    const Tap& t = down_[static_cast<size_t>(y)];
    const uint32_t* a = scaledRow(frame, t.first, clipped);
    uint32_t* dst = out + static_cast<size_t>(y) * pitch;
    if (t.weight == 0) {
      std::memcpy(dst + x0, a + x0, static_cast<size_t>(x1 - x0) * sizeof(uint32_t));
      continue;
    }
    const uint32_t* b = scaledRow(frame, t.second, clipped);
    for (int x = x0; x < x1; ++x) dst[x] = mix(a[x], b[x], t.weight);
  }
}

}  // namespace host::sdl

/*
 * Resizes a packed RGB frame in two passes that share one kind of weight table. areaTaps works
 * out, for one axis, which source samples each target sample covers and by how much; scaleFrame
 * applies one table along the rows into a buffer of doubles, then the other down the columns into
 * the output. All four sizes must be positive.
 */
#include "host/support/frame_scaling.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace host {

namespace {

// The weights of an area-averaging resampling of n source samples to m target samples: target i
// covers [i n / m, (i + 1) n / m) of the source.
struct Tap {
  int first;  // first source sample
  std::vector<double> weights;
};

// The weights of a target add up to 1, up to rounding. From 3 samples to 2 the step is 1.5: target
// 0 covers [0, 1.5) and takes samples 0 and 1 with weights 2/3 and 1/3, target 1 takes samples 1
// and 2 with 1/3 and 2/3.
std::vector<Tap> areaTaps(int n, int m) {
  std::vector<Tap> taps(static_cast<size_t>(m));
  const double step = static_cast<double>(n) / m;
  for (int i = 0; i < m; ++i) {
    const double a = i * step, b = (i + 1) * step;
    Tap& tap = taps[static_cast<size_t>(i)];
    // Both ends are held to n - 1, since rounding in i * step could otherwise reach past the last
    // sample.
    tap.first = std::min(static_cast<int>(std::floor(a)), n - 1);
    const int last = std::min(static_cast<int>(std::ceil(b)) - 1, n - 1);
    // The max gives every target at least one tap, even if rounding puts `last` before `first`.
    for (int s = tap.first; s <= std::max(last, tap.first); ++s) {
      const double overlap = std::min(b, s + 1.0) - std::max(a, static_cast<double>(s));
      tap.weights.push_back(std::max(overlap, 0.0) / step);
    }
  }
  return taps;
}

}  // namespace

void scaleFrame(const uint32_t* rgb, int width, int height, uint32_t* out, int outWidth,
                int outHeight) {
  const std::vector<Tap> across = areaTaps(width, outWidth);
  const std::vector<Tap> down = areaTaps(height, outHeight);
  // First along the rows (per colour channel), then down the columns.
  std::vector<double> rows(static_cast<size_t>(outWidth) * height * 3);
  // The sums stay unrounded between the passes, so each channel is rounded only once, at the end.
  for (int y = 0; y < height; ++y) {
    const uint32_t* src = rgb + static_cast<size_t>(y) * width;
    for (int x = 0; x < outWidth; ++x) {
      const Tap& tap = across[static_cast<size_t>(x)];
      double r = 0, g = 0, b = 0;
      for (size_t k = 0; k < tap.weights.size(); ++k) {
        const uint32_t p = src[tap.first + static_cast<int>(k)];
        r += tap.weights[k] * ((p >> 16) & 0xFF);
        g += tap.weights[k] * ((p >> 8) & 0xFF);
        b += tap.weights[k] * (p & 0xFF);
      }
      double* dst = &rows[(static_cast<size_t>(y) * outWidth + x) * 3];
      dst[0] = r;
      dst[1] = g;
      dst[2] = b;
    }
  }
  // Clamping keeps a channel within its 8 bits, so that it cannot spill into its neighbour when
  // packed.
  auto channel = [](double v) {
    return static_cast<uint32_t>(std::clamp(std::lround(v), 0L, 255L));
  };
  for (int y = 0; y < outHeight; ++y) {
    const Tap& tap = down[static_cast<size_t>(y)];
    for (int x = 0; x < outWidth; ++x) {
      double r = 0, g = 0, b = 0;
      for (size_t k = 0; k < tap.weights.size(); ++k) {
        const double* src =
            &rows[(static_cast<size_t>(tap.first + static_cast<int>(k)) * outWidth + x) * 3];
        r += tap.weights[k] * src[0];
        g += tap.weights[k] * src[1];
        b += tap.weights[k] * src[2];
      }
      out[static_cast<size_t>(y) * outWidth + x] =
          (channel(r) << 16) | (channel(g) << 8) | channel(b);
    }
  }
}

}  // namespace host

#include "host/sdl/picture_layout.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace host::sdl {
namespace {

constexpr int kMonitorWidth = 640;   // the 4:3 picture at scale 1
constexpr int kMonitorHeight = 480;
constexpr int kTitleBarRoom = 48;

// The largest 4:3 rectangle in the output, centred.
Rect fourByThree(int outputWidth, int outputHeight) {
  Rect r;
  if (static_cast<int64_t>(outputWidth) * 3 >= static_cast<int64_t>(outputHeight) * 4) {
    r.h = outputHeight;
    r.w = static_cast<int>(std::lround(outputHeight * 4.0 / 3.0));
  } else {
    r.w = outputWidth;
    r.h = static_cast<int>(std::lround(outputWidth * 3.0 / 4.0));
  }
  r.x = (outputWidth - r.w) / 2;
  r.y = (outputHeight - r.h) / 2;
  return r;
}

// How far the shape w x h is from 4:3 (0 when exact), on a log scale so that too wide and too
// tall count alike.
double aspectError(int w, int h) {
  return std::fabs(std::log((static_cast<double>(w) / h) / (4.0 / 3.0)));
}

}  // namespace

PictureLayout layoutPicture(int outputWidth, int outputHeight, int frameWidth, int frameHeight,
                            bool integerScale) {
  PictureLayout layout;
  if (outputWidth <= 0 || outputHeight <= 0 || frameWidth <= 0 || frameHeight <= 0) {
    layout.picture = Rect{0, 0, std::max(outputWidth, 0), std::max(outputHeight, 0)};
    return layout;
  }
  const int maxX = outputWidth / frameWidth;
  const int maxY = outputHeight / frameHeight;
  if (integerScale && maxX >= 1 && maxY >= 1) {
    // Among the pairs of whole factors that fit, those nearest to 4:3; of those (within a
    // margin, since whole factors rarely hit 4:3 exactly) the largest picture.
    double best = 1e9;
    for (int kx = 1; kx <= maxX; ++kx) {
      for (int ky = 1; ky <= maxY; ++ky) best = std::min(best, aspectError(kx * frameWidth, ky * frameHeight));
    }
    int bestX = 1, bestY = 1;
    int64_t bestArea = 0;
    for (int kx = 1; kx <= maxX; ++kx) {
      for (int ky = 1; ky <= maxY; ++ky) {
        const int w = kx * frameWidth, h = ky * frameHeight;
        const int64_t area = static_cast<int64_t>(w) * h;
        if (aspectError(w, h) <= best + 0.1 && area > bestArea) {
          bestArea = area;
          bestX = kx;
          bestY = ky;
        }
      }
    }
    layout.prescaleX = bestX;
    layout.prescaleY = bestY;
    layout.smooth = false;
    layout.picture.w = bestX * frameWidth;
    layout.picture.h = bestY * frameHeight;
    layout.picture.x = (outputWidth - layout.picture.w) / 2;
    layout.picture.y = (outputHeight - layout.picture.h) / 2;
    return layout;
  }
  // Smooth scaling (also integer scaling in a window smaller than the frame).
  layout.picture = fourByThree(outputWidth, outputHeight);
  layout.prescaleX = std::max(1, layout.picture.w / frameWidth);
  layout.prescaleY = std::max(1, layout.picture.h / frameHeight);
  layout.smooth = true;
  return layout;
}

void initialWindowSize(int scale, int desktopWidth, int desktopHeight, int& width, int& height) {
  int n = scale;
  if (n <= 0) {
    n = std::min(desktopWidth / kMonitorWidth, (desktopHeight - kTitleBarRoom) / kMonitorHeight);
    n = std::max(n, 1);
  }
  width = n * kMonitorWidth;
  height = n * kMonitorHeight;
}

void outputToScreen(const Rect& picture, int screenWidth, int screenHeight, double outputX,
                    double outputY, int& screenX, int& screenY) {
  if (picture.w <= 0 || picture.h <= 0) {
    screenX = 0;
    screenY = 0;
    return;
  }
  const double fx = (outputX - picture.x) * screenWidth / picture.w;
  const double fy = (outputY - picture.y) * screenHeight / picture.h;
  screenX = std::clamp(static_cast<int>(std::floor(fx)), 0, screenWidth - 1);
  screenY = std::clamp(static_cast<int>(std::floor(fy)), 0, screenHeight - 1);
}

namespace {

// The weights of an area-averaging resampling of n source samples to m target samples: target i
// covers [i n / m, (i + 1) n / m) of the source.
struct Tap {
  int first;                 // first source sample
  std::vector<double> weights;
};

std::vector<Tap> areaTaps(int n, int m) {
  std::vector<Tap> taps(static_cast<size_t>(m));
  const double step = static_cast<double>(n) / m;
  for (int i = 0; i < m; ++i) {
    const double a = i * step, b = (i + 1) * step;
    Tap& tap = taps[static_cast<size_t>(i)];
    tap.first = std::min(static_cast<int>(std::floor(a)), n - 1);
    const int last = std::min(static_cast<int>(std::ceil(b)) - 1, n - 1);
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
      out[static_cast<size_t>(y) * outWidth + x] = (channel(r) << 16) | (channel(g) << 8) | channel(b);
    }
  }
}

}  // namespace host::sdl

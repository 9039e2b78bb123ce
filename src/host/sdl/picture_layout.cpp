#include "host/sdl/picture_layout.h"

#include <algorithm>
#include <cmath>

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

void initialWindowSize(int scale, int desktopWidth, int desktopHeight, int& width, int& height,
                       int roomBelow) {
  int n = scale;
  if (n <= 0) {
    n = std::min(desktopWidth / kMonitorWidth,
                 (desktopHeight - kTitleBarRoom - roomBelow) / kMonitorHeight);
    n = std::max(n, 1);
  }
  width = n * kMonitorWidth;
  height = n * kMonitorHeight + roomBelow;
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

}  // namespace host::sdl

/*
 * Narrows a redraw in two stages: changedAreas joins neighbouring changed tiles of a band into
 * rectangles, and tightArea can shrink such a rectangle to the pixels that differ. Both only read
 * the frames and keep nothing between calls. A row that `changedRows` marks false counts as equal
 * unseen, so a wrong mark hides a change.
 */
#include "host/sdl/frame_changes.h"

#include <algorithm>
#include <cstring>

namespace host::sdl {
namespace {

constexpr int kTileWidth = 64;
constexpr int kTileHeight = 16;

bool tileChanged(const uint32_t* before, const uint32_t* after, int width, int x, int y, int w,
                 int h, const bool* changedRows) {
  for (int row = y; row < y + h; ++row) {
    if (changedRows != nullptr && !changedRows[row]) continue;
    const size_t at = static_cast<size_t>(row) * width + x;
    if (std::memcmp(before + at, after + at, static_cast<size_t>(w) * sizeof(uint32_t)) != 0) {
      return true;
    }
  }
  return false;
}

}  // namespace

size_t changedAreas(const uint32_t* before, const uint32_t* after, int width, int height,
                    Rect* areas, const bool* changedRows) {
  size_t count = 0;
  int64_t changed = 0;
  bool tooMany = false;
  for (int y = 0; y < height && !tooMany; y += kTileHeight) {
    const int h = std::min(kTileHeight, height - y);
    // A band of rows that did not change at all is passed over in one comparison: mostly only a
    // few bands change (a cell, a line of text).
    if (changedRows != nullptr && std::none_of(changedRows + y, changedRows + y + h,
                                               [](bool changed) { return changed; })) {
      continue;
    }
    const size_t band = static_cast<size_t>(y) * width;
    if (std::memcmp(before + band, after + band,
                    static_cast<size_t>(h) * width * sizeof(uint32_t)) == 0) {
      continue;
    }
    int runStart = -1;
    // Rounded up, so a narrower last tile counts too: a width of 100 gives 2 tiles, the second 36
    // pixels wide.
    const int tiles = (width + kTileWidth - 1) / kTileWidth;
    for (int tile = 0; tile <= tiles; ++tile) {  // one past the last, to end a run there
      const int x = tile * kTileWidth;
      const bool dirty =
          tile < tiles && tileChanged(before, after, width, x, y, std::min(kTileWidth, width - x), h,
                                         changedRows);
      if (dirty && runStart < 0) runStart = x;
      if (!dirty && runStart >= 0) {
        // Tested before the write, so `areas` needs room for kMaxChangedAreas and no more; one
        // further run gives up on the list.
        if (count == kMaxChangedAreas) {
          tooMany = true;
          break;
        }
        // The extra tile starts at or past the edge: for a width of 100 it starts at 128, and the
        // run is cut to 100.
        const int runEnd = std::min(x, width);
        areas[count++] = Rect{runStart, y, runEnd - runStart, h};
        changed += static_cast<int64_t>(runEnd - runStart) * h;
        runStart = -1;
      }
    }
  }
  // Over 60 percent counts as most of the frame: at 640 x 480, 180 full tiles (184320 pixels)
  // still go out singly, 181 do not.
  if (tooMany || changed * 10 > static_cast<int64_t>(width) * height * 6) {
    areas[0] = Rect{0, 0, width, height};
    return 1;
  }
  return count;
}

Rect tightArea(const uint32_t* before, const uint32_t* after, int width, const Rect& area,
               const bool* changedRows) {
  // The bounds start inside out, so x1 stays below x0 unless some row differs.
  int x0 = area.x + area.w, x1 = area.x - 1, y0 = area.y + area.h, y1 = area.y - 1;
  for (int row = area.y; row < area.y + area.h; ++row) {
    if (changedRows != nullptr && !changedRows[row]) continue;
    const size_t at = static_cast<size_t>(row) * width;
    const uint32_t* b = before + at;
    const uint32_t* a = after + at;
    int first = area.x;
    while (first < area.x + area.w && b[first] == a[first]) ++first;
    if (first == area.x + area.w) continue;
    // Needs no lower bound: the pixel at `first` differs and stops the search.
    int last = area.x + area.w - 1;
    while (b[last] == a[last]) --last;
    x0 = std::min(x0, first);
    x1 = std::max(x1, last);
    y0 = std::min(y0, row);
    y1 = row;
  }
  if (x1 < x0) return Rect{};
  return Rect{x0, y0, x1 - x0 + 1, y1 - y0 + 1};
}

}  // namespace host::sdl

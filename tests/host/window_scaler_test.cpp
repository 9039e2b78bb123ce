// The CPU scaling of the window's picture and the finding of changed areas: a frame drawn part by
// part, only where it changed, must come out exactly as the whole frame drawn afresh.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "host/sdl/frame_changes.h"
#include "host/sdl/picture_layout.h"
#include "host/sdl/sharp_scaler.h"

namespace host::sdl {
namespace {

// A frame with something at every scale: 8-pixel stripes, single-pixel dots, a gradient.
std::vector<uint32_t> testFrame(int w, int h) {
  std::vector<uint32_t> f(static_cast<size_t>(w) * h);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      uint32_t c = ((x / 8 + y / 14) % 2) ? 0x0000AA : 0xAAAAAA;
      if ((x * 7 + y * 3) % 97 == 0) c = 0xFFFF55;
      if (y > h - 20) c = static_cast<uint32_t>((x * 255 / w) << 16 | (y % 256));
      f[static_cast<size_t>(y) * w + x] = c;
    }
  }
  return f;
}

void paint(std::vector<uint32_t>& f, int w, int x0, int y0, int rw, int rh, uint32_t c) {
  for (int y = y0; y < y0 + rh; ++y) {
    for (int x = x0; x < x0 + rw; ++x) f[static_cast<size_t>(y) * w + x] = c;
  }
}

std::vector<uint32_t> drawWhole(SharpScaler& s, const PictureLayout& l, const std::vector<uint32_t>& f) {
  std::vector<uint32_t> out(static_cast<size_t>(l.picture.w) * l.picture.h, 0xDEADBE);
  s.draw(f.data(), Rect{0, 0, l.picture.w, l.picture.h}, out.data(), l.picture.w);
  return out;
}

struct Case {
  const char* name;
  int outW, outH, frameW, frameH;
  bool integer;
};
const Case kCases[] = {
    {"EGA 1280x960", 1280, 960, 640, 350, false},
    {"CGA 1280x960", 1280, 960, 640, 200, false},
    {"text 1280x960", 1280, 960, 640, 400, false},
    {"EGA odd 1001x700", 1001, 700, 640, 350, false},
    {"EGA smaller than the frame", 400, 300, 640, 350, false},
    {"EGA integer full HD", 1920, 1080, 640, 350, true},
};

// A case's test frame scaled whole onto its canvas, for drawing a changed frame's parts over.
struct ScaledFrame {
  explicit ScaledFrame(const Case& c)
      : frameW(c.frameW), frameH(c.frameH),
        l(layoutPicture(c.outW, c.outH, c.frameW, c.frameH, c.integer)) {
    s.setUp(frameW, frameH, l);
    before = testFrame(frameW, frameH);
    canvas = drawWhole(s, l, before);
  }
  // How many pixels of the canvas differ from `after` scaled whole.
  size_t differingFromWhole(const std::vector<uint32_t>& after) const {
    SharpScaler fresh;
    fresh.setUp(frameW, frameH, l);
    const std::vector<uint32_t> whole = drawWhole(fresh, l, after);
    size_t differing = 0;
    for (size_t p = 0; p < whole.size(); ++p) differing += whole[p] != canvas[p];
    return differing;
  }
  int frameW, frameH;
  PictureLayout l;
  SharpScaler s;
  std::vector<uint32_t> before, canvas;
};

TEST(WindowScaler, DrawingOnlyTheChangedAreasGivesTheWholePicture) {
  for (const Case& c : kCases) {
    ScaledFrame f(c);
    const std::vector<uint32_t>& before = f.before;

    // A cursor cell, a single pixel at the edge, a block across tiles.
    std::vector<uint32_t> after = before;
    paint(after, c.frameW, 80, 13 * c.frameH / 25, 8, 2, 0xFFFFFF);
    paint(after, c.frameW, c.frameW - 1, c.frameH - 1, 1, 1, 0xFF0000);
    paint(after, c.frameW, 250, 30, 100, 40, 0x00AA00);

    Rect areas[kMaxChangedAreas];
    const size_t n = changedAreas(before.data(), after.data(), c.frameW, c.frameH, areas);
    ASSERT_GT(n, 0u) << c.name;
    for (size_t i = 0; i < n; ++i) {
      f.s.draw(after.data(), f.s.pictureArea(areas[i]), f.canvas.data(), f.l.picture.w);
    }
    EXPECT_EQ(f.differingFromWhole(after), 0u) << c.name;
  }
}

TEST(WindowScaler, SharpScalingBlendsOnlyAtPixelEdges) {
  // 640x350 into 1280x960: columns double exactly; rows go through 700 (twice 350) and then
  // smoothly to 960, so an edge between two frame rows is blended over at most two output rows
  // (960 / 700 rounded up), where plain smoothing from 350 would spread it over three.
  const PictureLayout l = layoutPicture(1280, 960, 640, 350, false);
  SharpScaler s;
  s.setUp(640, 350, l);
  std::vector<uint32_t> f(640 * 350);
  for (int y = 0; y < 350; ++y) paint(f, 640, 0, y, 640, 1, y % 2 ? 0xFFFFFF : 0x000000);
  paint(f, 640, 0, 0, 1, 350, 0xFF0000);  // a red first column
  const std::vector<uint32_t> out = drawWhole(s, l, f);
  int blendedRun = 0, longestBlendedRun = 0;
  for (int y = 0; y < 960; ++y) {
    const uint32_t p = out[static_cast<size_t>(y) * 1280 + 100];
    blendedRun = (p == 0xFFFFFF || p == 0x000000) ? 0 : blendedRun + 1;
    longestBlendedRun = std::max(longestBlendedRun, blendedRun);
    EXPECT_EQ(out[static_cast<size_t>(y) * 1280 + 2], p) << y;  // the red column stays its own
    EXPECT_EQ(out[static_cast<size_t>(y) * 1280 + 1] & 0x00FFFF, 0u) << y;
    EXPECT_EQ((p >> 16) & 0xFF, p & 0xFF) << y;  // a grey: white and black mixed
  }
  EXPECT_LE(longestBlendedRun, 2);
  EXPECT_GE(longestBlendedRun, 1);  // and it is smooth, not nearest
}

TEST(WindowScaler, IntegerScalingRepeatsPixels) {
  const PictureLayout l = layoutPicture(1920, 1080, 640, 350, true);  // 2 x 3
  SharpScaler s;
  s.setUp(640, 350, l);
  const std::vector<uint32_t> f = testFrame(640, 350);
  const std::vector<uint32_t> out = drawWhole(s, l, f);
  for (int y = 0; y < l.picture.h; y += 7) {
    for (int x = 0; x < l.picture.w; x += 5) {
      ASSERT_EQ(out[static_cast<size_t>(y) * l.picture.w + x], f[static_cast<size_t>(y / 3) * 640 + x / 2])
          << x << "," << y;
    }
  }
}

TEST(WindowScaler, ChangedAreas) {
  const int w = 600, h = 350;  // not a whole number of tiles across
  const std::vector<uint32_t> a = testFrame(w, h);
  Rect areas[kMaxChangedAreas];
  EXPECT_EQ(changedAreas(a.data(), a.data(), w, h, areas), 0u);

  std::vector<uint32_t> b = a;
  paint(b, w, 599, 349, 1, 1, 0x123456);  // the last pixel: the last, narrower tile
  ASSERT_EQ(changedAreas(a.data(), b.data(), w, h, areas), 1u);
  EXPECT_EQ(areas[0].x, 576);
  EXPECT_EQ(areas[0].y, 336);
  EXPECT_EQ(areas[0].w, 24);
  EXPECT_EQ(areas[0].h, 14);

  b = a;
  paint(b, w, 10, 10, 1, 1, 0x123456);
  paint(b, w, 300, 10, 1, 1, 0x123456);  // the same band of rows, apart
  paint(b, w, 70, 100, 60, 1, 0x123456); // two neighbouring tiles: one area
  ASSERT_EQ(changedAreas(a.data(), b.data(), w, h, areas), 3u);
  EXPECT_EQ(areas[0].x, 0);
  EXPECT_EQ(areas[1].x, 256);
  EXPECT_EQ(areas[2].x, 64);
  EXPECT_EQ(areas[2].w, 128);
  // Told which rows may differ, it looks at those alone: the same areas, and none elsewhere.
  bool changedRows[h] = {};
  changedRows[10] = changedRows[100] = true;
  ASSERT_EQ(changedAreas(a.data(), b.data(), w, h, areas, changedRows), 3u);
  EXPECT_EQ(areas[2].w, 128);
  changedRows[100] = false;
  EXPECT_EQ(changedAreas(a.data(), b.data(), w, h, areas, changedRows), 2u);

  b = a;
  paint(b, w, 0, 0, w, 250, 0x123456);  // most of the frame: the whole frame
  ASSERT_EQ(changedAreas(a.data(), b.data(), w, h, areas), 1u);
  EXPECT_EQ(areas[0].w, w);
  EXPECT_EQ(areas[0].h, h);

  b = a;
  for (int y = 0; y < h; y += 16) {  // many small areas: the whole frame
    for (int x = 0; x < w; x += 128) paint(b, w, x, y, 1, 1, 0x123456);
  }
  ASSERT_EQ(changedAreas(a.data(), b.data(), w, h, areas), 1u);
  EXPECT_EQ(areas[0].w, w);
}

// An area cut down to the pixels that changed in it: of a pixel at a corner, a cell across tiles
// and bands of rows, changes apart, a part of a change, none. Told which rows may differ, it
// looks at those alone.
TEST(WindowScaler, TightAreaHoldsEveryChangedPixelAndNoMore) {
  struct TightCase {
    const char* name;
    std::vector<Rect> painted;
    Rect area;
    Rect expected;
  };
  const int w = 600, h = 350;
  const Rect whole{0, 0, w, h};
  const TightCase cases[] = {
      {"one pixel", {{10, 10, 1, 1}}, whole, {10, 10, 1, 1}},
      {"the last pixel", {{599, 349, 1, 1}}, whole, {599, 349, 1, 1}},
      {"a cell across tiles and bands", {{60, 12, 25, 19}}, whole, {60, 12, 25, 19}},
      {"two changes apart", {{70, 3, 2, 2}, {90, 8, 4, 3}}, whole, {70, 3, 24, 8}},
      {"the part of a cell in a tile", {{60, 12, 25, 19}}, {0, 0, 64, 16}, {60, 12, 4, 4}},
      {"a change outside the area", {{100, 100, 5, 5}}, {0, 0, 64, 16}, {}},
      {"none", {}, whole, {}},
  };
  const std::vector<uint32_t> a = testFrame(w, h);
  for (const TightCase& c : cases) {
    std::vector<uint32_t> b = a;
    bool paintedRows[h] = {};
    for (const Rect& p : c.painted) {
      for (int y = p.y; y < p.y + p.h; ++y) {
        paintedRows[y] = true;
        for (int x = p.x; x < p.x + p.w; ++x) b[static_cast<size_t>(y) * w + x] ^= 0x010101;
      }
    }
    const bool* const rowsTold[] = {nullptr, paintedRows};
    for (const bool* rows : rowsTold) {
      const Rect t = tightArea(a.data(), b.data(), w, c.area, rows);
      EXPECT_EQ(t.x, c.expected.x) << c.name;
      EXPECT_EQ(t.y, c.expected.y) << c.name;
      EXPECT_EQ(t.w, c.expected.w) << c.name;
      EXPECT_EQ(t.h, c.expected.h) << c.name;
    }
    const bool noRows[h] = {};
    EXPECT_EQ(tightArea(a.data(), b.data(), w, c.area, noRows).w, 0) << c.name;
  }
}

TEST(WindowScaler, DrawingOnlyTheTightAreasGivesTheWholePicture) {
  for (const Case& c : kCases) {
    ScaledFrame f(c);
    const std::vector<uint32_t>& before = f.before;

    // Single pixels at the frame's edges and odd rows, a cell of a border across tiles.
    std::vector<uint32_t> after = before;
    paint(after, c.frameW, 0, 0, 1, 1, 0xFF0000);
    paint(after, c.frameW, c.frameW - 1, c.frameH - 1, 1, 1, 0xFF0000);
    paint(after, c.frameW, 101, 7, 1, 1, 0x00FF00);
    paint(after, c.frameW, 60, 12, 25, 19, 0x0000FF);

    Rect areas[kMaxChangedAreas];
    const size_t n = changedAreas(before.data(), after.data(), c.frameW, c.frameH, areas);
    ASSERT_GT(n, 0u) << c.name;
    for (size_t i = 0; i < n; ++i) {
      const Rect tight = tightArea(before.data(), after.data(), c.frameW, areas[i]);
      EXPECT_LE(tight.w * tight.h, areas[i].w * areas[i].h) << c.name;
      f.s.draw(after.data(), f.s.pictureArea(tight), f.canvas.data(), f.l.picture.w);
    }
    EXPECT_EQ(f.differingFromWhole(after), 0u) << c.name;
  }
}

}  // namespace
}  // namespace host::sdl

// The window's picture: where the 4:3 picture goes in windows of any shape, how the host's pointer
// maps back onto the emulated screen, the initial window size, the window's own text in the
// margin beside the picture, and the 4:3 screenshot scaling.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "host/sdl/margin_text.h"
#include "host/sdl/picture_layout.h"
#include "host/support/frame_scaling.h"
#include "host/window_test_support.h"

namespace host::sdl {
namespace {

struct LayoutCase {
  const char* name;
  int outW, outH, frameW, frameH;
  bool integer;
  Rect picture;
  int prescaleX, prescaleY;
  bool smooth;
};

const LayoutCase kLayouts[] = {
    // Smooth: the largest centred 4:3 picture, prescaled by the whole factors that fit.
    {"EGA in 1280x960", 1280, 960, 640, 350, false, {0, 0, 1280, 960}, 2, 2, true},
    {"CGA in 1280x960", 1280, 960, 640, 200, false, {0, 0, 1280, 960}, 2, 4, true},
    {"text in 640x480", 640, 480, 640, 400, false, {0, 0, 640, 480}, 1, 1, true},
    {"EGA in a wide window", 1920, 1080, 640, 350, false, {240, 0, 1440, 1080}, 2, 3, true},
    {"EGA in a tall window", 800, 1000, 640, 350, false, {0, 200, 800, 600}, 1, 1, true},
    {"smaller than the frame", 400, 300, 640, 350, false, {0, 0, 400, 300}, 1, 1, true},
    {"odd size rounds", 1001, 700, 640, 350, false, {34, 0, 933, 700}, 1, 2, true},
    // Integer: whole factors only, nearest to 4:3, the largest such picture, centred.
    {"integer EGA full HD", 1920, 1080, 640, 350, true, {320, 15, 1280, 1050}, 2, 3, false},
    {"integer EGA 1280x960", 1280, 960, 640, 350, true, {0, 130, 1280, 700}, 2, 2, false},
    {"integer CGA 1280x960", 1280, 960, 640, 200, true, {0, 80, 1280, 800}, 2, 4, false},
    {"integer text 1920x1200", 1920, 1200, 640, 400, true, {0, 0, 1920, 1200}, 3, 3, false},
    {"integer, window smaller than the frame", 600, 300, 640, 350, true, {100, 0, 400, 300}, 1, 1,
     true},
};

TEST(WindowPicture, LayoutKeepsFourByThree) {
  for (const LayoutCase& c : kLayouts) {
    const PictureLayout l = layoutPicture(c.outW, c.outH, c.frameW, c.frameH, c.integer);
    EXPECT_EQ(l.picture.x, c.picture.x) << c.name;
    EXPECT_EQ(l.picture.y, c.picture.y) << c.name;
    EXPECT_EQ(l.picture.w, c.picture.w) << c.name;
    EXPECT_EQ(l.picture.h, c.picture.h) << c.name;
    EXPECT_EQ(l.prescaleX, c.prescaleX) << c.name;
    EXPECT_EQ(l.prescaleY, c.prescaleY) << c.name;
    EXPECT_EQ(l.smooth, c.smooth) << c.name;
  }
}

TEST(WindowPicture, InitialWindowSize) {
  struct SizeCase {
    int scale, desktopW, desktopH, w, h, room = 0;
  };
  const SizeCase cases[] = {
      {0, 1920, 1080, 1280, 960},  // two times fits under a title bar
      {0, 1280, 1024, 1280, 960},
      {0, 1280, 1000, 640, 480},   // 960 would leave no room for the title bar
      {0, 800, 600, 640, 480},
      {0, 600, 400, 640, 480},     // never below one times
      {0, 3840, 2160, 2560, 1920},
      {3, 1280, 1024, 1920, 1440},  // --scale is taken as given
      {1, 3840, 2160, 640, 480},
      // With room below the picture, which the desktop must leave too.
      {1, 1280, 1024, 640, 520, 40},
      {0, 1920, 1080, 1280, 1000, 40},
      {0, 1280, 1024, 640, 520, 40},  // 1000 would leave no room for the title bar
      {2, 800, 600, 1280, 1000, 40},
  };
  for (const SizeCase& c : cases) {
    int w = 0, h = 0;
    initialWindowSize(c.scale, c.desktopW, c.desktopH, w, h, c.room);
    EXPECT_EQ(w, c.w) << c.scale << " " << c.desktopW << "x" << c.desktopH;
    EXPECT_EQ(h, c.h) << c.scale << " " << c.desktopW << "x" << c.desktopH;
  }
}

// The native guest's state in the margin: where it goes for windows of several shapes, how large,
// in how many rows, and that it shows each word in its colour and nothing over the picture.
TEST(WindowPicture, MarginTextGoesBesideThePictureWhereThereIsRoom) {
  const uint32_t link = 0xDDDDDD, role = 0x99CCFF, rtt = 0xAAAAAA;
  const std::vector<TextPiece> playing = {
      {"Connected", link}, {"Playing", role}, {"Round trip 12.3 ms", rtt}};
  const std::vector<TextPiece> lost = {{"Connection lost; joining again...", link}};
  enum class Where { Nowhere, Below, Beside };
  struct MarginCase {
    const char* name;
    int outW, outH;
    const std::vector<TextPiece>& pieces;
    Where where;
    int scale, rows;
  };
  const MarginCase cases[] = {
      {"the guest's window at 1x", 640, 520, playing, Where::Below, 1, 1},
      {"the guest's window at 2x", 1280, 1000, playing, Where::Below, 1, 1},
      {"a window with room for 2x", 1280, 1040, playing, Where::Below, 2, 1},
      {"the picture fills the window", 640, 480, playing, Where::Nowhere, 0, 0},
      {"a side margin too narrow for a word", 700, 480, playing, Where::Nowhere, 0, 0},
      {"a narrow window: a piece a row", 320, 360, playing, Where::Below, 1, 3},
      {"a narrow window without room for three rows", 320, 330, playing, Where::Nowhere, 0, 0},
      {"full HD, full screen: beside, wrapped", 1920, 1080, playing, Where::Beside, 2, 4},
      {"full HD, full screen, a long piece wrapped", 1920, 1080, lost, Where::Beside, 2, 3},
  };
  for (const MarginCase& c : cases) {
    const Rect picture = layoutPicture(c.outW, c.outH, 640, 480, false).picture;
    const MarginPicture m = marginText(c.outW, c.outH, picture, c.pieces);
    const Rect& at = m.place;
    if (c.where == Where::Nowhere) {
      EXPECT_EQ(at.w, 0) << c.name;
      continue;
    }
    ASSERT_GT(at.w, 0) << c.name;
    ASSERT_EQ(m.pixels.size(), static_cast<size_t>(at.w) * at.h) << c.name;
    EXPECT_TRUE(at.x >= 0 && at.y >= 0 && at.x + at.w <= c.outW && at.y + at.h <= c.outH)
        << c.name << ": outside the window";
    if (c.where == Where::Below) {
      EXPECT_GE(at.y, picture.y + picture.h) << c.name;
    }
    if (c.where == Where::Beside) {
      EXPECT_GE(at.x, picture.x + picture.w) << c.name;
    }
    EXPECT_EQ(at.h, c.rows * 16 * c.scale) << c.name;
    EXPECT_EQ(at.w % (8 * c.scale), 0) << c.name;
    // Seen at one pixel a character pixel, each word is there in its piece's colour.
    hosttest::Picture seen;
    seen.width = at.w / c.scale;
    seen.height = at.h / c.scale;
    for (int y = 0; y < seen.height; ++y)
      for (int x = 0; x < seen.width; ++x)
        seen.rgb.push_back(m.pixels[static_cast<size_t>(y) * c.scale * at.w + x * c.scale]);
    for (const TextPiece& piece : c.pieces) {
      size_t from = 0;
      while (from < piece.text.size()) {
        const size_t space = std::min(piece.text.find(' ', from), piece.text.size());
        const std::string word = piece.text.substr(from, space - from);
        EXPECT_TRUE(windowtest::contains(seen, windowtest::pcText(word, piece.rgb), 0, 0,
                                         seen.width, seen.height))
            << c.name << ": " << word;
        from = space + 1;
      }
    }
  }
}

TEST(WindowPicture, PointerMapsThroughTheLetterbox) {
  struct PointCase {
    const char* name;
    Rect picture;
    int screenW, screenH;
    double x, y;
    int sx, sy;
  };
  const PointCase cases[] = {
      {"top left of the picture", {240, 0, 1440, 1080}, 640, 350, 240.5, 0.5, 0, 0},
      {"bottom right", {240, 0, 1440, 1080}, 640, 350, 1679.5, 1079.5, 639, 349},
      {"centre", {240, 0, 1440, 1080}, 640, 350, 960.0, 540.0, 320, 175},
      {"left border clamps", {240, 0, 1440, 1080}, 640, 350, 10.0, 500.0, 0, 162},
      {"right border clamps", {240, 0, 1440, 1080}, 640, 350, 1900.0, 500.0, 639, 162},
      {"below clamps", {0, 200, 800, 600}, 640, 200, 400.0, 990.0, 320, 199},
      {"above clamps", {0, 200, 800, 600}, 640, 200, 400.0, 20.0, 320, 0},
      {"CGA rows are 2.4 output rows at 480", {0, 0, 640, 480}, 640, 200, 100.0, 240.0, 100, 100},
      {"just inside a pixel's edge", {0, 0, 1280, 960}, 640, 350, 3.99, 2.74, 1, 0},
      {"just past it", {0, 0, 1280, 960}, 640, 350, 4.0, 2.75, 2, 1},
  };
  for (const PointCase& c : cases) {
    int sx = -1, sy = -1;
    outputToScreen(c.picture, c.screenW, c.screenH, c.x, c.y, sx, sy);
    EXPECT_EQ(sx, c.sx) << c.name;
    EXPECT_EQ(sy, c.sy) << c.name;
  }
}

// A frame of horizontal bands of alternating colours, one band per source row.
std::vector<uint32_t> stripes(int w, int h, uint32_t a, uint32_t b) {
  std::vector<uint32_t> f(static_cast<size_t>(w) * h);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) f[static_cast<size_t>(y) * w + x] = (y % 2 == 0) ? a : b;
  }
  return f;
}

TEST(WindowPicture, ScreenshotScalingIsSharpAndAreaTrue) {
  // 2 x 2 source pixels into 5 x 3: the middle target row straddles the edge between the rows.
  const uint32_t light = 0xC8C8C8, dark = 0x646464;  // 200 and 100
  std::vector<uint32_t> src = {light, light, dark, dark};
  std::vector<uint32_t> out(5 * 3);
  scaleFrame(src.data(), 2, 2, out.data(), 5, 3);
  for (int x = 0; x < 5; ++x) {
    EXPECT_EQ(out[static_cast<size_t>(x)], light);
    EXPECT_EQ(out[static_cast<size_t>(10 + x)], dark);
    EXPECT_EQ(out[static_cast<size_t>(5 + x)], 0x969696u);  // half of each: 150
  }
}

TEST(WindowPicture, ScreenshotScalingKeepsWholeRowsAndBrightness) {
  // 640 x 350 to 1280 x 960: columns double exactly; rows stretch by 2.743, so most target rows
  // are a source row unblended, and the picture's average brightness is kept.
  const uint32_t red = 0xAA0000, cyan = 0x00AAAA;
  const std::vector<uint32_t> src = stripes(640, 350, red, cyan);
  std::vector<uint32_t> out(static_cast<size_t>(1280) * 960);
  scaleFrame(src.data(), 640, 350, out.data(), 1280, 960);
  int pure = 0;
  double redSum = 0;
  for (int y = 0; y < 960; ++y) {
    const uint32_t p = out[static_cast<size_t>(y) * 1280];
    EXPECT_EQ(out[static_cast<size_t>(y) * 1280 + 1279], p) << y;  // rows are uniform
    if (p == red || p == cyan) ++pure;
    redSum += (p >> 16) & 0xFF;
  }
  EXPECT_GE(pure, 960 - 350);       // at most one blended row per source edge
  EXPECT_NEAR(redSum / 960, 0xAA / 2.0, 1.0);
}

}  // namespace
}  // namespace host::sdl

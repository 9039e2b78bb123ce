// The icon: each size a whole-number enlargement of the design made for it, the designs showing the
// board's pieces in the board's colours, and the window's table the same picture.
#include <gtest/gtest.h>

#include <set>

#include "icon_picture.h"
#include "icon_table.h"

namespace {

std::set<uint32_t> colours(const icon::Picture& pic) {
  return {pic.pixels.begin(), pic.pixels.end()};
}

TEST(IconDesign, IsChosenForEachSize) {
  const struct {
    int size, design;
  } cases[] = {{16, 16},  {20, 16},  {32, 32},  {48, 48},  {64, 32},  {96, 48},
               {128, 32}, {180, 32}, {192, 48}, {256, 48}, {512, 48}, {1024, 48}};
  for (const auto& c : cases) EXPECT_EQ(icon::designFor(c.size), c.design) << c.size;
}

// Every pixel of the icon is either the ground around the enlarged design or the design's pixel
// under it: no pixel is a blend of two.
TEST(IconPicture, EverySizeEnlargesItsDesignByWholePixels) {
  for (int size : icon::standardSizes()) {
    SCOPED_TRACE(size);
    const icon::Picture pic = icon::drawIcon(size);
    ASSERT_EQ(pic.width, size);
    ASSERT_EQ(pic.height, size);
    const int side = icon::designFor(size);
    const icon::Picture design = icon::drawIcon(side);
    const int factor = size / side;
    const int left = (size - side * factor) / 2;
    const uint32_t ground = design.at(0, 0);
    for (int y = 0; y < size; ++y)
      for (int x = 0; x < size; ++x) {
        const int dx = (x - left) / factor, dy = (y - left) / factor;
        const bool inside = x >= left && y >= left && dx < side && dy < side;
        ASSERT_EQ(pic.at(x, y), inside ? design.at(dx, dy) : ground) << x << "," << y;
      }
    EXPECT_EQ(colours(pic), colours(design));
  }
}

// Each design shows balls above letters on the brown ground, with shadows: the white of a ball
// only in the top half, the yellow of a letter only in the bottom half.
TEST(IconPicture, DesignsShowBallsOverLetters) {
  const uint32_t ground = 0xAA5500, yellow = 0xFFFF55, white = 0xFFFFFF, black = 0x000000;
  for (int side : {16, 32, 48}) {
    SCOPED_TRACE(side);
    const icon::Picture pic = icon::drawIcon(side);
    EXPECT_EQ(colours(pic), (std::set<uint32_t>{ground, yellow, white, black}));
    int whiteTop = 0, whiteBottom = 0, yellowTop = 0, yellowBottom = 0;
    for (int y = 0; y < side; ++y)
      for (int x = 0; x < side; ++x) {
        const bool top = y < side / 2;
        if (pic.at(x, y) == white) ++(top ? whiteTop : whiteBottom);
        if (pic.at(x, y) == yellow) ++(top ? yellowTop : yellowBottom);
      }
    EXPECT_GT(whiteTop, side * side / 20);
    EXPECT_GT(yellowBottom, side * side / 20);
    EXPECT_EQ(whiteBottom, 0);
    EXPECT_EQ(yellowTop, 0);
  }
}

TEST(IconTable, IsTheIconOfItsSize) {
  const icon::Picture pic = icon::drawIcon(icon::kTableSize);
  for (int i = 0; i < icon::kTableSize * icon::kTableSize; ++i)
    ASSERT_EQ(icon::kTablePixels[i], pic.pixels[size_t(i)]) << i;
}

}  // namespace

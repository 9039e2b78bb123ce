// The five glyph sets as the game copies them into video memory: sizes, the exact bytes of the
// ball, the colours each kind of picture may use, and the joins between pieces that are laid
// side by side (the slopes of the diamonds and octagons, the border tiles).
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "common/board.h"
#include "display/glyph_sets.h"

namespace {

constexpr int kBlack = 0, kBrown = 6, kLightGrey = 7, kDarkGrey = 8, kLightRed = 12, kYellow = 14,
              kWhite = 15;

bool isMono(const GlyphSet& set) { return set.bytesPerGlyph == set.widthBytes * set.heightPx; }
int widthPx(const GlyphSet& set) { return set.widthBytes * 8; }

// The palette index of pixel (x, y) of glyph k, read from the set's byte format.
int pixel(const GlyphSet& set, int k, int x, int y) {
  const uint8_t* g = set.bytes + k * set.bytesPerGlyph;
  const int byte = y * set.widthBytes + x / 8;
  const int bit = 7 - x % 8;
  if (isMono(set)) return ((g[byte] >> bit) & 1) ? kWhite : kBlack;
  const int planeBytes = set.widthBytes * set.heightPx;
  int index = 0;
  for (int p = 0; p < 4; ++p) index |= ((g[p * planeBytes + byte] >> bit) & 1) << p;
  return index;
}

std::set<int> coloursOf(const GlyphSet& set, int k) {
  std::set<int> colours;
  for (int y = 0; y < set.heightPx; ++y)
    for (int x = 0; x < widthPx(set); ++x) colours.insert(pixel(set, k, x, y));
  return colours;
}

int countColour(const GlyphSet& set, int k, int colour) {
  int n = 0;
  for (int y = 0; y < set.heightPx; ++y)
    for (int x = 0; x < widthPx(set); ++x) n += pixel(set, k, x, y) == colour;
  return n;
}

std::vector<uint8_t> glyphBytes(const GlyphSet& set, int k) {
  return std::vector<uint8_t>(set.bytes + k * set.bytesPerGlyph,
                              set.bytes + (k + 1) * set.bytesPerGlyph);
}

// Big-endian 16-bit rows as written in hexadecimal, two bytes per row.
std::vector<uint8_t> rowBytes(std::initializer_list<uint16_t> rows) {
  std::vector<uint8_t> bytes;
  for (uint16_t r : rows) {
    bytes.push_back(uint8_t(r >> 8));
    bytes.push_back(uint8_t(r & 0xFF));
  }
  return bytes;
}

struct SetShape {
  const char* name;
  const GlyphSet* set;
  int glyphs, widthBytes, heightPx, bytesPerGlyph;
};

const SetShape kShapes[] = {
    {"egaSmallGlyphs", &egaSmallGlyphs, 64, 2, 14, 112},
    {"egaBigGlyphs", &egaBigGlyphs, 64, 3, 21, 252},
    {"cgaGlyphs", &cgaGlyphs, 64, 2, 8, 16},
    {"egaBorderTiles", &egaBorderTiles, 4, 3, 18, 216},
    {"cgaBorderTiles", &cgaBorderTiles, 4, 3, 10, 30},
};

TEST(GlyphSets, HaveTheirSizesAndFormats) {
  for (const SetShape& s : kShapes) {
    SCOPED_TRACE(s.name);
    ASSERT_NE(s.set->bytes, nullptr);
    EXPECT_EQ(s.set->glyphCount, s.glyphs);
    EXPECT_EQ(s.set->widthBytes, s.widthBytes);
    EXPECT_EQ(s.set->heightPx, s.heightPx);
    EXPECT_EQ(s.set->bytesPerGlyph, s.bytesPerGlyph);
  }
}

TEST(GlyphSets, BallOfTheSmallEgaSetIsExact) {
  std::vector<uint8_t> expected = rowBytes({0x0000, 0x0000, 0x0000, 0x03C0, 0x07E0, 0x0FF0, 0x0FF0,
                                            0x0FF0, 0x0FF0, 0x07E0, 0x03C0, 0x0000, 0x0000, 0x0000});
  const std::vector<uint8_t> plane12 =
      rowBytes({0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFF7, 0xFFF7, 0xFFF7, 0xFFE7, 0xFFCF,
                0xFE1F, 0xFFFF, 0xFFFF});
  const std::vector<uint8_t> plane0 = expected;
  expected.insert(expected.end(), plane12.begin(), plane12.end());
  expected.insert(expected.end(), plane12.begin(), plane12.end());
  expected.insert(expected.end(), plane0.begin(), plane0.end());
  EXPECT_EQ(glyphBytes(egaSmallGlyphs, BALL), expected);
}

TEST(GlyphSets, BallOfTheCgaSetIsExact) {
  EXPECT_EQ(glyphBytes(cgaGlyphs, BALL),
            rowBytes({0x0000, 0x03C0, 0x07E0, 0x0FF0, 0x0FF0, 0x07E0, 0x03C0, 0x0000}));
}

// Glyphs that are one colour all over.
TEST(GlyphSets, PlainGlyphsAreOneColour) {
  struct Case {
    const char* what;
    const GlyphSet* set;
    int glyph;
    int colour;
  };
  const Case cases[] = {
      {"small EMPTY", &egaSmallGlyphs, EMPTY, kBrown},
      {"big EMPTY", &egaBigGlyphs, EMPTY, kBrown},
      {"CGA EMPTY", &cgaGlyphs, EMPTY, kBlack},
      {"small VOID", &egaSmallGlyphs, VOID, kBlack},
      {"big VOID", &egaBigGlyphs, VOID, kBlack},
      {"CGA VOID", &cgaGlyphs, VOID, kBlack},
      {"CGA mark 28", &cgaGlyphs, BIG_LAYOUT_MARK, kBlack},
      {"small BLOCK", &egaSmallGlyphs, BLOCK, kLightGrey},
      {"big BLOCK", &egaBigGlyphs, BLOCK, kLightGrey},
      {"CGA BLOCK", &cgaGlyphs, BLOCK, kWhite},
      {"big ':' (no colon)", &egaBigGlyphs, ':' & 63, kBrown},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(coloursOf(*c.set, c.glyph), std::set<int>{c.colour});
  }
}

// A shadowed picture: drawn in its own colours on brown, and every black pixel lies one pixel
// to the lower right of a drawn pixel (it is the shadow, not a stray dot).
void expectShadowedPicture(const GlyphSet& set, int k, const std::set<int>& inks) {
  std::set<int> allowed = inks;
  allowed.insert(kBrown);
  allowed.insert(kBlack);
  for (int c : coloursOf(set, k)) EXPECT_TRUE(allowed.count(c)) << "colour " << c;
  int inked = 0;
  for (int c : inks) inked += countColour(set, k, c);
  EXPECT_GT(inked, 0) << "nothing drawn";
  EXPECT_GT(countColour(set, k, kBlack), 0) << "no shadow";
  for (int y = 0; y < set.heightPx; ++y)
    for (int x = 0; x < widthPx(set); ++x)
      if (pixel(set, k, x, y) == kBlack) {
        ASSERT_TRUE(x > 0 && y > 0) << "shadow at the top or left edge (" << x << ", " << y << ")";
        EXPECT_TRUE(inks.count(pixel(set, k, x - 1, y - 1)))
            << "black pixel (" << x << ", " << y << ") casts from nothing";
      }
}

TEST(GlyphSets, LettersAreYellowWithAShadowOnBrown) {
  for (const GlyphSet* set : {&egaSmallGlyphs, &egaBigGlyphs})
    for (int k = LETTER_A; k <= LETTER_Z; ++k) {
      SCOPED_TRACE(std::string(set == &egaSmallGlyphs ? "small " : "big ") + char('A' + k - 1));
      expectShadowedPicture(*set, k, {kYellow});
    }
}

TEST(GlyphSets, DigitsAreWhiteWithAShadowOnBrown) {
  for (const GlyphSet* set : {&egaSmallGlyphs, &egaBigGlyphs})
    for (int k = DIGIT_0; k <= DIGIT_0 + 9; ++k) {
      SCOPED_TRACE(std::string(set == &egaSmallGlyphs ? "small " : "big ") + char('0' + k - DIGIT_0));
      expectShadowedPicture(*set, k, {kWhite});
    }
}

TEST(GlyphSets, SmallPunctuationIsYellowWithAShadow) {
  for (int k : {44, 45, 46, 47, 58, 59, 60, 61, 62, 63}) {
    SCOPED_TRACE(std::string(1, char(k)));
    expectShadowedPicture(egaSmallGlyphs, k, {kYellow});
  }
}

TEST(GlyphSets, BigPunctuationIsYellowWithoutShadow) {
  for (int k : {44, 45, 46, 47, 60, 61, 62, 63}) {
    SCOPED_TRACE(std::string(1, char(k)));
    EXPECT_EQ(coloursOf(egaBigGlyphs, k), (std::set<int>{kBrown, kYellow}));
  }
  EXPECT_EQ(coloursOf(egaBigGlyphs, 59), (std::set<int>{kBrown, 4})) << "the red line drawing";
}

TEST(GlyphSets, ObjectsUseTheirColours) {
  struct Case {
    int glyph;
    std::set<int> colours;
  };
  const Case cases[] = {
      {BALL, {kBrown, kWhite, kBlack}},
      {NEGATOR, {kBrown, kWhite, kBlack}},
      {BONUS, {kBrown, kWhite, kLightRed, kBlack}},
      {DOUBLER, {kBrown, kWhite, kBlack}},
      {SLOPE_TL, {kBrown, kLightGrey, kWhite}},
      {SLOPE_TR, {kBrown, kLightGrey, kWhite}},
      {SLOPE_BL, {kBrown, kLightGrey, kWhite}},
      {SLOPE_BR, {kBrown, kLightGrey, kWhite, kBlack}},
      {WALL, {kLightGrey, kWhite, kDarkGrey}},
      {CURSOR, {kLightGrey, kWhite, kDarkGrey}},
      {REGENERATOR, {kBrown, kLightRed, kWhite, kBlack}},
      {CROSS, {kBrown, kLightRed, kWhite, 4, kBlack}},
      {STAR, {kBrown, kYellow, kBlack}},
      {GELIGNITE, {kBrown, kLightGrey, kDarkGrey, kBlack}},
  };
  for (const GlyphSet* set : {&egaSmallGlyphs, &egaBigGlyphs})
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(set == &egaSmallGlyphs ? "small " : "big ") + std::to_string(c.glyph));
      EXPECT_EQ(coloursOf(*set, c.glyph), c.colours);
    }
}

// WALL is a raised brick: light top and left edges, dark bottom and right edges.
TEST(GlyphSets, WallIsLitFromTheUpperLeft) {
  for (const GlyphSet* set : {&egaSmallGlyphs, &egaBigGlyphs}) {
    const int w = widthPx(*set), h = set->heightPx;
    EXPECT_EQ(pixel(*set, WALL, w / 2, 0), kWhite);
    EXPECT_EQ(pixel(*set, WALL, 0, h / 2), kWhite);
    EXPECT_EQ(pixel(*set, WALL, w / 2, h - 1), kDarkGrey);
    EXPECT_EQ(pixel(*set, WALL, w - 1, h / 2), kDarkGrey);
    EXPECT_EQ(pixel(*set, WALL, w / 2, h / 2), kLightGrey);
  }
}

TEST(GlyphSets, MarkGlyph28IsTheWallInTheSmallSetAndBroaderEdgedInTheBig) {
  EXPECT_EQ(glyphBytes(egaSmallGlyphs, BIG_LAYOUT_MARK), glyphBytes(egaSmallGlyphs, WALL));
  EXPECT_EQ(pixel(egaBigGlyphs, WALL, 12, 1), kLightGrey);
  EXPECT_EQ(pixel(egaBigGlyphs, WALL, 1, 10), kLightGrey);
  EXPECT_EQ(pixel(egaBigGlyphs, BIG_LAYOUT_MARK, 12, 1), kWhite);
  EXPECT_EQ(pixel(egaBigGlyphs, BIG_LAYOUT_MARK, 1, 10), kWhite);
}

TEST(GlyphSets, CgaWallIsAStippledBrickOverABlackLine) {
  const int h = cgaGlyphs.heightPx;
  int white = 0, black = 0;
  for (int x = 0; x < 16; ++x) EXPECT_EQ(pixel(cgaGlyphs, WALL, x, h - 1), kBlack);
  for (int y = 1; y < h - 1; ++y)
    for (int x = 1; x < 15; ++x) {
      if (pixel(cgaGlyphs, WALL, x, y) == kWhite)
        ++white;
      else
        ++black;
    }
  EXPECT_GT(white, 0);
  EXPECT_GT(black, 0);
}

TEST(GlyphSets, CgaLettersAndDigitsAreDrawn) {
  for (int k = 1; k <= 57; ++k) {
    if (k > LETTER_Z && k < DIGIT_0) continue;
    SCOPED_TRACE(k);
    EXPECT_GT(countColour(cgaGlyphs, k, kWhite), 8);
  }
}

// ---- Joins ----

// Whether a pixel belongs to the raised shape (anything but the brown ground, or in CGA anything
// white).
bool raised(const GlyphSet& set, int k, int x, int y) {
  const int c = pixel(set, k, x, y);
  return isMono(set) ? c == kWhite : c != kBrown && c != kBlack;
}

// Lays out a grid of glyphs and answers whether a pixel of the whole picture is raised.
struct Layout {
  const GlyphSet* set;
  std::vector<std::vector<int>> cells;  // -1: empty ground
  bool raisedAt(int x, int y) const {
    const int w = set->widthBytes * 8, h = set->heightPx;
    const int k = cells[size_t(y / h)][size_t(x / w)];
    return k >= 0 && raised(*set, k, x % w, y % h);
  }
  int totalWidth() const { return int(cells[0].size()) * set->widthBytes * 8; }
  int totalHeight() const { return int(cells.size()) * set->heightPx; }
};

// A convex raised shape: every row is one unbroken run, and the runs grow to the middle and
// shrink after it, by at most `maxStep` pixels a side from row to row.
void expectConvexShape(const Layout& layout, int maxStep) {
  int prevLeft = -1, prevRight = -1;
  bool shrinking = false;
  for (int y = 0; y < layout.totalHeight(); ++y) {
    int left = -1, right = -1, runs = 0;
    for (int x = 0; x < layout.totalWidth(); ++x) {
      if (layout.raisedAt(x, y)) {
        if (left < 0 || !layout.raisedAt(x - 1, y)) ++runs;
        if (left < 0) left = x;
        right = x;
      }
    }
    ASSERT_EQ(runs, 1) << "row " << y;
    if (prevLeft >= 0) {
      EXPECT_LE(std::abs(left - prevLeft), maxStep) << "row " << y;
      EXPECT_LE(std::abs(right - prevRight), maxStep) << "row " << y;
      if (left > prevLeft || right < prevRight) shrinking = true;
      if (shrinking) {
        EXPECT_TRUE(left >= prevLeft && right <= prevRight) << "row " << y;
      }
    }
    prevLeft = left;
    prevRight = right;
  }
}

TEST(GlyphSets, SlopesJoinIntoDiamondsAndOctagons) {
  for (const GlyphSet* set : {&egaSmallGlyphs, &egaBigGlyphs, &cgaGlyphs}) {
    SCOPED_TRACE(set == &egaSmallGlyphs ? "small" : set == &egaBigGlyphs ? "big" : "CGA");
    Layout diamond{set, {{SLOPE_TL, SLOPE_TR}, {SLOPE_BL, SLOPE_BR}}};
    expectConvexShape(diamond, 2);
    Layout octagon{set,
                   {{-1, SLOPE_TL, SLOPE_TR, -1},
                    {SLOPE_TL, BLOCK, BLOCK, SLOPE_TR},
                    {SLOPE_BL, BLOCK, BLOCK, SLOPE_BR},
                    {-1, SLOPE_BL, SLOPE_BR, -1}}};
    expectConvexShape(octagon, 2);
  }
}

// The lattice tiles 0..2 are laid in any order along the edges of a text screen: they share
// their edge columns and rows, and each edge continues into the opposite one.
TEST(GlyphSets, BorderTilesJoinSeamlessly) {
  for (const GlyphSet* set : {&egaBorderTiles, &cgaBorderTiles}) {
    SCOPED_TRACE(set == &egaBorderTiles ? "EGA" : "CGA");
    const int w = widthPx(*set), h = set->heightPx;
    // The CGA tiles lie on a ground of dots four pixels apart in every row and two rows apart in
    // every column, so there the edges repeat with those periods; the EGA lattice meets the
    // edges at right angles, so its opposite edges are equal.
    const int across = isMono(*set) ? 4 : 1;
    const int down = isMono(*set) ? 2 : 1;
    for (int k = 0; k < 3; ++k) {
      SCOPED_TRACE(k);
      for (int y = 0; y < h; ++y)
        for (int i = 0; i < across; ++i) {
          EXPECT_EQ(pixel(*set, k, i, y), pixel(*set, k, w - across + i, y)) << "row " << y;
          EXPECT_EQ(pixel(*set, k, i, y), pixel(*set, 0, i, y)) << "row " << y;
          EXPECT_EQ(pixel(*set, k, w - 1 - i, y), pixel(*set, 0, w - 1 - i, y)) << "row " << y;
        }
      for (int x = 0; x < w; ++x)
        for (int i = 0; i < down; ++i) {
          EXPECT_EQ(pixel(*set, k, x, i), pixel(*set, k, x, h - down + i)) << "column " << x;
          EXPECT_EQ(pixel(*set, k, x, i), pixel(*set, 0, x, i)) << "column " << x;
          EXPECT_EQ(pixel(*set, k, x, h - 1 - i), pixel(*set, 0, x, h - 1 - i)) << "column " << x;
        }
    }
  }
}

TEST(GlyphSets, LatticeTilesDifferInWhichTubesAreInFront) {
  for (const GlyphSet* set : {&egaBorderTiles, &cgaBorderTiles}) {
    SCOPED_TRACE(set == &egaBorderTiles ? "EGA" : "CGA");
    EXPECT_NE(glyphBytes(*set, 0), glyphBytes(*set, 1));
    EXPECT_NE(glyphBytes(*set, 1), glyphBytes(*set, 2));
    EXPECT_NE(glyphBytes(*set, 0), glyphBytes(*set, 2));
  }
}

}  // namespace

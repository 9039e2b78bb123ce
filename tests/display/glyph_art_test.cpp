// The reading of glyph art files by the build-time converter: how pixels become plane bytes, and
// that every fault in a file stops the build with the line where it is.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../../tools/glyph-tables/glyph_art.h"

namespace {

using glyph_art::Format;
using glyph_art::GlyphSetArt;
using glyph_art::parseGlyphArt;
using glyph_art::ParseResult;

const char* const kLegend16 =
    "colour # 0 black\n"
    "colour b 1 blue\n"
    "colour . 6 brown\n"
    "colour d 8 dark grey\n"
    "colour W 15 white\n";

// Two glyphs of 16 by 2 pixels take 4 bytes a plane, 16 a glyph and 32 in all. Glyph 0 has single
// pixels at byte edges, which would expose a reversed bit order; glyph 1 has one black and one
// white row, which would expose swapped rows.
TEST(GlyphArt, PlanarPixelsLandInTheirPlanesLeftmostInBit7) {
  const std::string text = std::string("set test planar16 2 16 2\n") + kLegend16 +
                           "glyph 0 first\n"
                           "W...............\n"
                           "........b......d\n"
                           "\n"
                           "glyph 1 second\n"
                           "################\n"
                           "WWWWWWWWWWWWWWWW\n";
  GlyphSetArt set;
  const ParseResult r = parseGlyphArt(text, set);
  ASSERT_TRUE(r.ok) << r.errorLine << ": " << r.error;
  EXPECT_EQ(set.name, "test");
  EXPECT_EQ(set.bytesPerGlyph(), 16);
  // Must hold before the slices below, which split the vector at byte 16.
  ASSERT_EQ(set.bytes.size(), 32u);
  // Glyph 0. Brown (6) is planes 1 and 2; white (15) all four; blue (1) plane 0; dark grey (8)
  // plane 3. Each plane: row 0 bytes 0, 1, then row 1 bytes 0, 1.
  const std::vector<uint8_t> glyph0(set.bytes.begin(), set.bytes.begin() + 16);
  // The last byte of plane 1 covers x 8 to 15 of row 1: blue clears bit 7 and dark grey bit 0,
  // leaving 0x7E.
  const std::vector<uint8_t> expected0 = {
      0x80, 0x00, 0x00, 0x80,  // plane 0: white at (0,0), blue at (8,1)
      0xFF, 0xFF, 0xFF, 0x7E,  // plane 1: brown and white; not blue (8,1) nor dark grey (15,1)
      0xFF, 0xFF, 0xFF, 0x7E,  // plane 2: the same
      0x80, 0x00, 0x00, 0x01,  // plane 3: white at (0,0), dark grey at (15,1)
  };
  EXPECT_EQ(glyph0, expected0);
  const std::vector<uint8_t> glyph1(set.bytes.begin() + 16, set.bytes.end());
  // Black sets no plane and white sets all four, so the four planes are alike.
  const std::vector<uint8_t> expected1 = {0, 0, 0xFF, 0xFF, 0, 0, 0xFF, 0xFF,
                                          0, 0, 0xFF, 0xFF, 0, 0, 0xFF, 0xFF};
  EXPECT_EQ(glyph1, expected1);
  EXPECT_EQ(set.glyphNames, (std::vector<std::string>{"first", "second"}));
}

TEST(GlyphArt, MonoPixelsAreBitsWhiteSet) {
  // Here '#' is white, though kLegend16 makes it black: a character means what its own file's
  // legend says. The glyph lines end in CR LF, and the CR must not count as a 17th pixel.
  const std::string text =
      "set test mono 1 16 2\n"
      "colour . 0 black\n"
      "colour # 15 white\n"
      "// a comment between the legend and the glyphs\n"
      "glyph 0 dots\r\n"
      "#.......#......#\r\n"
      ".##############.\r\n";
  GlyphSetArt set;
  const ParseResult r = parseGlyphArt(text, set);
  ASSERT_TRUE(r.ok) << r.errorLine << ": " << r.error;
  EXPECT_EQ(set.format, Format::Mono);
  // One plane, 2 bytes a row: pixels 0, 8 and 15 give 0x80, 0x81, and all but the two outermost
  // give 0x7F, 0xFE.
  EXPECT_EQ(set.bytes, (std::vector<uint8_t>{0x80, 0x81, 0x7F, 0xFE}));
}

TEST(GlyphArt, FaultsAreReportedWithTheirLine) {
  const std::string head = std::string("set test planar16 2 8 2\n") + kLegend16;  // 6 lines
  struct Case {
    const char* what;
    std::string text;
    int line;
    const char* message;
  };
  // Lines count from 1. Rows cut off by the end of the text are reported just past the last one,
  // on 12 after a row on 11, while a missing glyph belongs to no line and gives 0. The cases
  // without head have a fault in the set line or the legend, so they need no glyphs.
  const Case cases[] = {
      {"a character not in the legend", head + "glyph 0 a\n........\n...X....\nglyph 1 b\n........\n........\n",
       9, "'X' at column 4 is not in the legend"},
      {"a short row", head + "glyph 0 a\n.......\n........\nglyph 1 b\n........\n........\n", 8,
       "7 characters wide, expected 8"},
      {"a long row", head + "glyph 0 a\n........\n.........\nglyph 1 b\n........\n........\n", 9,
       "9 characters wide, expected 8"},
      {"too few rows at the end", head + "glyph 0 a\n........\n........\nglyph 1 b\n........\n", 12,
       "glyph 1 has 1 rows, expected 2"},
      {"a row too many", head + "glyph 0 a\n........\n........\n........\nglyph 1 b\n........\n........\n",
       10, "unexpected line"},
      {"glyphs out of order", head + "glyph 1 a\n........\n........\n", 7, "expected glyph 0"},
      {"a glyph missing", head + "glyph 0 a\n........\n........\n", 0, "the set has 1 glyphs, expected 2"},
      {"a glyph beyond the set",
       head + "glyph 0 a\n........\n........\nglyph 1 b\n........\n........\nglyph 2 c\n........\n........\n",
       13, "beyond the set's 2 glyphs"},
      {"a glyph without a name", head + "glyph 0\n........\n........\n", 7, "expected: glyph INDEX NAME"},
      {"a legend character defined twice", head + "colour W 14 yellow\n", 7, "defined twice"},
      {"a colour after the glyphs",
       head + "glyph 0 a\n........\n........\ncolour Y 14 yellow\nglyph 1 b\n........\n........\n", 10,
       "before the first glyph"},
      {"a colour index out of range", "set test planar16 1 8 1\ncolour Y 16 yellow\n", 2, "0..15"},
      {"grey in a mono set", "set test mono 1 8 1\ncolour g 7 grey\n", 2, "only the colours 0"},
      {"no set line", "colour . 0 black\n", 1, "must begin with a 'set' line"},
      {"a width that is not whole bytes", "set test mono 1 12 1\n", 1, "multiple of 8"},
      {"an unknown format", "set test rgb 1 8 1\n", 1, "unknown format"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A fresh set for each case, so nothing parsed from the previous text carries over.
    GlyphSetArt set;
    const ParseResult r = parseGlyphArt(c.text, set);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.errorLine, c.line) << r.error;
    // The table holds just a part of each message, so the wording around it may change freely.
    EXPECT_NE(r.error.find(c.message), std::string::npos) << r.error;
  }
}

}  // namespace

// Cells, guards, scores, glyph text, redraws and the frames of a ball's animated step.
#include "display/board_view.h"

#include <gtest/gtest.h>

#include <string>

#include "common/board.h"
#include "display/blit.h"
#include "display_machine.h"

namespace displaytest {
namespace {

class BoardViewTest : public DisplayTest {
 protected:
  // The cell's pixel position comes from the layout in force now, so a picture has to be checked
  // before the next useAdapter or setLayout call.
  bool cellShows(const Picture& p, int16_t col, int16_t row, int16_t code) {
    return showsGlyph(p, cellPx(col), cellPy(row), code);
  }
  // Paints a cell's rectangle on the screen with stripes no glyph of the tests shows, so that a
  // repaint from the Board can be seen.
  void stripeCell(int16_t col, int16_t row) {
    // fillRect takes its column in bytes, hence the division by 8. Pattern 0x55 is 01010101 with
    // the leftmost pixel in the high bit, so even pixels turn black and odd ones white, as
    // cellStriped expects.
    fillRect(static_cast<int16_t>(cellPx(col) / 8), static_cast<int16_t>(cellPy(row)),
             geometry.cellWidthBytes, geometry.cellHeightPx, 0x55, 0x0000);
  }
  // One differing pixel is enough for false, so a cell that was repainted or overlapped only in
  // part no longer counts as striped.
  bool cellStriped(const Picture& p, int16_t col, int16_t row) {
    for (int y = 0; y < geometry.cellHeightPx; ++y) {
      for (int x = 0; x < 8 * geometry.cellWidthBytes; ++x) {
        if (p.at(cellPx(col) + x, cellPy(row) + y) != (x % 2 ? 15 : 0)) return false;
      }
    }
    return true;
  }
};

TEST_F(BoardViewTest, EmptyIsPlainBrownOnEgaAndVgaAndBlackOnCga) {
  struct Case {
    int16_t videoType, bigGlyphs, colour;
  };
  for (const Case c : {Case{EGA, 0, 6}, Case{VGA, 0, 6}, Case{VGA, 1, 6}, Case{CGA, 0, 0},
                       Case{CGA, 1, 0}}) {
    SCOPED_TRACE(testing::Message() << "adapter " << c.videoType << " bigGlyphs " << c.bigGlyphs);
    useAdapter(c.videoType, c.bigGlyphs);
    // The screen is white beforehand, so the black EMPTY of the CGA must really be written, and
    // the two border pixels below can show that the drawing stayed inside the cell.
    fillRect(0, 0, 80, static_cast<int16_t>(screenHeight()), 0xFF, 0x0000);
    drawCell(5, 5, EMPTY);
    const Picture p = capturePicture();
    EXPECT_TRUE(allPixels(p, cellPx(5), cellPy(5), 8 * geometry.cellWidthBytes,
                          geometry.cellHeightPx, c.colour));
    EXPECT_EQ(p.at(cellPx(5) - 1, cellPy(5)), 15);
    EXPECT_EQ(p.at(cellPx(6), cellPy(6)), 15);
  }
}

TEST_F(BoardViewTest, CellsLieWhereTheLayoutPutsThem) {
  struct Case {
    int16_t videoType, bigGlyphs, col, row;
    int x, y;
  };
  // The expected pixels follow from origin and cell size. Small VGA cells are 16 x 14 from (0, 0),
  // so (40, 25) lies at 39 * 16 = 624 and 24 * 14 = 336. Big EGA cells are 24 x 21 from x 8, so
  // (26, 16) lies at 8 + 25 * 24 = 608 and 15 * 21 = 315. Big CGA cells are 16 x 8 from (72, 20),
  // which puts (26, 16) at 472, 140.
  const Case cases[] = {
      {VGA, 0, 1, 1, 0, 0},    {VGA, 0, 40, 25, 624, 336}, {EGA, 1, 1, 1, 8, 0},
      {EGA, 1, 26, 16, 608, 315}, {CGA, 0, 40, 25, 624, 192}, {CGA, 1, 1, 1, 72, 20},
      {CGA, 1, 26, 16, 472, 140},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "adapter " << c.videoType << " cell " << c.col << ","
                                    << c.row);
    useAdapter(c.videoType, c.bigGlyphs);
    drawCell(c.col, c.row, BALL);
    const Picture p = capturePicture();
    EXPECT_TRUE(showsGlyph(p, c.x, c.y, BALL));
    // Nothing outside the cell was drawn.
    int drawn = 0;
    // Non-black pixels are counted over the whole screen and then inside the cell; the totals
    // agree only if none lies outside. This needs a black screen after useAdapter.
    for (int y = 0; y < p.height; ++y) {
      for (int x = 0; x < kWidth; ++x) drawn += p.at(x, y) != 0;
    }
    int inCell = 0;
    for (int y = 0; y < geometry.cellHeightPx; ++y) {
      for (int x = 0; x < 8 * geometry.cellWidthBytes; ++x) inCell += p.at(c.x + x, c.y + y) != 0;
    }
    EXPECT_EQ(drawn, inCell);
  }
}

TEST_F(BoardViewTest, CellsOffTheBoardAndCodesOutsideTheSetLeaveTheScreenAlone) {
  struct Case {
    int16_t videoType, bigGlyphs, col, row, code;
  };
  // The cells lie just past the edges: row 25 or 16 and column 40 or 26 are the last ones of the
  // small and big layouts. On the big CGA layout, row 0 would start at y 12 and row 17 at y 148,
  // both on the screen, so the Board's limits must stop the drawing there, not the screen's. The
  // codes -1 and 64 border the valid range 0..63.
  const Case cases[] = {
      {VGA, 0, 5, 0, BALL},  {VGA, 0, 5, 26, BALL},  {VGA, 1, 5, 17, BALL},
      {CGA, 1, 5, 17, BALL}, {CGA, 1, 5, 0, WALL}, {CGA, 0, 5, 26, WALL},
      {VGA, 0, 0, 5, BALL},  {VGA, 1, 27, 5, BALL}, {CGA, 1, 27, 5, BALL},
      {VGA, 0, 5, 5, -1},    {VGA, 0, 5, 5, 64},     {EGA, 1, 5, 5, 1000},
      {CGA, 0, 5, 5, -32768}, {VGA, 0, -3, -3, 70},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "adapter " << c.videoType << " bigGlyphs " << c.bigGlyphs
                                    << " cell " << c.col << "," << c.row << " code " << c.code);
    useAdapter(c.videoType, c.bigGlyphs);
    fillRect(0, 0, 80, static_cast<int16_t>(screenHeight()), 0x5A, 0x0000);
    const Picture before = capturePicture();
    drawCell(c.col, c.row, c.code);
    EXPECT_EQ(capturePicture().pixels, before.pixels);
  }
}

TEST_F(BoardViewTest, TextScreensDrawTheirWholeTileFrameAfterTheBigLayout) {
  for (int16_t type : {VGA, CGA}) {
    useAdapter(type, 1);  // boardRows 16, but the frame has 19 rows
    setLayout(kTextLayout);
    drawCell(26, 19, 3);
    drawCell(1, 17, 2);
    const Picture p = capturePicture();
    // Tiles are 24 pixels wide from x 0, so column 26 covers x 600 to 623. Column 27 would run
    // from 624 to 647, past the 640 pixels of a line.
    EXPECT_TRUE(showsGlyph(p, 25 * 24, 18 * geometry.cellHeightPx, 3));
    EXPECT_TRUE(showsGlyph(p, 0, 16 * geometry.cellHeightPx, 2));
    const Picture before = capturePicture();
    drawCell(1, 1, 4);    // the tile sets hold four tiles
    drawCell(27, 1, 0);   // off the right edge
    drawCell(1, 21, 0);   // below the screen
    EXPECT_EQ(capturePicture().pixels, before.pixels);
  }
}

TEST_F(BoardViewTest, RedrawCellDrawsTheBoardsCode) {
  useAdapter(VGA);
  // The Board is indexed by row first, while the drawing calls take the column first: this is
  // column 9, row 7.
  board[7 * kRowStride + 9] = GELIGNITE;
  gameState.showMoves = 0;  // redrawCell draws whatever showMoves says
  redrawCell(9, 7);
  EXPECT_TRUE(cellShows(capturePicture(), 9, 7, GELIGNITE));
}

// ---- Scores. ----

TEST_F(BoardViewTest, ScoresShowThreeDigitsAndNegativesAMinusAndTwoDigits) {
  struct Case {
    int16_t value;
    const char* shown;
  };
  // A score of 0 or more shows its last three digits, so 1234 gives "234". A negative one shows a
  // minus and the last two digits of its magnitude, so -123 gives "-23". The magnitude of -32768
  // does not fit in 16 bits, yet its digits must still come out as 68.
  const Case cases[] = {{100, "100"}, {5, "005"},   {0, "000"},    {1234, "234"},
                        {999, "999"}, {32767, "767"}, {-5, "-05"}, {-99, "-99"},
                        {-100, "-00"}, {-123, "-23"}, {-32768, "-68"}};
  useAdapter(VGA);
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "score " << c.value);
    // Column 3 is where the score ends, so its three cells are columns 1 to 3.
    drawScore(c.value, 3, 24);
    const Picture p = capturePicture();
    for (int16_t i = 0; i < 3; ++i) {
      // A glyph code is the character's low six bits. Digits and the minus lie below 64 and keep
      // their value: '5' stays 53 and '-' stays 45.
      EXPECT_TRUE(cellShows(p, static_cast<int16_t>(1 + i), 24, static_cast<int16_t>(c.shown[i] & 63)))
          << "cell " << i;
    }
  }
}

TEST_F(BoardViewTest, BigLayoutScoresEndInColumnThreeAndStartInColumnTwentyFour) {
  useAdapter(VGA, 1);
  gameState.scoreLeft = 123;
  gameState.scoreRight = 456;
  drawScores();
  const Picture p = capturePicture();
  EXPECT_TRUE(cellShows(p, 1, 15, DIGIT_0 + 1));
  EXPECT_TRUE(cellShows(p, 3, 15, DIGIT_0 + 3));
  EXPECT_TRUE(cellShows(p, 24, 15, DIGIT_0 + 4));
  EXPECT_TRUE(cellShows(p, 26, 15, DIGIT_0 + 6));
}

TEST_F(BoardViewTest, GlyphTextDrawsOneCellPerCharacterAndSpacesAsEmpty) {
  useAdapter(EGA);
  // The row is filled with VOID first, so a space that was skipped instead of drawn as EMPTY would
  // show. The text covers columns 11 to 31, and the cells on both sides, 10 and 32, must keep
  // their VOID.
  for (int16_t col = 1; col <= 40; ++col) drawCell(col, 3, VOID);
  const std::string text = "GAME OVER, HIT SPACE.";
  drawGlyphText(text.c_str(), 11, 3);
  const Picture p = capturePicture();
  ASSERT_EQ(text.size(), 21u);
  for (size_t i = 0; i < text.size(); ++i) {
    // 'G' is 71 and becomes glyph 7. A space would become 32 by the same rule, but it is drawn as
    // EMPTY.
    const int16_t code = text[i] == ' ' ? EMPTY : static_cast<int16_t>(text[i] & 63);
    EXPECT_TRUE(cellShows(p, static_cast<int16_t>(11 + i), 3, code)) << "character " << i;
  }
  EXPECT_TRUE(cellShows(p, 10, 3, VOID));
  EXPECT_TRUE(cellShows(p, 32, 3, VOID));
}

TEST_F(BoardViewTest, GlyphTextMapsControlCodesToObjects) {
  useAdapter(VGA);
  // Each hex escape ends at the first character that is no hex digit, so the backquote and the
  // bracket stand for themselves. The backquote is 96, and 96 & 63 is 32, the code of a space,
  // which as a character draws EMPTY instead.
  drawGlyphText("\x1D\x1E`\x1F(+&", 1, 1);
  const Picture p = capturePicture();
  const int16_t objects[] = {BALL, NEGATOR, DOUBLER, BONUS, REGENERATOR, GELIGNITE, WALL};
  for (int16_t i = 0; i < 7; ++i) EXPECT_TRUE(cellShows(p, static_cast<int16_t>(1 + i), 1, objects[i]));
}

// ---- Whole-board redraws. ----

class RedrawTest : public BoardViewTest {
 protected:
  void SetUp() override {
    BoardViewTest::SetUp();
    useAdapter(VGA, 1);
    for (int16_t row = 1; row <= 16; ++row) {
      for (int16_t col = 1; col <= 26; ++col) {
        // The codes run from 1 to 26 and differ between neighbouring cells, so a redraw shifted by
        // one row or column would show: (1, 1) holds 3, and (2, 1) and (1, 2) hold 4. Only the
        // Board is filled; the screen stays black until a test redraws.
        board[row * kRowStride + col] = static_cast<int16_t>(1 + (col + row) % 26);
      }
    }
    gameState.scoreLeft = 42;
    gameState.scoreRight = -7;
  }
};

TEST_F(RedrawTest, RedrawBoardDrawsEveryCellThenTheScores) {
  gameState.showMoves = 1;
  redrawBoard();
  const Picture p = capturePicture();
  for (int16_t col = 1; col <= 26; ++col) {
    for (int16_t row = 1; row <= 16; ++row) {
      // The scores are drawn over the Board's cells in row 15, columns 1 to 3 and 24 to 26, so the
      // Board's codes cannot be seen there.
      if (row == 15 && (col <= 3 || col >= 24)) continue;  // the score digits
      ASSERT_TRUE(cellShows(p, col, row, getCell(col, row))) << col << "," << row;
    }
  }
  // The scores 42 and -7 from SetUp appear as "042" and "-07"; code 45 is the minus.
  EXPECT_TRUE(cellShows(p, 1, 15, DIGIT_0));
  EXPECT_TRUE(cellShows(p, 2, 15, DIGIT_0 + 4));
  EXPECT_TRUE(cellShows(p, 24, 15, 45));
  EXPECT_TRUE(cellShows(p, 26, 15, DIGIT_0 + 7));
}

TEST_F(RedrawTest, RedrawBoardWithoutShowMovesDrawsOnlyTheScores) {
  gameState.showMoves = 0;
  redrawBoard();
  Picture p = capturePicture();
  const int16_t scoreCols[] = {1, 2, 3, 24, 25, 26};
  for (int16_t col : scoreCols) EXPECT_FALSE(allPixels(p, cellPx(col), cellPy(15), 24, 21, 0));
  // Blank the score cells: the rest of the screen must still be black.
  fillRect(1, static_cast<int16_t>(cellPy(15)), 9, 21, 0, 0);
  // Nine bytes are three cells of 3 bytes each. The right score starts in column 24, at x 8 + 23 *
  // 24 = 560, which is byte 70.
  fillRect(70, static_cast<int16_t>(cellPy(15)), 9, 21, 0, 0);
  EXPECT_TRUE(allPixels(capturePicture(), 0, 0, kWidth, 350, 0));
}

TEST_F(RedrawTest, RedrawAreaRedrawsOnlyTheTopLeftCorner) {
  gameState.showMoves = 1;
  redrawArea(12, 9);
  const Picture p = capturePicture();
  // The loops run one column and one row past the redrawn area. The Board holds visible codes
  // there too, so a cell drawn too many would not be black.
  for (int16_t col = 1; col <= 13; ++col) {
    for (int16_t row = 1; row <= 10; ++row) {
      if (col <= 12 && row <= 9) {
        EXPECT_TRUE(cellShows(p, col, row, getCell(col, row))) << col << "," << row;
      } else {
        EXPECT_TRUE(allPixels(p, cellPx(col), cellPy(row), 24, 21, 0)) << col << "," << row;
      }
    }
  }
}

// ---- The animated step. ----

class BallStepTest : public BoardViewTest {
 protected:
  // A ball at (10, 5); the Board holds BLOCK around it, the screen shows stripes there instead,
  // so that every repaint from the Board shows.
  void prepare(int16_t videoType, int16_t bigGlyphs, int16_t fast) {
    useAdapter(videoType, bigGlyphs);
    gameState.fastAnimation = fast;
    for (int16_t col = 9; col <= 11; ++col) {
      for (int16_t row = 5; row <= 6; ++row) {
        // The Board holds BLOCK at the ball's source and target as well, so the EMPTY and BALL
        // seen there after a step cannot come from a repaint of the Board.
        board[row * kRowStride + col] = BLOCK;
        stripeCell(col, row);
      }
    }
    drawCell(10, 5, BALL);
    host.capture = true;
  }
};

TEST_F(BallStepTest, FramesPerStepAndNeighbourRepairsOnADiagonal) {
  struct Case {
    int16_t videoType, bigGlyphs, fast;
    size_t frames;
    bool repairs;
  };
  // CGA and fast animation show one frame per step; otherwise the small layout takes two and the
  // big one three. Side cells are repaired only where frames between the cells are drawn, since
  // only those let the ball overlap them.
  const Case cases[] = {
      {CGA, 0, 0, 1, false}, {CGA, 1, 0, 1, false}, {VGA, 0, 1, 1, false},
      {EGA, 1, 1, 1, false}, {EGA, 0, 0, 2, true},   {VGA, 1, 0, 3, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "adapter " << c.videoType << " bigGlyphs " << c.bigGlyphs
                                    << " fast " << c.fast);
    // Pictures from the case before are dropped, so the count below belongs to this step alone.
    host.pictures.clear();
    prepare(c.videoType, c.bigGlyphs, c.fast);
    animateBallStep(10, 5, 1, 1, BALL);
    EXPECT_EQ(host.pictures.size(), c.frames);
    const Picture p = capturePicture();
    EXPECT_TRUE(cellShows(p, 11, 6, BALL));
    EXPECT_TRUE(cellShows(p, 10, 5, EMPTY));
    if (c.repairs) {
      EXPECT_TRUE(cellShows(p, 11, 5, BLOCK));
      EXPECT_TRUE(cellShows(p, 10, 6, BLOCK));
    } else {
      // Stripes still in place prove that the step neither touched nor repainted the side cells.
      EXPECT_TRUE(cellStriped(p, 11, 5));
      EXPECT_TRUE(cellStriped(p, 10, 6));
    }
    // Column 9 lies on the side the ball moves away from, so its stripes must survive in each
    // case.
    EXPECT_TRUE(cellStriped(p, 9, 5));
    EXPECT_TRUE(cellStriped(p, 9, 6));
  }
}

TEST_F(BallStepTest, VerticalSmallStepShowsTheHalfWayFrameAndRepaintsNoNeighbour) {
  prepare(VGA, 0, 0);
  animateBallStep(10, 5, 0, 1, BALL);
  ASSERT_EQ(host.pictures.size(), 2u);
  // Frame 1: the picture before the step.
  EXPECT_TRUE(cellShows(host.pictures[0], 10, 5, BALL));
  // Frame 2: the ball 7 pixels below its cell, the source's top rows already brown.
  const Picture& half = host.pictures[1];
  EXPECT_TRUE(showsGlyph(half, cellPx(10), cellPy(5) + 7, BALL));
  // The last two arguments limit the comparison to glyph rows 0 to 6, the part of the source cell
  // that the ball, 7 of 14 pixels down, has left.
  EXPECT_TRUE(showsGlyph(half, cellPx(10), cellPy(5), EMPTY, 0, 7));
  const Picture p = capturePicture();
  EXPECT_TRUE(cellShows(p, 10, 6, BALL));
  EXPECT_TRUE(cellShows(p, 10, 5, EMPTY));
  // The step of 2 skips column 10, where the ball starts and arrives.
  for (int16_t col = 9; col <= 11; col = static_cast<int16_t>(col + 2)) {
    for (int16_t row = 5; row <= 6; ++row) EXPECT_TRUE(cellStriped(p, col, row)) << col << "," << row;
  }
}

TEST_F(BallStepTest, DiagonalBigStepRepaintsBothSideCellsTwice) {
  prepare(VGA, 1, 0);
  animateBallStep(10, 5, 1, 1, BALL);
  ASSERT_EQ(host.pictures.size(), 3u);
  const int x = cellPx(10), y = cellPy(5);
  // One third of the way: one byte right, 7 pixels down; the side cells are still striped
  // where the glyph does not cover them.
  EXPECT_TRUE(showsGlyph(host.pictures[1], x + 8, y + 7, BALL));
  {
    const Picture& third = host.pictures[1];
    bool stripedTop = true;
    // This is the top pixel row of cell (11, 5). The ball's glyph starts 7 pixels lower, so the
    // row is uncovered, and its stripes show that no repaint has happened before this frame.
    for (int px = 0; px < 24; ++px) stripedTop &= third.at(x + 24 + px, y) == (px % 2 ? 15 : 0);
    EXPECT_TRUE(stripedTop);
  }
  // Two thirds of the way: the ball two bytes right and 14 pixels down. The first repaint has
  // restored the side cells where neither the erased third nor the two-thirds glyph lies:
  // the top 7 rows and last byte of (11, 5), the first byte and the bottom 7 rows of (10, 6).
  const Picture& twoThirds = host.pictures[2];
  EXPECT_TRUE(showsGlyph(twoThirds, x + 16, y + 14, BALL));
  // Inside (11, 5), the erased third covered columns 0 to 7 from row 7 down, and the new glyph
  // covers columns 0 to 15 from row 14 down. That leaves rows 0 to 6 and columns 16 to 23 as
  // repainted.
  EXPECT_TRUE(showsGlyph(twoThirds, cellPx(11), cellPy(5), BLOCK, 0, 7));
  EXPECT_TRUE(showsGlyph(twoThirds, cellPx(11), cellPy(5), BLOCK, 0, 21, 16, 24));
  // Inside (10, 6), the erased third covered columns 8 to 23 of rows 0 to 6, and the new glyph
  // covers columns 16 to 23 of rows 0 to 13, so the first byte and rows 14 to 20 are free of both.
  EXPECT_TRUE(showsGlyph(twoThirds, cellPx(10), cellPy(6), BLOCK, 0, 21, 0, 8));
  EXPECT_TRUE(showsGlyph(twoThirds, cellPx(10), cellPy(6), BLOCK, 14, 21));
  // The side cell is not whole yet, because the ball still overlaps it; that is why a second
  // repaint has to follow the ball's arrival.
  EXPECT_FALSE(showsGlyph(twoThirds, cellPx(11), cellPy(5), BLOCK));
  // The second repaint, after the ball arrived, restores them whole.
  const Picture p = capturePicture();
  EXPECT_TRUE(cellShows(p, 11, 6, BALL));
  EXPECT_TRUE(cellShows(p, 11, 5, BLOCK));
  EXPECT_TRUE(cellShows(p, 10, 6, BLOCK));
  EXPECT_TRUE(cellShows(p, 10, 5, EMPTY));
}

}  // namespace
}  // namespace displaytest

// Video modes, the retrace wait and probe, the VGA slides and the geometry table.
#include "display/video_modes.h"

#include <gtest/gtest.h>

#include "common/board.h"
#include "devices/retrace.h"
#include "display/blit.h"
#include "display/text_output.h"
#include "display_machine.h"
#include "pc/bios_clock.h"
#include "pc/video_memory.h"
#include "support/adapter_memory.h"
#include "support/pixel_index.h"

namespace displaytest {
namespace {

// Checks mode setting, waiting for the retrace, the sliding change of screens and the layout
// table. On VGA beginScreen slides the old picture out and leaves the display start at 37536, the
// new picture is then drawn unseen at offset 0, and revealScreen slides it up until the start is 0
// again. SlideTest runs that pair at both speeds, while the geometry tests call setLayout and
// compare the shared geometry and display globals. The outcome depends on the adapter type, so it
// is set before a slide or a layout.
class VideoModesTest : public DisplayTest {};

TEST_F(VideoModesTest, WaitRetraceEndsAtTheStartOfTheNextFrameEvenDuringARetrace) {
  const uint64_t before = pc::framesBegun();
  waitRetrace();
  EXPECT_EQ(pc::framesBegun(), before + 1);
  // Taken right at the start of a retrace; a wait that only looked for the retrace bit being set
  // would return at once here instead of one whole frame later.
  const pc::Nanos atFrame = host.now_;
  waitRetrace();  // called at once, inside the retrace that just began
  EXPECT_EQ(pc::framesBegun(), before + 2);
  EXPECT_NEAR(static_cast<double>(host.now_ - atFrame), static_cast<double>(pc::framePeriod()), 1.0);
}

TEST_F(VideoModesTest, ProbeKeepsRetraceUsableWhenTheBitChanges) {
  probeRetrace();
  EXPECT_EQ(retraceUsable, 1);
}

TEST_F(VideoModesTest, ProbeGivesUpAfterTwoToThreeTicksAndWaitsThenReturnAtOnce) {
  // With no retrace to see, the probe can end only by the clock, so the test measures it in BIOS
  // ticks.
  pc::setRetraceAvailable(false);
  const uint32_t start = pc::tickCountNow();
  probeRetrace();
  const uint32_t spent = pc::tickCountNow() - start;
  EXPECT_EQ(retraceUsable, 0);
  EXPECT_GE(spent, 2u);
  EXPECT_LE(spent, 3u);

  const uint64_t frames = pc::framesBegun();
  const pc::Nanos before = host.now_;
  waitRetrace();
  // Once retraceUsable is 0 the wait must neither begin a frame nor last as long as one, or screen
  // changes would stall on such a machine.
  EXPECT_EQ(pc::framesBegun(), frames);
  EXPECT_LT(host.now_ - before, pc::framePeriod());
}

TEST_F(VideoModesTest, DisplayStartTakesBothBytes) {
  useAdapter(VGA);
  setDisplayStart(0x9AA0);
  EXPECT_EQ(support::adapterStartAddress(), 0x9AA0);
  // The high byte has to be written again even though it is now 0; a call that set only the low
  // byte would leave 0x9A12.
  setDisplayStart(0x0012);
  EXPECT_EQ(support::adapterStartAddress(), 0x0012);
}

TEST_F(VideoModesTest, EnterGraphicsModePerAdapter) {
  for (int16_t type : {EGA, VGA}) {
    gameState.videoType = type;
    // A 640x350 page takes 80 * 350 = 28000 bytes, and offset 60000 lies in the area 37536..65535
    // that the slides bring into view, so entering the mode must clear it.
    pc::storeVideoByte(0xA000, 60000, 0xFF);  // beyond the page: the slide shows it
    enterGraphicsMode();
    EXPECT_EQ(pc::adapterMode(), pc::VideoMode::Ega640x350);
    EXPECT_EQ(display.videoBase, 0xA000);
    EXPECT_EQ(display.textRowPx, 14);
    EXPECT_EQ(textColour, 15);
    for (int plane = 0; plane < 4; ++plane) EXPECT_EQ(support::adapterPlaneByte(plane, 60000), 0);
  }
  // A value other than 15 shows that the CGA branch leaves textColour alone, while EGA and VGA set
  // it to 15.
  textColour = 9;
  gameState.videoType = CGA;
  enterGraphicsMode();
  EXPECT_EQ(pc::adapterMode(), pc::VideoMode::Cga640x200);
  EXPECT_EQ(display.videoBase, 0xB800);
  EXPECT_EQ(display.textRowPx, 8);
  EXPECT_EQ(textColour, 9);
}

// ---- The slides. The old picture's top line is white, everything else black. ----

struct SlideCase {
  int16_t fast;
  int frames;
  int linesPerFrame;
};

class SlideTest : public VideoModesTest, public ::testing::WithParamInterface<SlideCase> {
 protected:
  void SetUp() override {
    VideoModesTest::SetUp();
    useAdapter(VGA);
    gameState.fastAnimation = GetParam().fast;
    // Width is given in bytes of eight pixels, so 80 covers the full line. It is drawn after the
    // adapter is set up, on an otherwise black page.
    fillRect(0, 0, 80, 1, 0xFF, 0x0000);
  }
};

TEST_P(SlideTest, BeginScreenSlidesTheOldPictureDownThenShowsTheBlackArea) {
  const SlideCase c = GetParam();
  // Switched on only after the set-up, so picture k is frame k of the slide.
  host.capture = true;
  beginScreen();
  ASSERT_EQ(static_cast<int>(host.pictures.size()), c.frames);
  for (int k = 0; k < c.frames; ++k) {
    const int line = k * c.linesPerFrame;
    // Moving the picture down one line takes 80 bytes off the start address, which wraps at 64K:
    // at 6 lines a frame, frame 1 starts at 65536 - 480 = 65056.
    EXPECT_EQ(host.startAddresses[k], static_cast<uint16_t>((65536 - line * 80) % 65536));
    EXPECT_EQ(host.pictures[k].at(100, line), 15) << "frame " << k;
    if (line > 0) {
      EXPECT_EQ(host.pictures[k].at(100, line - 1), 0) << "frame " << k;
    }
  }
  EXPECT_EQ(support::adapterStartAddress(), 37536);
  EXPECT_EQ(textColour, 15);
  EXPECT_TRUE(allPixels(capturePicture(), 0, 0, kWidth, 350, 0));
}

TEST_P(SlideTest, RevealScreenRaisesTheNewPictureFromBelowTheBottomEdge) {
  const SlideCase c = GetParam();
  beginScreen();
  fillRect(0, 0, 80, 1, 0xFF, 0x0000);  // the new picture, drawn unseen
  EXPECT_TRUE(allPixels(capturePicture(), 0, 0, kWidth, 350, 0));
  host.capture = true;
  // Empties the list so that index 0 is the first frame of the reveal.
  host.startAddresses.clear();
  revealScreen();
  ASSERT_EQ(static_cast<int>(host.pictures.size()), c.frames);
  EXPECT_TRUE(allPixels(host.pictures[0], 0, 0, kWidth, 350, 0));
  for (int k = 1; k < c.frames; ++k) {
    EXPECT_EQ(host.pictures[k].at(100, 350 - k * c.linesPerFrame), 15) << "frame " << k;
  }
  EXPECT_EQ(host.startAddresses[0], 37536);
  EXPECT_EQ(support::adapterStartAddress(), 0);
  EXPECT_EQ(support::pixelIndexAt(100, 0), 15);
}

TEST_P(SlideTest, WithoutRetraceBothSlidesStillEndInPlace) {
  // The slides must still reach their end addresses when there is no retrace to pace them, and
  // without beginning a frame.
  retraceUsable = 0;
  const uint64_t frames = pc::framesBegun();
  beginScreen();
  EXPECT_EQ(support::adapterStartAddress(), 37536);
  revealScreen();
  EXPECT_EQ(support::adapterStartAddress(), 0);
  EXPECT_EQ(pc::framesBegun(), frames);
}

// The frame count is 350 divided by the step, rounded up: 58 * 6 = 348 is the last slow position
// and 31 * 11 = 341 the last fast one, as one more step would pass 350.
INSTANTIATE_TEST_SUITE_P(Steps, SlideTest,
                         ::testing::Values(SlideCase{0, 59, 6}, SlideCase{1, 32, 11}));

TEST_F(VideoModesTest, RevealWithoutBeginStartsFromBlack) {
  useAdapter(VGA);
  pc::storeVideoByte(0xA000, 40000, 0xFF);  // stray bytes in the area the slide shows
  // The visible page is all white, so a black first frame proves that revealScreen cleared the
  // hidden area and moved the display start before showing anything.
  fillRect(0, 0, 80, 350, 0xFF, 0x0000);
  host.capture = true;
  revealScreen();
  EXPECT_TRUE(allPixels(host.pictures.at(0), 0, 0, kWidth, 350, 0));
}

TEST_F(VideoModesTest, FastAnimationToggledBetweenTheHalvesChangesOnlyTheSecondSlide) {
  useAdapter(VGA);
  const uint64_t start = pc::framesBegun();
  beginScreen();
  EXPECT_EQ(pc::framesBegun() - start, 59u);
  gameState.fastAnimation = 1;
  revealScreen();
  // Each half reads fastAnimation for itself, so the slow 59 frames are followed by 32 fast ones.
  EXPECT_EQ(pc::framesBegun() - start, 59u + 32u);
}

TEST_F(VideoModesTest, CgaAndEgaScreensChangeWithoutSliding) {
  for (int16_t type : {CGA, EGA}) {
    useAdapter(type);
    fillRect(0, 0, 80, 10, 0xFF, 0x0000);
    const uint64_t start = pc::framesBegun();
    beginScreen();
    EXPECT_TRUE(allPixels(capturePicture(), 0, 0, kWidth, screenHeight(), 0));
    fillRect(0, 0, 80, 10, 0xFF, 0x0000);
    revealScreen();
    EXPECT_EQ(pc::framesBegun(), start);
    // The start stays at 0 on these adapters, so what is drawn between the two calls is visible as
    // it is drawn.
    EXPECT_EQ(support::adapterStartAddress(), 0);
    EXPECT_EQ(support::pixelIndexAt(5, 5), 15);
  }
}

// ---- The geometry table. ----

struct Geometry {
  // The board size includes the border, and firstCol..lastRow bound the play area inside it.
  // Horizontal sizes are in bytes of eight pixels, vertical ones in lines.
  int16_t boardCols, boardRows, firstCol, lastCol, firstRow, lastRow;
  int16_t cellWidthBytes, cellHeightPx, glyphBytes, originXBytes, originYPx;
  const GlyphSet* set;
};

struct LayoutCase {
  LayoutKind kind;
  int16_t videoType;
  Geometry expected;
};

// 40 cells of 2 bytes fill the 80-byte line and 25 rows of 14 fill 350 lines. An EGA glyph holds
// four planes, 2 * 14 * 4 = 112 bytes, against 2 * 8 = 16 for CGA.
const Geometry kSmallEga{40, 25, 5, 36, 1, 24, 2, 14, 112, 0, 0, &egaSmallGlyphs};
const Geometry kSmallCga{40, 25, 5, 36, 1, 24, 2, 8, 16, 0, 0, &cgaGlyphs};
// 26 cells of 3 bytes take 78 of the 80 bytes, so an origin of 1 leaves one byte free on each
// side; a glyph is 3 * 21 * 4 = 252 bytes.
const Geometry kBigEga{26, 16, 3, 24, 1, 15, 3, 21, 252, 1, 0, &egaBigGlyphs};
const Geometry kBigCga{26, 16, 3, 24, 1, 15, 2, 8, 16, 9, 20, &cgaGlyphs};

void expectGeometry(const Geometry& e) {
  EXPECT_EQ(geometry.boardCols, e.boardCols);
  EXPECT_EQ(geometry.boardRows, e.boardRows);
  EXPECT_EQ(geometry.firstCol, e.firstCol);
  EXPECT_EQ(geometry.lastCol, e.lastCol);
  EXPECT_EQ(geometry.firstRow, e.firstRow);
  EXPECT_EQ(geometry.lastRow, e.lastRow);
  // The stride is 40 even for the 26-column board, so a cell's index is row * 40 + col in every
  // layout.
  EXPECT_EQ(geometry.rowStride, 40);
  EXPECT_EQ(geometry.cellWidthBytes, e.cellWidthBytes);
  EXPECT_EQ(geometry.cellHeightPx, e.cellHeightPx);
  EXPECT_EQ(display.glyphBytes, e.glyphBytes);
  EXPECT_EQ(geometry.originXBytes, e.originXBytes);
  EXPECT_EQ(geometry.originYPx, e.originYPx);
  EXPECT_EQ(display.currentGlyphSet, e.set);
  // Glyph size and glyph set have to change together, or glyphs would be looked up at wrong
  // offsets in the set.
  EXPECT_EQ(display.glyphBytes, e.set->bytesPerGlyph);
}

TEST_F(VideoModesTest, GeometryTableForEveryBoardKindAndAdapter) {
  const LayoutCase cases[] = {
      {kSmallLayout, CGA, kSmallCga}, {kSmallLayout, EGA, kSmallEga},
      {kSmallLayout, VGA, kSmallEga}, {kBigLayout, CGA, kBigCga},
      {kBigLayout, EGA, kBigEga},     {kBigLayout, VGA, kBigEga},
  };
  for (const LayoutCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "kind " << c.kind << " adapter " << c.videoType);
    gameState.videoType = c.videoType;
    // Without this, values left by the previous case could pass for the ones setLayout should
    // write.
    setLayout(c.kind == kSmallLayout ? kBigLayout : kSmallLayout);  // start from the other layout
    setLayout(c.kind);
    expectGeometry(c.expected);
  }
}

TEST_F(VideoModesTest, TextLayoutChangesOnlyCellsGlyphsAndOrigin) {
  struct TextCase {
    int16_t videoType;
    LayoutKind boardKind;
    Geometry boardBefore;
    int16_t width, height, glyphBytes;
    const GlyphSet* set;
  };
  const TextCase cases[] = {
      {VGA, kSmallLayout, kSmallEga, 3, 18, 216, &egaBorderTiles},
      {EGA, kBigLayout, kBigEga, 3, 18, 216, &egaBorderTiles},
      {CGA, kSmallLayout, kSmallCga, 3, 10, 30, &cgaBorderTiles},
      {CGA, kBigLayout, kBigCga, 3, 10, 30, &cgaBorderTiles},
  };
  for (const TextCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "adapter " << c.videoType << " board " << c.boardKind);
    gameState.videoType = c.videoType;
    setLayout(c.boardKind);
    setLayout(kTextLayout);
    // Starting from the board's own values and replacing six fields proves that the text layout
    // leaves the board size and play area untouched.
    Geometry expected = c.boardBefore;
    expected.cellWidthBytes = c.width;
    expected.cellHeightPx = c.height;
    expected.glyphBytes = c.glyphBytes;
    expected.originXBytes = 0;
    expected.originYPx = 0;
    expected.set = c.set;
    expectGeometry(expected);
  }
}

TEST_F(VideoModesTest, StartValues) {
  EXPECT_EQ(retraceUsable, 1);
  EXPECT_EQ(display.currentGlyphSet, &egaSmallGlyphs);
  EXPECT_EQ(display.glyphBytes, 112);
  EXPECT_EQ(textColour, 0);
  EXPECT_EQ(geometry.cellWidthBytes, 2);
  EXPECT_EQ(geometry.cellHeightPx, 14);
}

}  // namespace
}  // namespace displaytest

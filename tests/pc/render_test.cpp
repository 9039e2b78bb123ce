// Frame rendering: every pixel of the graphics modes against the adapter's own reading of its
// memory, and probes of the text mode's cells, attributes, blinking and cursor.
#include <gtest/gtest.h>

#include <vector>

#include "pc/bios_video.h"
#include "pc/frame_clock.h"
#include "pc/mouse_driver.h"
#include "pc/ports.h"
#include "pc/render.h"
#include "pc/shown_picture.h"
#include "pc/video_memory.h"
#include "support/adapter_memory.h"
#include "support/pixel_index.h"
#include "video_test_support.h"

namespace pctest {
namespace {

using pc::paletteRgb;

// Puts known or pseudo-random contents into video memory through stores, ports and BIOS calls,
// renders a frame into one shared buffer and compares its pixels with colours worked out
// separately. The buffer has room for the largest frame, and a smaller mode fills only its
// beginning, row after row without gaps. Later tests turn to when a new picture is needed: the
// blink phase, the comparison a shown picture makes at each update, the time of its next possible
// change, and the counter that moves when something visible may have changed.
class RenderTest : public AdapterTest {
 protected:
  std::vector<uint32_t> frame = std::vector<uint32_t>(pc::kMaxFrameWidth * pc::kMaxFrameHeight);
  // The row stride is the width of the mode shown, not the buffer's maximum width; 640 suits the
  // three modes tested here.
  uint32_t at(int x, int y, int width = 640) const { return frame[static_cast<size_t>(y * width + x)]; }
};

uint8_t nextByte(uint32_t& seed) {
  // A linear congruential generator modulo 2^32. The byte comes from bits 16 to 23 because the
  // lowest bits of such a generator repeat after very few steps. A fixed seed gives the same
  // picture on each run.
  seed = seed * 22695477u + 1;
  return static_cast<uint8_t>(seed >> 16);
}

TEST_F(RenderTest, DefaultPaletteIsTheEgaColours) {
  // Entry 6 breaks the pattern: plain red plus green would be 0xAAAA00, but the palette has brown,
  // 0xAA5500.
  const uint32_t expected[16] = {0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA,
                                 0xAA5500, 0xAAAAAA, 0x555555, 0x5555FF, 0x55FF55, 0x55FFFF,
                                 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF};
  for (int i = 0; i < 16; ++i) EXPECT_EQ(paletteRgb(i), expected[i]) << i;
}

TEST_F(RenderTest, Mode10hShowsEveryPixelFromTheStartAddressWithTheWrap) {
  pc::biosSetVideoMode(0x10);
  uint32_t seed = 7;
  for (int p = 0; p < 4; ++p) {
    // One plane at a time, so that the four planes hold different bytes and pixels take on mixed
    // colours. Writing all planes together would leave only colours 0 and 15.
    setMapMask(static_cast<uint8_t>(1 << p));
    for (int o = 0; o < 65536; ++o) pc::storeVideoByte(kA000, static_cast<uint16_t>(o), nextByte(seed));
  }
  // A page is 350 * 80 = 28,000 bytes. Start 65536 - 800 wraps after ten whole rows, 65536 - 40
  // wraps in the middle of row 0 at x = 320, and 37536 ends exactly on the last byte without
  // wrapping.
  for (uint16_t start : {uint16_t{0}, uint16_t{65536 - 80 * 10}, uint16_t{65536 - 40}, uint16_t{37536}}) {
    SCOPED_TRACE(start);
    setStartAddress(start);
    const pc::FrameSize size = pc::renderFrame(frame.data());
    ASSERT_EQ(size.width, 640);
    ASSERT_EQ(size.height, 350);
    for (int y = 0; y < 350; ++y)
      for (int x = 0; x < 640; ++x)
        ASSERT_EQ(at(x, y), paletteRgb(support::pixelIndexAt(x, y)))
            << "(" << x << ", " << y << ")";
  }
}

TEST_F(RenderTest, Mode10hProbesOfKnownPixels) {
  pc::biosSetVideoMode(0x10);
  setMapMask(0x0F);
  setPlaneControl(0x0001);  // yellow where the pattern is 1
  // Byte 2 of row 10 covers x = 16 to 23, leftmost pixel in the top bit. 0xC0 sets the top two
  // bits, hence pixels 16 and 17 and not 18.
  pc::storeVideoByte(kA000, 10 * 80 + 2, 0xC0);
  // Must be undone before the next store, which relies on the map mask alone: planes 1 and 2 make
  // colour 6.
  setPlaneControl(0);
  setMapMask(0x06);  // brown
  // Offset 27,999 is the last byte of the page and bit 0 its rightmost pixel, (639, 349).
  pc::storeVideoByte(kA000, 349 * 80 + 79, 0x01);
  pc::renderFrame(frame.data());
  EXPECT_EQ(at(16, 10), 0xFFFF55u);
  EXPECT_EQ(at(17, 10), 0xFFFF55u);
  EXPECT_EQ(at(18, 10), 0x000000u);
  EXPECT_EQ(at(639, 349), 0xAA5500u);
  EXPECT_EQ(at(638, 349), 0x000000u);
}

TEST_F(RenderTest, Mode6ShowsEveryPixelWhiteOrBlack) {
  pc::biosSetVideoMode(0x06);
  uint32_t seed = 9;
  for (int o = 0; o < 32768; ++o) pc::storeVideoByte(kB800, static_cast<uint16_t>(o), nextByte(seed));
  const pc::FrameSize size = pc::renderFrame(frame.data());
  ASSERT_EQ(size.width, 640);
  ASSERT_EQ(size.height, 200);
  for (int y = 0; y < 200; ++y)
    for (int x = 0; x < 640; ++x)
      ASSERT_EQ(at(x, y), paletteRgb(support::pixelIndexAt(x, y))) << x << "," << y;
  // Line 1 is the first line of the odd bank.
  pc::storeVideoByte(kB800, 0x2000, 0x80);
  // Both bytes hold random data from the fill, so each is written to make the two lines differ for
  // certain.
  pc::storeVideoByte(kB800, 0x0000, 0x00);
  pc::renderFrame(frame.data());
  EXPECT_EQ(at(0, 1), 0xFFFFFFu);
  EXPECT_EQ(at(0, 0), 0x000000u);
}

// The first inked and the first blank pixel of a character's 8 x 16 glyph.
struct GlyphProbe {
  // -1 means not found. The two coordinates of a pair are set together, so testing the x alone is
  // enough to keep the first hit.
  int inkX = -1, inkY = -1, paperX = -1, paperY = -1;
};
GlyphProbe probe(uint8_t character) {
  GlyphProbe g;
  for (int y = 0; y < 13; ++y)  // above the cursor lines
    for (int x = 0; x < 8; ++x) {
      const bool ink = fontBit(pc::font8x16[character], x, y);
      if (ink && g.inkX < 0) g.inkX = x, g.inkY = y;
      if (!ink && g.paperX < 0) g.paperX = x, g.paperY = y;
    }
  return g;
}

TEST_F(RenderTest, TextModeCellsShowTheFontInTheAttributeColours) {
  pc::biosSetVideoMode(0x03);
  // The low four bits of the attribute pick the ink and bits 4 to 6 the paper: 0x1E is colour 14
  // on colour 1. The cells include the first and last of the screen, where a wrong row or column
  // stride would show.
  const struct {
    int column, row;
    uint8_t character, attribute;
    uint32_t ink, paper;
  } cells[] = {
      {0, 0, 'A', 0x1E, 0xFFFF55, 0x0000AA},    // yellow on blue
      {79, 24, 'W', 0x02, 0x00AA00, 0x000000},  // green on black
      {40, 12, 'g', 0x4F, 0xFFFFFF, 0xAA0000},  // white on red
      {3, 5, 'X', 0xF1, 0x0000AA, 0xAAAAAA},    // bit 7 blinks: the background stays light grey
  };
  for (const auto& c : cells) {
    // A cell takes two bytes, character first: column 40 of row 12 is cell 1000, so its character
    // is at offset 2000 and its attribute at 2001.
    pc::storeVideoByte(kB800, static_cast<uint16_t>((c.row * 80 + c.column) * 2), c.character);
    pc::storeVideoByte(kB800, static_cast<uint16_t>((c.row * 80 + c.column) * 2 + 1), c.attribute);
  }
  // Parks the cursor in a cell that none of the probes look at.
  pc::biosSetCursor(20, 0);
  const pc::FrameSize size = pc::renderFrame(frame.data(), true);
  ASSERT_EQ(size.width, 640);
  ASSERT_EQ(size.height, 400);
  for (const auto& c : cells) {
    SCOPED_TRACE(c.character);
    const GlyphProbe g = probe(c.character);
    ASSERT_GE(g.inkX, 0);
    ASSERT_GE(g.paperX, 0);
    EXPECT_EQ(at(c.column * 8 + g.inkX, c.row * 16 + g.inkY), c.ink);
    EXPECT_EQ(at(c.column * 8 + g.paperX, c.row * 16 + g.paperY), c.paper);
  }
  // A blank cell of the cleared screen: light grey on black shows black.
  EXPECT_EQ(at(8 * 10, 16 * 10), 0x000000u);

  // In the blink's off phase a blinking character shows its background only.
  pc::renderFrame(frame.data(), false);
  const GlyphProbe x = probe('X');
  EXPECT_EQ(at(3 * 8 + x.inkX, 5 * 16 + x.inkY), 0xAAAAAAu);
  const GlyphProbe a = probe('A');
  EXPECT_EQ(at(a.inkX, a.inkY), 0xFFFF55u);  // non-blinking cells stay
}

TEST_F(RenderTest, TextModeCursorIsABlinkingUnderlineAtTheBiosCursor) {
  pc::biosSetVideoMode(0x03);
  // Only the attribute is stored. The character stays blank, so any yellow in the cell comes from
  // the cursor, which takes the cell's foreground colour.
  pc::storeVideoByte(kB800, (7 * 80 + 30) * 2 + 1, 0x0E);  // yellow foreground at the cursor
  pc::biosSetCursor(7, 30);
  pc::renderFrame(frame.data(), true);
  for (int x = 30 * 8; x < 31 * 8; ++x) {
    EXPECT_EQ(at(x, 7 * 16 + 13), 0xFFFF55u);
    EXPECT_EQ(at(x, 7 * 16 + 14), 0xFFFF55u);
    EXPECT_EQ(at(x, 7 * 16 + 12), 0x000000u);
    EXPECT_EQ(at(x, 7 * 16 + 15), 0x000000u);
  }
  EXPECT_EQ(at(31 * 8, 7 * 16 + 13), 0x000000u);
  pc::renderFrame(frame.data(), false);
  EXPECT_EQ(at(30 * 8, 7 * 16 + 13), 0x000000u);
  // The teletype moves it.
  pc::biosTeletype('.', 7);
  pc::renderFrame(frame.data(), true);
  // Column 31 still has the cleared screen's light grey, so the cursor is colour 7 here and no
  // longer yellow.
  EXPECT_EQ(at(31 * 8, 7 * 16 + 14), paletteRgb(7));
}

TEST_F(RenderTest, TheBlinkIsOnForEightFramesThenOffForEightAndOnlyTextModeShowsIt) {
  // 48 frames are three full cycles of 16. The loop's own frame number hides the fixture's pixel
  // buffer of the same name.
  for (uint64_t frame = 0; frame < 48; ++frame) {
    EXPECT_EQ(pc::blinkOnInFrame(frame), frame % 16 < 8) << frame;
  }
  const struct {
    uint8_t mode;
    bool blinks;
  } modes[] = {{0x03, true}, {0x10, false}, {0x06, false}};
  // No blinking character has been stored, so in text mode the cursor alone makes the answer true.
  for (const auto& m : modes) {
    pc::biosSetVideoMode(m.mode);
    EXPECT_EQ(pc::pictureBlinks(), m.blinks) << int(m.mode);
  }
  // In text mode only what blinks shows the phase: the cursor's scan lines, and the rows of a
  // character with the blink attribute.
  pc::biosSetVideoMode(0x03);
  pc::biosSetCursor(3, 10);
  EXPECT_TRUE(pc::pictureRowBlinks(3 * 16 + 13)) << "the cursor";
  EXPECT_FALSE(pc::pictureRowBlinks(3 * 16 + 12)) << "above the cursor";
  pc::storeVideoByte(0xB800, (3 * 80 + 10) * 2 + 1, 0x00);  // black on black
  EXPECT_FALSE(pc::pictureBlinks()) << "a cursor that cannot be seen";
  EXPECT_FALSE(pc::pictureRowBlinks(3 * 16 + 13)) << "a cursor that cannot be seen";
  pc::storeVideoByte(0xB800, (7 * 80 + 4) * 2, 'A');
  // 0x8F is the blink bit plus white on black.
  pc::storeVideoByte(0xB800, (7 * 80 + 4) * 2 + 1, 0x8F);
  EXPECT_TRUE(pc::pictureBlinks()) << "a blinking character";
  // The answer is per text row: all 16 scan lines, 112 to 127, count as blinking, even those where
  // the letter has no ink. Row 3 stays out because its cursor is still black on black.
  for (int y = 0; y < 400; ++y) EXPECT_EQ(pc::pictureRowBlinks(y), y / 16 == 7) << y;
}

TEST_F(RenderTest, TheShownPictureChangesOnlyWithWhatTheScreenShows) {
  pc::biosSetVideoMode(0x10);
  pc::ShownPicture picture;
  ASSERT_TRUE(picture.update(1)) << "the first picture";
  EXPECT_EQ(picture.size().width, 640);
  EXPECT_EQ(picture.size().height, 350);
  EXPECT_FALSE(picture.update(2)) << "nothing drawn";
  // Frame 9 is in the off phase and frame 2 was in the on phase, so a phase change alone must not
  // count here.
  EXPECT_FALSE(picture.update(9)) << "the blink does not show in mode 10h";
  pc::biosTeletype('A', 15);
  ASSERT_TRUE(picture.update(10));
  pc::renderFrame(frame.data());
  EXPECT_EQ(std::vector<uint32_t>(picture.pixels(), picture.pixels() + 640 * 350),
            std::vector<uint32_t>(frame.begin(), frame.begin() + 640 * 350));
  // The updates that returned false in between did not disturb this: the previous picture is the
  // last one that differed.
  EXPECT_NE(std::vector<uint32_t>(picture.previous(), picture.previous() + 640 * 350),
            std::vector<uint32_t>(frame.begin(), frame.begin() + 640 * 350))
      << "the picture before the letter";
  pc::mouseReset();  // a change that leaves the picture as it was
  EXPECT_FALSE(picture.update(11));

  pc::biosSetVideoMode(0x03);
  // Frames 16 and 17 are in the on phase (16 % 16 = 0), 24 is in the off phase and 32 is on again.
  ASSERT_TRUE(picture.update(16));
  EXPECT_FALSE(picture.update(17)) << "the same blink phase";
  EXPECT_TRUE(picture.update(24)) << "the cursor blinks off";
  EXPECT_TRUE(picture.update(32)) << "and on again";
}

// A host that lets the machine sleep while the game waits takes the picture only when it can
// change: at the start of the frame after the one running when something was drawn, and in text
// mode at the frame where the blink turns (frame 8, at 8/70 s, on the VGA's clock; then 16).
TEST_F(RenderTest, TheShownPictureSaysWhenASleepingHostMustTakeItAgain) {
  // The largest time value stands for no change ahead.
  constexpr pc::Nanos kNever = ~pc::Nanos{0};
  pc::biosSetVideoMode(0x10);
  pc::ShownPicture picture;
  EXPECT_TRUE(picture.mayChange(0)) << "nothing shown yet";
  ASSERT_TRUE(picture.update(0));
  EXPECT_FALSE(picture.mayChange(0));
  EXPECT_EQ(picture.nextChangeAfter(0), kNever) << "a still picture in mode 10h";
  pc::biosTeletype('A', 15);
  EXPECT_TRUE(picture.mayChange(0));
  EXPECT_EQ(picture.nextChangeAfter(0), pc::nextFrameStart());
  // The caller names the frame it is in, and the change is due at the start of the next one, since
  // a drawing can still go on while the current frame runs.
  EXPECT_EQ(picture.nextChangeAfter(5), pc::frameStartOf(6)) << "drawn while frame 5 ran";
  // Taking the picture settles the pending change, so the next time goes back to never.
  ASSERT_TRUE(picture.update(0));
  EXPECT_EQ(picture.nextChangeAfter(0), kNever);

  pc::biosSetVideoMode(0x03);
  ASSERT_TRUE(picture.update(pc::framesBegun()));
  // The expected times below count from frame 0, so the clock must not have reached frame 1 yet.
  ASSERT_EQ(pc::framesBegun(), 0u);
  // 8,000,000,000 / 70 rounds down to 114,285,714 ns, the start of the first frame in the off
  // phase.
  EXPECT_EQ(picture.nextChangeAfter(0), pc::Nanos{8'000'000'000 / 70});
  EXPECT_FALSE(picture.mayChange(7));
  EXPECT_TRUE(picture.mayChange(8));
  ASSERT_TRUE(picture.update(8));
  EXPECT_EQ(picture.nextChangeAfter(8), pc::Nanos{16'000'000'000 / 70});
  // The rounded-down time must already belong to frame 16. Otherwise a host waking exactly then
  // would still find frame 15 and the old blink phase.
  EXPECT_EQ(pc::frameRunningAt(pc::Nanos{16'000'000'000 / 70} - 1), 15u);
  EXPECT_EQ(pc::frameRunningAt(pc::Nanos{16'000'000'000 / 70}), 16u);
}

TEST_F(RenderTest, TheMousePointerIsDrawnOverTheFrameNotIntoMemory) {
  pc::biosSetVideoMode(0x10);
  pc::mouseReset();
  pc::mouseSetState(200, 100, 0);
  pc::renderFrame(frame.data());
  EXPECT_EQ(at(201, 102), 0x000000u);  // hidden: the black screen
  pc::mouseShow();
  pc::renderFrame(frame.data());
  EXPECT_NE(at(201, 102), 0x000000u);  // inside the arrow, just below its tip
  // The adapter's memory still reads as colour 0 at this pixel although the frame shows the arrow
  // there. The plane byte at 102 * 80 + 25 covers x = 200 to 207.
  EXPECT_EQ(support::pixelIndexAt(201, 102), 0);
  EXPECT_EQ(support::adapterPlaneByte(0, 102 * 80 + 25), 0);
}

TEST_F(RenderTest, FrameSizeFollowsTheMode) {
  const struct {
    uint8_t mode;
    // Text mode's 400 rows are 25 lines of 16-row glyphs, twice the height of the screen the mouse
    // driver uses in that mode.
    int width, height;
  } cases[] = {{0x10, 640, 350}, {0x06, 640, 200}, {0x03, 640, 400}};
  for (const auto& c : cases) {
    pc::biosSetVideoMode(c.mode);
    EXPECT_EQ(pc::currentFrameSize().width, c.width);
    EXPECT_EQ(pc::currentFrameSize().height, c.height);
  }
}

TEST_F(RenderTest, PictureChangeCountMovesWithEverythingThePictureShowsAndNothingElse) {
  struct Step {
    const char* what;
    // A plain function pointer, so the lambdas in the table cannot capture anything; they act on
    // the machine's global state.
    void (*run)();
    bool changes;
  };
  // The steps run in this order on one machine and some depend on the one before: showing again
  // needs a pointer already shown, and the button press must repeat the position 10, 20 just
  // reported.
  const Step steps[] = {
      {"a store to the planes", [] { pc::storeVideoByte(0xA000, 100, 0xFF); }, true},
      {"a store to B800h", [] { pc::storeVideoByte(0xB800, 100, 0x41); }, true},
      {"a register write", [] { pc::outPortWord(0x3D4, 0x100C); }, true},
      {"a mode set", [] { pc::biosSetVideoMode(0x10); }, true},
      {"the cursor", [] { pc::biosSetCursor(3, 4); }, true},
      {"teletype output", [] { pc::biosTeletype('A', 15); }, true},
      {"the pointer shown", [] { pc::mouseShow(); }, true},
      {"the pointer shown again", [] { pc::mouseShow(); }, false},
      {"the pointer moved", [] { pc::mouseSetState(10, 20, 0); }, true},
      {"a button pressed where it is", [] { pc::mouseSetState(10, 20, 1); }, false},
      {"a load from video memory", [] { (void)pc::loadVideoByte(0xA000, 100); }, false},
      {"a read of the cursor",
       [] {
         uint8_t row = 0, column = 0;
         pc::biosReadCursor(row, column);
       },
       false},
  };
  for (const Step& step : steps) {
    const uint64_t before = pc::pictureChangeCount();
    step.run();
    // Only whether the count moved matters, so a step may raise it by more than one.
    EXPECT_EQ(pc::pictureChangeCount() != before, step.changes) << step.what;
  }
}

}  // namespace
}  // namespace pctest

// The mouse driver and its pointer.
#include <gtest/gtest.h>

#include <vector>

#include "pc/bios_video.h"
#include "pc/mouse_driver.h"
#include "recording_host.h"

namespace {

using pctest::MachineTest;

// Plays both ends of the mouse driver: the host's side reports a position and buttons, the game's
// side shows, hides, resets and reads. The fixture powers the machine on, resets the driver and
// selects mode 10h, so a test that needs another screen sets its mode before it reports a
// position. The reading tests look at what comes back after clamping. The drawing tests paint the
// pointer into a plain grey buffer and look at which pixels changed.
class MouseTest : public MachineTest {
 protected:
  void SetUp() override {
    MachineTest::SetUp();
    pc::resetMouseDriver();
    pc::biosSetVideoMode(0x10);
  }
  static void read(int16_t& b, int16_t& x, int16_t& y) { pc::mouseRead(b, x, y); }
};

TEST_F(MouseTest, ResetHidesThePointerAndCentresIt) {
  struct Case {
    uint8_t mode;
    int16_t centreY;
  };
  // The centre is half the mode's screen: 640 / 2 = 320 across, and 350 / 2 = 175 or 200 / 2 = 100
  // down. The state set beforehand (10, 20, both buttons, shown) differs from each expected value,
  // so anything the reset left behind would show.
  for (const Case c : {Case{0x10, 175}, Case{0x06, 100}}) {
    pc::biosSetVideoMode(c.mode);
    pc::mouseSetState(10, 20, 3);
    pc::mouseShow();
    pc::mouseReset();
    EXPECT_FALSE(pc::mousePointerVisible());
    int16_t b, x, y;
    read(b, x, y);
    EXPECT_EQ(b, 0);  // until the host reports the buttons again
    EXPECT_EQ(x, 320);
    EXPECT_EQ(y, c.centreY);
  }
}

TEST_F(MouseTest, TheLastShowOrHideDecides) {
  enum Call { Show, Hide };
  struct Case {
    std::vector<Call> calls;
    bool visible;
  };
  // Visibility is a flag and not a count. With a counter, three hides and a show would end at -2
  // and stay hidden, and three shows and a hide would end at 2 and stay visible. The empty list
  // follows a case that ends visible, so it checks the reset itself.
  const Case cases[] = {
      {{Show}, true},
      {{Hide, Hide, Hide, Show}, true},
      {{Show, Show, Show, Hide}, false},
      {{Show, Hide, Show}, true},
      {{}, false},
  };
  for (const Case& c : cases) {
    pc::mouseReset();
    for (const Call call : c.calls) call == Show ? pc::mouseShow() : pc::mouseHide();
    EXPECT_EQ(pc::mousePointerVisible(), c.visible) << c.calls.size();
  }
}

TEST_F(MouseTest, PositionIsClampedToTheModesPixels) {
  struct Case {
    uint8_t mode;
    int hostX, hostY;
    int16_t x, y;
  };
  const Case cases[] = {
      {0x10, 100, 200, 100, 200}, {0x10, 700, 400, 639, 349}, {0x10, -5, -9, 0, 0},
      {0x10, 639, 349, 639, 349}, {0x06, 100, 300, 100, 199}, {0x06, 640, 199, 639, 199},
      {0x03, 50, 250, 50, 199},  // text mode: the driver's 640 x 200 virtual screen
  };
  for (const Case& c : cases) {
    pc::biosSetVideoMode(c.mode);
    pc::mouseSetState(c.hostX, c.hostY, 2);
    int16_t b, x, y;
    read(b, x, y);
    // Buttons pass through unchanged even when the position had to be clamped.
    EXPECT_EQ(b, 2);
    EXPECT_EQ(x, c.x) << int(c.mode) << " " << c.hostX;
    EXPECT_EQ(y, c.y) << int(c.mode) << " " << c.hostY;
  }
}

TEST_F(MouseTest, TheHostsMapTheirPointerOntoTheDriversScreen) {
  struct Case {
    uint8_t mode;
    int width, height;
  } cases[] = {{0x10, 640, 350}, {0x06, 640, 200}, {0x03, 640, 200}};
  for (const Case& c : cases) {
    pc::biosSetVideoMode(c.mode);
    EXPECT_EQ(pc::mouseScreen().width, c.width) << int(c.mode);
    EXPECT_EQ(pc::mouseScreen().height, c.height) << int(c.mode);
  }
}

TEST_F(MouseTest, AHostHidesItsPointerOverThePictureWhileTheGameShowsOne) {
  pc::mouseReset();
  // The argument says whether the host's pointer is over the picture. It is hidden only when that
  // holds and the game's pointer is shown, so the user never sees two there.
  EXPECT_FALSE(pc::hostPointerHidden(true));
  pc::mouseShow();
  EXPECT_TRUE(pc::hostPointerHidden(true));
  EXPECT_FALSE(pc::hostPointerHidden(false)) << "beside the picture the host's pointer shows";
  pc::mouseHide();
  EXPECT_FALSE(pc::hostPointerHidden(true));
}

TEST_F(MouseTest, EachReadCostsATenthOfAMillisecond) {
  int16_t b, x, y;
  for (int i = 1; i <= 10; ++i) {
    read(b, x, y);
    // Compares absolute times: after the third read the clock stands at 300,000 ns. Set-up must
    // therefore leave the host's clock at zero.
    EXPECT_EQ(host.now_, static_cast<pc::Nanos>(i) * 100'000);
  }
}

class PointerTest : public MouseTest {
 protected:
  // The arrow is black and white, so on grey both its outline and its inside count as changed.
  static constexpr uint32_t kGrey = 0x808080;
  std::vector<uint32_t> frame(int w, int h) { return std::vector<uint32_t>(static_cast<size_t>(w * h), kGrey); }
  static int changed(const std::vector<uint32_t>& f) {
    int n = 0;
    for (const uint32_t p : f) n += p != kGrey;
    return n;
  }
};

TEST_F(PointerTest, ArrowIsDrawnWithItsTipAtThePointer) {
  auto f = frame(640, 350);
  pc::mouseSetState(100, 50, 0);
  pc::mouseShow();
  pc::drawMousePointer(f.data(), 640, 350);
  EXPECT_EQ(f[50 * 640 + 100], 0x000000u);        // the tip, outline black
  EXPECT_EQ(f[52 * 640 + 101], 0xFFFFFFu);        // inside, white
  EXPECT_EQ(f[49 * 640 + 100], kGrey);            // nothing above the tip
  EXPECT_EQ(f[50 * 640 + 99], kGrey);             // nor left of it
  const int drawn = changed(f);
  EXPECT_GT(drawn, 60);
  // The arrow's box is 12 x 19 = 228 pixels; staying below that shows that part of the box is left
  // transparent.
  EXPECT_LT(drawn, 12 * 19);
  // Every drawn pixel lies right of and below the tip, within the arrow's box.
  for (int y = 0; y < 350; ++y) {
    for (int x = 0; x < 640; ++x) {
      if (f[static_cast<size_t>(y * 640 + x)] != kGrey) {
        EXPECT_TRUE(x >= 100 && x < 112 && y >= 50 && y < 69) << x << "," << y;
      }
    }
  }
}

TEST_F(PointerTest, HiddenPointerLeavesTheFrameAlone) {
  auto f = frame(640, 350);
  pc::mouseSetState(100, 50, 0);
  pc::mouseShow();
  pc::mouseHide();
  pc::drawMousePointer(f.data(), 640, 350);
  EXPECT_EQ(changed(f), 0);
}

TEST_F(PointerTest, PointerAtTheCornerIsClippedToTheFrame) {
  pc::biosSetVideoMode(0x06);
  auto f = frame(640, 200);
  pc::mouseSetState(639, 199, 0);
  pc::mouseShow();
  pc::drawMousePointer(f.data(), 640, 200);
  // 199 * 640 + 639 = 127,999 is the last element of the buffer, so an unclipped arrow would write
  // past its end.
  EXPECT_EQ(f[199 * 640 + 639], 0x000000u);
  EXPECT_EQ(changed(f), 1);  // only the tip fits
}

TEST_F(PointerTest, TextModePictureShowsTheVirtualScreenAtDoubleHeight) {
  pc::biosSetVideoMode(0x03);
  auto f = frame(640, 400);
  pc::mouseSetState(320, 100, 0);
  pc::mouseShow();
  pc::drawMousePointer(f.data(), 640, 400);
  EXPECT_EQ(f[200 * 640 + 320], 0x000000u);
  EXPECT_EQ(f[199 * 640 + 320], kGrey);
}

}  // namespace

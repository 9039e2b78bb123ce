// The shown picture renders only the rows drawn on since its last picture: driven through mode
// sets, start addresses, register writes, stores to every memory, the cursor, teletype output, the
// blink and the mouse pointer, it must hold, frame after frame, exactly the whole-frame render,
// with the picture before it as previous() and the rows that differ between them as rowChanged().
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "pc/bios_video.h"
#include "pc/mouse_driver.h"
#include "pc/ports.h"
#include "pc/render.h"
#include "pc/shown_picture.h"
#include "pc/video_memory.h"
#include "support/adapter_memory.h"
#include "video_test_support.h"

namespace pctest {
namespace {

using Frame = std::vector<uint32_t>;

constexpr size_t kFramePixels = static_cast<size_t>(pc::kMaxFrameWidth) * pc::kMaxFrameHeight;

struct Lcg {
  uint32_t seed;
  uint32_t next(uint32_t n) {
    seed = seed * 22695477u + 1;
    return (seed >> 8) % n;
  }
};

// One of the things a program does to the screen between two frames, picked at random: mostly
// stores, now and then a change that moves or repaints the whole picture.
void doSomething(Lcg& r) {
  const uint32_t kind = r.next(1000);
  const uint16_t start = support::adapterStartAddress();
  if (kind < 500) {  // a store to the planes, most of them on the page shown
    const uint16_t offset = r.next(4) == 0 ? static_cast<uint16_t>(r.next(65536))
                                           : static_cast<uint16_t>(start + r.next(28000));
    pc::storeVideoByte(kA000, offset, static_cast<uint8_t>(r.next(256)));
  } else if (kind < 800) {  // a store to B800h: text cells, both CGA banks, and beyond
    pc::storeVideoByte(kB800, static_cast<uint16_t>(r.next(r.next(2) ? 4000 : 0x8100)),
                       static_cast<uint8_t>(r.next(256)));
  } else if (kind < 900) {
    setMapMask(static_cast<uint8_t>(r.next(16)));
  } else if (kind < 960) {
    setPlaneControl(static_cast<uint16_t>(r.next(16) << 8 | r.next(16)));
  } else if (kind < 970) {
    pc::mouseSetState(static_cast<int>(r.next(640)), static_cast<int>(r.next(350)), 0);
  } else if (kind < 975) {
    if (r.next(2)) pc::mouseShow();
    else pc::mouseHide();
  } else if (kind < 982) {
    pc::biosSetCursor(static_cast<uint8_t>(r.next(25)), static_cast<uint8_t>(r.next(80)));
  } else if (kind < 990) {
    pc::biosTeletype(static_cast<uint8_t>(r.next(3) == 0 ? 0x0A : 'A' + r.next(26)),
                     static_cast<uint8_t>(r.next(16)));
  } else if (kind < 997) {  // the start address, near the wrap at 64 KiB now and then
    setStartAddress(static_cast<uint16_t>(r.next(2) ? 0xF000 + r.next(4096) : r.next(65536)));
  } else {
    constexpr uint8_t kModes[] = {0x03, 0x06, 0x10};
    pc::biosSetVideoMode(kModes[r.next(3)]);
  }
}

class ShownPictureTest : public AdapterTest {
 protected:
  pc::ShownPicture picture;
  Frame whole = Frame(kFramePixels);
  Frame before = Frame(kFramePixels);  // the whole-frame render of the picture shown until now
  pc::FrameSize beforeSize{0, 0};

  // Takes frame `frameNumber` and checks the picture against the whole-frame render.
  void takeAndCheck(uint64_t frameNumber) {
    const pc::FrameSize size = pc::renderFrame(whole.data(), pc::blinkOnInFrame(frameNumber));
    const size_t pixels = static_cast<size_t>(size.width) * static_cast<size_t>(size.height);
    const bool sameSize = size.width == beforeSize.width && size.height == beforeSize.height;
    const bool differs =
        !sameSize || std::memcmp(whole.data(), before.data(), pixels * sizeof(uint32_t)) != 0;
    ASSERT_EQ(picture.update(frameNumber), differs) << "frame " << frameNumber;
    ASSERT_EQ(picture.size().width, size.width);
    ASSERT_EQ(picture.size().height, size.height);
    ASSERT_EQ(std::memcmp(picture.pixels(), whole.data(), pixels * sizeof(uint32_t)), 0)
        << "frame " << frameNumber;
    if (!differs) return;
    ASSERT_EQ(picture.previousSize().width, beforeSize.width);
    ASSERT_EQ(picture.previousSize().height, beforeSize.height);
    if (sameSize) {
      ASSERT_EQ(std::memcmp(picture.previous(), before.data(), pixels * sizeof(uint32_t)), 0)
          << "frame " << frameNumber;
      const size_t width = static_cast<size_t>(size.width);
      for (int y = 0; y < size.height; ++y) {
        const bool rowDiffers = std::memcmp(whole.data() + y * width, before.data() + y * width,
                                            width * sizeof(uint32_t)) != 0;
        ASSERT_EQ(picture.rowChanged(y), rowDiffers) << "frame " << frameNumber << ", row " << y;
      }
    }
    std::swap(whole, before);
    beforeSize = size;
  }
};

TEST_F(ShownPictureTest, EveryPictureIsTheWholeFrameRenderInEveryMode) {
  struct Walk {
    uint8_t mode;
    uint32_t seed;
    int actsPerFrame;  // at most; some frames draw nothing
  };
  const Walk walks[] = {
      {0x10, 1, 3}, {0x10, 2, 40}, {0x06, 3, 3}, {0x06, 4, 40}, {0x03, 5, 3}, {0x03, 6, 40},
  };
  uint64_t frame = 0;
  for (const Walk& walk : walks) {
    SCOPED_TRACE(::testing::Message() << "mode " << int{walk.mode} << ", seed " << walk.seed);
    pc::biosSetVideoMode(walk.mode);
    Lcg r{walk.seed};
    for (int n = 0; n < 400; ++n) {
      const int acts = static_cast<int>(r.next(static_cast<uint32_t>(walk.actsPerFrame) + 1));
      for (int i = 0; i < acts; ++i) doSomething(r);
      frame += 1 + r.next(3);  // the blink turns every 8 frames
      takeAndCheck(frame);
      if (HasFatalFailure()) return;
    }
  }
}

TEST_F(ShownPictureTest, ABorderStepRendersItsRowsAloneAndLeavesTheRestAsShown) {
  pc::biosSetVideoMode(0x10);
  setStartAddress(0xFF00);  // the page wraps at 64 KiB within its row 3 (0xFFF0..0x003F)
  takeAndCheck(1);
  setMapMask(0x0F);
  setPlaneControl(0x0F0F);
  pc::storeVideoByte(kA000, 0xFFF0 + 5, 0);  // row 3
  pc::storeVideoByte(kA000, 0x0000 + 7, 0);  // row 3 still, past the wrap
  pc::storeVideoByte(kA000, 0x0040 + 7, 0);  // row 4
  takeAndCheck(2);
  for (int y = 0; y < 350; ++y) EXPECT_EQ(picture.rowChanged(y), y == 3 || y == 4) << y;
  setMapMask(0x01);  // register writes alone change nothing shown
  takeAndCheck(3);
  pc::storeVideoByte(kA000, 0x8000, 0xFF);  // off the page
  takeAndCheck(4);
}

}  // namespace
}  // namespace pctest

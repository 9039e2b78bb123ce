// The adapter's memory and registers: write mode 0 with set/reset, Map Mask, the CRTC start
// address with the 64 KiB scan-out wrap, CGA bank addressing, what a mode set clears, and a block
// of stores in one call leaving what its stores one by one leave.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "pc/picture_changes.h"
#include "pc/text_grid.h"

#include "support/pixel_index.h"
#include "support/adapter_memory.h"
#include "video_test_support.h"

namespace pctest {
namespace {

using pc::storeVideoByte;
using support::pixelIndexAt;

struct SetResetCase {
  uint16_t planeControl;
  uint8_t pattern;
  int pixels[8];  // palette indices, leftmost first
};

TEST_F(AdapterTest, WriteModeZeroWithSetResetGivesPatternOrSetResetBitPerPlane) {
  const SetResetCase cases[] = {
      // The pop-up menu's two plane controls: colour 0 with plane 0 forced, and no set/reset.
      {0x0001, 0xFF, {14, 14, 14, 14, 14, 14, 14, 14}},
      {0x0001, 0xC0, {14, 14, 0, 0, 0, 0, 0, 0}},
      {0x0001, 0x03, {0, 0, 0, 0, 0, 0, 14, 14}},
      {0x0001, 0x00, {0, 0, 0, 0, 0, 0, 0, 0}},
      {0x0000, 0xFF, {15, 15, 15, 15, 15, 15, 15, 15}},
      {0x0000, 0x81, {15, 0, 0, 0, 0, 0, 0, 15}},
      {0x0000, 0x00, {0, 0, 0, 0, 0, 0, 0, 0}},
      // Every plane forced: the pattern no longer matters.
      {0x0F0F, 0x00, {15, 15, 15, 15, 15, 15, 15, 15}},
      {0x0A0F, 0x5A, {10, 10, 10, 10, 10, 10, 10, 10}},
      // Planes 1 and 3 forced to 1 and 0, planes 0 and 2 from the pattern.
      {0x020A, 0xF0, {7, 7, 7, 7, 2, 2, 2, 2}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "planeControl " << std::hex << c.planeControl << " pattern "
                                    << int(c.pattern));
    pc::biosSetVideoMode(0x10);
    setMapMask(0x0F);
    setPlaneControl(c.planeControl);
    storeVideoByte(kA000, 5 * 80 + 3, c.pattern);
    setPlaneControl(0);
    for (int i = 0; i < 8; ++i) EXPECT_EQ(pixelIndexAt(3 * 8 + i, 5), c.pixels[i]) << "pixel " << i;
    EXPECT_EQ(pixelIndexAt(2 * 8 + 7, 5), 0);  // the neighbours are untouched
    EXPECT_EQ(pixelIndexAt(4 * 8, 5), 0);
  }
}

TEST_F(AdapterTest, MapMaskSelectsThePlanesAStoreReaches) {
  pc::biosSetVideoMode(0x10);
  // A glyph's four plane blocks, one Map Mask each, as the game draws them.
  const uint8_t planeBytes[4] = {0xF0, 0xCC, 0xAA, 0x01};
  for (int p = 0; p < 4; ++p) {
    setMapMask(static_cast<uint8_t>(1 << p));
    storeVideoByte(kA000, 100, planeBytes[p]);
  }
  for (int p = 0; p < 4; ++p) EXPECT_EQ(support::adapterPlaneByte(p, 100), planeBytes[p]);
  const int expected[8] = {7, 3, 5, 1, 6, 2, 4, 8};
  for (int i = 0; i < 8; ++i) EXPECT_EQ(pixelIndexAt(20 * 8 + i, 1), expected[i]) << "pixel " << i;

  // Map Mask 0 writes nothing; a mask of two planes writes those two only.
  setMapMask(0x00);
  storeVideoByte(kA000, 100, 0x00);
  for (int p = 0; p < 4; ++p) EXPECT_EQ(support::adapterPlaneByte(p, 100), planeBytes[p]);
  setMapMask(0x06);
  storeVideoByte(kA000, 100, 0x00);
  EXPECT_EQ(support::adapterPlaneByte(0, 100), 0xF0);
  EXPECT_EQ(support::adapterPlaneByte(1, 100), 0x00);
  EXPECT_EQ(support::adapterPlaneByte(2, 100), 0x00);
  EXPECT_EQ(support::adapterPlaneByte(3, 100), 0x01);
}

TEST_F(AdapterTest, LoadReadsThePlaneOfTheReadMap) {
  pc::biosSetVideoMode(0x10);
  for (int p = 0; p < 4; ++p) {
    setMapMask(static_cast<uint8_t>(1 << p));
    storeVideoByte(kA000, 7, static_cast<uint8_t>(0x10 + p));
  }
  EXPECT_EQ(pc::loadVideoByte(kA000, 7), 0x10);  // the mode set leaves read map 0
  pc::outPortWord(0x3CE, 0x0204);               // read map 2
  EXPECT_EQ(pc::loadVideoByte(kA000, 7), 0x12);
  EXPECT_EQ(pc::loadVideoByte(0xC000, 7), 0xFF);  // nothing answers outside video memory
}

TEST_F(AdapterTest, RegistersReadBackThroughTheirPorts) {
  pc::outPortWord(0x3C4, 0x0502);
  EXPECT_EQ(pc::inPortByte(0x3C4), 0x02);
  EXPECT_EQ(pc::inPortByte(0x3C5), 0x05);
  pc::outPortWord(0x3CE, 0x0301);
  EXPECT_EQ(pc::inPortByte(0x3CF), 0x03);
  setStartAddress(0x1234);
  EXPECT_EQ(support::adapterStartAddress(), 0x1234);
  pc::outPortByte(0x3D4, 0x0C);
  EXPECT_EQ(pc::inPortByte(0x3D5), 0x12);
}

TEST_F(AdapterTest, StartAddressScrollsTheScanOutAndWrapsAt64KiB) {
  pc::biosSetVideoMode(0x10);
  setMapMask(0x01);
  storeVideoByte(kA000, 65536 - 800, 0x80);       // plane 0: the first of the last 10 lines
  storeVideoByte(kA000, 65535, 0x01);             // the last byte of the planes
  setMapMask(0x02);
  storeVideoByte(kA000, 0, 0x80);                 // plane 1: the page's first byte
  storeVideoByte(kA000, 339 * 80, 0x80);          // the page's line 339

  setStartAddress(65536 - 80 * 10);  // the top 10 lines come from the end of the planes
  EXPECT_EQ(pixelIndexAt(0, 0), 1);
  EXPECT_EQ(pixelIndexAt(639, 9), 1);
  EXPECT_EQ(pixelIndexAt(0, 10), 2);   // then the page from its start
  EXPECT_EQ(pixelIndexAt(0, 349), 2);  // the bottom line shows page line 339
  EXPECT_EQ(pixelIndexAt(1, 10), 0);

  setStartAddress(65536 - 40);  // a line that straddles the wrap: half from the end, half from 0
  EXPECT_EQ(pixelIndexAt(39 * 8 + 7, 0), 1);
  EXPECT_EQ(pixelIndexAt(40 * 8, 0), 2);

  setStartAddress(0);
  EXPECT_EQ(pixelIndexAt(0, 0), 2);
  EXPECT_EQ(pixelIndexAt(0, 339), 2);
  EXPECT_EQ(pixelIndexAt(0, 349), 0);
}

TEST_F(AdapterTest, CgaOddLinesLieInTheSecondBank) {
  pc::biosSetVideoMode(0x06);
  storeVideoByte(kB800, 0x2000 + 3 * 80 + 10, 0x80);  // odd bank, pair 3: line 7
  storeVideoByte(kB800, 3 * 80 + 11, 0x01);           // even bank, pair 3: line 6
  EXPECT_EQ(pixelIndexAt(80, 7), 15);
  EXPECT_EQ(pixelIndexAt(80, 6), 0);
  EXPECT_EQ(pixelIndexAt(95, 6), 15);
  EXPECT_EQ(pixelIndexAt(95, 7), 0);
  storeVideoByte(kB800, 0x2000 + 99 * 80 + 79, 0x01);  // the last byte of line 199
  EXPECT_EQ(pixelIndexAt(639, 199), 15);
}

TEST_F(AdapterTest, ModeSetClearsAsTheBiosDoes) {
  pc::biosSetVideoMode(0x10);
  setMapMask(0x0F);
  storeVideoByte(kA000, 0, 0xFF);
  storeVideoByte(kA000, 60000, 0xFF);  // beyond the page too
  setMapMask(0x03);
  setPlaneControl(0x0101);
  setStartAddress(400);
  pc::biosSetCursor(5, 6);

  pc::biosSetVideoMode(0x10);
  EXPECT_EQ(pc::adapterMode(), pc::VideoMode::Ega640x350);
  for (int p = 0; p < 4; ++p) {
    EXPECT_EQ(support::adapterPlaneByte(p, 0), 0);
    EXPECT_EQ(support::adapterPlaneByte(p, 60000), 0);
  }
  EXPECT_EQ(support::adapterStartAddress(), 0);
  uint8_t row = 99, column = 99;
  pc::biosReadCursor(row, column);
  EXPECT_EQ(row, 0);
  EXPECT_EQ(column, 0);
  // Map Mask back to all planes, set/reset off: a store lands as it is in every plane.
  storeVideoByte(kA000, 1, 0x0F);
  for (int p = 0; p < 4; ++p) EXPECT_EQ(support::adapterPlaneByte(p, 1), 0x0F);

  pc::biosSetVideoMode(0x06);
  storeVideoByte(kB800, 0x2100, 0xAA);
  pc::biosSetVideoMode(0x06);
  EXPECT_EQ(support::adapterB800Byte(0x2100), 0);

  pc::biosSetVideoMode(0x03);
  for (int cell : {0, 1999}) {
    EXPECT_EQ(support::adapterB800Byte(static_cast<uint16_t>(cell * 2)), 0x20);
    EXPECT_EQ(support::adapterB800Byte(static_cast<uint16_t>(cell * 2 + 1)), 0x07);
  }
}

TEST_F(AdapterTest, UnknownModeNumbersChangeNothing) {
  pc::biosSetVideoMode(0x10);
  setMapMask(0x0F);
  storeVideoByte(kA000, 0, 0xFF);
  pc::biosSetVideoMode(0x13);
  EXPECT_EQ(pc::adapterMode(), pc::VideoMode::Ega640x350);
  EXPECT_EQ(support::adapterPlaneByte(0, 0), 0xFF);
}

// What stores leave behind: the memory, the text grid (each cell noted before the stores), and
// which picture rows changed since the stores began.
struct StoresLeft {
  std::vector<uint8_t> memory;  // the four planes, then B800h
  std::string textGrid;
  std::vector<bool> rowsChanged;
  bool pictureChanged = false;
  bool operator==(const StoresLeft&) const = default;
};

struct BlockCase {
  const char* what;
  uint8_t mode;
  uint16_t segment;
  uint16_t startAddress;
  uint8_t mapMask;
  uint16_t planeControl;
  uint16_t offset;
  int width, height, pitch;
  bool fill;  // fillVideoBlock with 0xA5 rather than storeVideoBlock
};

StoresLeft storesLeft(const BlockCase& c, bool asBlock) {
  pc::resetMachine();
  pc::biosSetVideoMode(c.mode);
  setStartAddress(c.startAddress);
  setMapMask(c.mapMask);
  setPlaneControl(c.planeControl);
  for (int row = 0; row < 25; ++row)
    for (int column = 0; column < 80; ++column)
      pc::textGridNote(column, row, static_cast<uint8_t>('A' + (row + column) % 26));
  std::vector<uint8_t> values(static_cast<size_t>(c.width) * static_cast<size_t>(c.height));
  for (size_t i = 0; i < values.size(); ++i) values[i] = static_cast<uint8_t>(i * 37 + 11);
  const uint64_t before = pc::pictureChangeCount();
  if (asBlock && c.fill) {
    pc::fillVideoBlock(c.segment, c.offset, c.width, c.height, c.pitch, 0xA5);
  } else if (asBlock) {
    pc::storeVideoBlock(c.segment, c.offset, c.width, c.height, c.pitch, values.data());
  } else {
    for (int r = 0; r < c.height; ++r)
      for (int j = 0; j < c.width; ++j)
        storeVideoByte(c.segment, static_cast<uint16_t>(c.offset + r * c.pitch + j),
                       c.fill ? 0xA5 : values[static_cast<size_t>(r * c.width + j)]);
  }
  StoresLeft left;
  for (int p = 0; p < 4; ++p)
    for (int o = 0; o < 65536; ++o)
      left.memory.push_back(support::adapterPlaneByte(p, static_cast<uint16_t>(o)));
  for (int o = 0; o < 32768; ++o)
    left.memory.push_back(support::adapterB800Byte(static_cast<uint16_t>(o)));
  for (int row = 0; row < 25; ++row)
    for (int column = 0; column < 80; ++column)
      left.textGrid += static_cast<char>(pc::textGridChar(column, row));
  for (int row = 0; row < pc::kPictureRows; ++row)
    left.rowsChanged.push_back(pc::pictureRowChangedSince(row, before));
  left.pictureChanged = pc::pictureChangeCount() != before;
  return left;
}

TEST_F(AdapterTest, ABlockLeavesWhatItsStoresOneByOneLeave) {
  const BlockCase cases[] = {
      {"a glyph's plane on the page", 0x10, kA000, 0, 0x04, 0, 14 * 80 + 10, 3, 21, 80, false},
      {"a rectangle through set/reset", 0x10, kA000, 0, 0x0F, 0x020A, 40 * 80 + 2, 5, 30, 80, true},
      {"a glyph on a page scrolled off the line grid", 0x10, kA000, 65536 - 3 * 480, 0x01, 0, 1000,
       3, 21, 80, false},
      {"lines over the end of a row and of the page", 0x10, kA000, 0, 0x0F, 0, 27900, 40, 3, 80,
       false},
      {"the window beyond the page, cleared as a slide shows it", 0x10, kA000, 65536 - 480, 0x0F, 0,
       28000, 65536 - 28000, 1, 0, true},
      {"the whole window", 0x10, kA000, 0, 0x0F, 0, 0, 65536, 1, 0, false},
      {"lines wrapping at the segment's end", 0x10, kA000, 0, 0x03, 0, 65530, 12, 2, 80, false},
      {"no plane enabled", 0x10, kA000, 0, 0x00, 0, 100, 3, 5, 80, false},
      {"lines closer than their width", 0x10, kA000, 0, 0x0F, 0, 500, 6, 4, 2, false},
      {"a CGA glyph line", 0x06, kB800, 0, 0x01, 0, 8192 + 7 * 80 + 30, 3, 1, 80, false},
      {"CGA lines past the bank's hundred lines", 0x06, kB800, 0, 0x01, 0, 8192 - 40, 3, 3, 80,
       false},
      {"a CGA line over the end of its row", 0x06, kB800, 0, 0x01, 0, 78, 4, 1, 80, true},
      {"text cells", 0x03, kB800, 0, 0x03, 0, 160, 10, 2, 160, false},
      {"the planes while text mode shows", 0x03, kA000, 0, 0x0F, 0, 200, 3, 3, 80, false},
  };
  for (const BlockCase& c : cases) {
    SCOPED_TRACE(c.what);
    const StoresLeft byBytes = storesLeft(c, false);
    const StoresLeft byBlock = storesLeft(c, true);
    EXPECT_EQ(byBlock.memory, byBytes.memory);
    EXPECT_EQ(byBlock.textGrid, byBytes.textGrid);
    EXPECT_EQ(byBlock.rowsChanged, byBytes.rowsChanged);
    EXPECT_EQ(byBlock.pictureChanged, byBytes.pictureChanged);
  }
}

}  // namespace
}  // namespace pctest

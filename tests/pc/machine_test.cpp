// The machine as a whole: the built-in host, the port wiring and the power-on reset.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "pc/dos_files.h"
#include "pc/mouse_driver.h"
#include "pc/ports.h"
#include "recording_host.h"

namespace {

TEST(BuiltInHostTest, VirtualTimeMovesOnlyWhenTheMachineWaits) {
  pc::setHost(nullptr);
  pc::resetMachine();
  EXPECT_EQ(pc::host().now(), 0u);
  pc::advanceTime(5'000'000);
  EXPECT_EQ(pc::host().now(), 5'000'000u);
  // The time asked for is already past, so the clock must stay at 5 ms. The empty keyboard poll
  // below then adds its 1 ms, giving 6 ms.
  pc::host().waitUntil(1'000);  // never back
  EXPECT_EQ(pc::host().now(), 5'000'000u);
  EXPECT_EQ(pc::dosDirectConsoleInput(), 0);
  EXPECT_EQ(pc::host().now(), 6'000'000u);
}

using PortWiringTest = pctest::MachineTest;

TEST_F(PortWiringTest, GamePortsReachTheTimerSpeakerAndRetrace) {
  pc::outPortByte(0x43, 0xB6);
  // The low byte of the divisor goes first, then the high byte: 0x0533 is 5 * 256 + 51 = 1331.
  pc::outPortByte(0x42, 0x33);
  pc::outPortByte(0x42, 0x05);
  pc::outPortByte(0x61, static_cast<uint8_t>(pc::inPortByte(0x61) | 3));
  EXPECT_TRUE(pc::speakerState().sounding);
  EXPECT_EQ(pc::speakerState().divisor, 1331);
  EXPECT_EQ(pc::inPortByte(0x61), 3);
  // Reads in a row at a frame start: the retrace twice, then (time running on) its end.
  EXPECT_EQ(pc::inPortByte(0x3DA) & 8, 8);
  EXPECT_EQ(pc::inPortByte(0x3DA) & 8, 8);
  EXPECT_EQ(pc::inPortByte(0x3DA) & 8, 0);
  // The retrace fills the first 500,000 ns of a frame, and at exactly that time the bit already
  // reads 0.
  EXPECT_EQ(host.now_, 500'000u);
}

TEST(MachineResetTest, EveryPartGoesBackToPowerOn) {
  pc::setHost(nullptr);
  pc::resetMachine();
  // Disturb every part.
  pc::installAdapter(CGA);
  // Three seconds move the clock, the frame count (180 at 60 a second) and the tick count (54)
  // away from zero.
  pc::advanceTime(3'000'000'000);
  pc::keyboardPushCharacter('x');
  pc::outPortByte(0x61, 3);
  pc::mouseShow();
  pc::mouseSetState(5, 5, 1);
  // The process number keeps test runs going on at the same time from sharing a file.
  const std::string file = (std::filesystem::temp_directory_path() /
                            ("reset-test-" + std::to_string(getpid()))).string();
  std::ofstream(file) << "x";
  pc::setMazeFolders({std::filesystem::path(file).parent_path().string()});
  // Only the bare name is passed, since names with a path are refused; the folder was set just
  // above.
  const int handle = pc::dosOpenForReading(std::filesystem::path(file).filename().c_str());
  ASSERT_GE(handle, 5);

  pc::resetMachine();
  EXPECT_EQ(pc::host().now(), 0u);
  EXPECT_EQ(pc::framesBegun(), 0u);
  EXPECT_EQ(pc::installedAdapter(), VGA);
  EXPECT_EQ(pc::tickCountNow(), 0u);
  EXPECT_TRUE(pc::keyboardBufferEmpty());
  EXPECT_FALSE(pc::speakerState().sounding);
  EXPECT_EQ(pc::inPortByte(0x61), 0);
  EXPECT_FALSE(pc::mousePointerVisible());
  char c;
  // The file still exists, so the -1 comes from the handle and not from a missing file.
  EXPECT_EQ(pc::dosRead(handle, &c, 1), -1);  // closed
  std::remove(file.c_str());
  // The folder list outlives this test, so it must not go on pointing at the temporary folder.
  pc::setMazeFolders({"."});
}

}  // namespace

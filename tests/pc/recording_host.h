// The fixture of the tests of the emulated PC, on the tests' recording host.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <vector>

#include "pc/bios_clock.h"
#include "pc/frame_clock.h"
#include "pc/keyboard.h"
#include "pc/machine.h"
#include "pc/power_on.h"
#include "pc/speaker.h"
#include "support/recording_host.h"

namespace pctest {

using support::RecordingHost;

// Powers the machine on under a fresh recording host, with nothing recorded yet.
class MachineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    machine.emplace(host);
    host.speaker.clear();
  }
  void TearDown() override { machine.reset(); }
  RecordingHost host;
  std::optional<pc::PoweredOn> machine;
};

}  // namespace pctest

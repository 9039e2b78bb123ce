// runProgram in this process: where the game's file opens look, as the options set it.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "host/run_program.h"
#include "host_test_support.h"
#include "pc/dos_files.h"

namespace {

using hosttest::ScratchFolder;

// Globals, because openProbe takes no arguments and returns nothing; run() clears them before each
// program.
bool ran = false, opened = false;

void openProbe() {
  ran = true;
  int handle = pc::dosOpenForReading("PROBE");
  opened = handle >= 0;
  if (opened) pc::dosClose(handle);
}

// Takes the arguments by value: argv points into these strings, so they must stay alive and
// unchanged until runProgram returns.
int run(std::vector<std::string> args) {
  args.insert(args.begin(), "dodevoz");
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  ran = opened = false;
  testing::internal::CaptureStderr();
  int status = host::runProgram(static_cast<int>(args.size()), argv.data(), openProbe, "test");
  testing::internal::GetCapturedStderr();
  return status;
}

TEST(RunProgram, MazeFilesAreLookedUpWhereTheOptionsSay) {
  ScratchFolder here, mazes;
  // Written in lower case here and as "Probe" below, while the program opens "PROBE": the lookup
  // must ignore case.
  here.write("probe", "in the current folder");
  std::filesystem::create_directory(mazes.path("only"));
  const std::filesystem::path before = std::filesystem::current_path();
  std::filesystem::current_path(here.folder());
  EXPECT_EQ(run({"--headless"}), 0);
  // Kept aside because the next run() clears the flag.
  const bool foundInCurrentFolder = opened;
  // --maze-dir replaces the default folders: the current folder is not searched.
  EXPECT_EQ(run({"--headless", "--maze-dir", mazes.path("only")}), 0);
  const bool foundOutsideMazeDir = opened;
  mazes.write("only/Probe", "in the maze folder");
  EXPECT_EQ(run({"--headless", "--maze-dir=" + mazes.path("only")}), 0);
  const bool foundInMazeDir = opened;
  // The current folder belongs to the whole process, so it is put back before the results are
  // checked and the scratch folders go.
  std::filesystem::current_path(before);
  EXPECT_TRUE(foundInCurrentFolder);
  EXPECT_FALSE(foundOutsideMazeDir);
  EXPECT_TRUE(foundInMazeDir);
}

TEST(RunProgram, BadCommandLineIsStatus2AndRunsNothing) {
  EXPECT_EQ(run({"--headless", "--scale", "huge"}), 2);
  EXPECT_FALSE(ran);
  EXPECT_EQ(run({"--headless", "--maze-dir", "no-such-folder"}), 2);
  EXPECT_FALSE(ran);
  // A good run at the end shows that the flag does get set when the program starts.
  EXPECT_EQ(run({"--headless"}), 0);
  EXPECT_TRUE(ran);
}

}  // namespace

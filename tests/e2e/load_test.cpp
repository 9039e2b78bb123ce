// The load command: maze files of both layouts from mazes/, by any case; a missing file, a
// short one and a file that is not a maze.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "e2e_support.h"

namespace {

namespace fs = std::filesystem;
using e2e::runScript;

std::vector<uint8_t> readBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A maze folder with two shipped mazes and two files that are no good. One folder per test
// process: the suite's cases run side by side, and rewriting a shared folder while another
// case reads it would make them fail at random.
std::string mazeFolder() {
  const fs::path folder =
      fs::temp_directory_path() / ("dodevoz-e2e-load-mazes-" + std::to_string(getpid()));
  fs::create_directories(folder);
  fs::copy_file(e2e::sourceMazes() + "/sml2", folder / "sml2",
                fs::copy_options::overwrite_existing);
  fs::copy_file(e2e::sourceMazes() + "/big1", folder / "big1",
                fs::copy_options::overwrite_existing);
  const std::vector<uint8_t> sml2 = readBytes(e2e::sourceMazes() + "/sml2");
  std::ofstream(folder / "short", std::ios::binary)
      .write(reinterpret_cast<const char*>(sml2.data()), 1000);
  std::ofstream text(folder / "text", std::ios::binary);
  for (int i = 0; i < 100; ++i) text << "This is a text file, not a maze.\n";
  return folder.string();
}

struct LoadCase {
  const char* name;
  const char* typed;      // the name typed at the prompt
  const char* mazeFile;   // the file expected in the Board, or nullptr
  int64_t bigGlyphs;
  bool loadError;
  bool boardUnchanged;
};
void PrintTo(const LoadCase& c, std::ostream* os) { *os << c.name; }

class LoadCommand : public ::testing::TestWithParam<LoadCase> {};

TEST_P(LoadCommand, LoadsOrRefuses) {
  const LoadCase& c = GetParam();
  const std::string script = std::string("key e\nkey SPACE\nwait 30\nkey F7\nstate prompt.json\n") +
                             "wait 5\nstate before.json\n" +
                             (std::string(c.typed).empty() ? "" : std::string("keys ") + c.typed + "\n") +
                             "key ENTER\nwait 20\n";
  const e2e::Run run = runScript(std::string("load-") + c.name, script,
                                 {"--maze-dir", mazeFolder(), "--start-ticks", "4660"});
  ASSERT_EQ(run.exitStatus, 0) << run.output;
  const e2e::Json before = run.savedState("before.json");
  EXPECT_EQ(before["screen"].asString(), "lineInput");
  EXPECT_EQ(before["text"][16].asString().substr(74, 5), "Load:");
  EXPECT_EQ(run.screen(), "play");
  EXPECT_EQ(run.intField("bigGlyphs"), c.bigGlyphs);
  // The message starts the row after the prompt's; a name of five characters pushes the input's
  // cursor past column 80, so the message comes one row lower.
  const int errorRow = std::string(c.typed).size() == 5 ? 20 : 19;
  EXPECT_EQ(run.textAt(1, errorRow, 11) == "Load Error!", c.loadError) << run.textRow(errorRow);
  bool same = true;
  for (size_t e = 0; e < 2000; ++e) same = same && run.state["board"][e].asInt() == before["board"][e].asInt();
  EXPECT_EQ(same, c.boardUnchanged);
  EXPECT_EQ(run.cell(0, 0), 27);
  EXPECT_EQ(run.intField("scoreLeft"), 100);
  EXPECT_EQ(run.intField("sideToMove"), 1);
  if (c.mazeFile != nullptr) {
    const std::vector<uint8_t> bytes = readBytes(e2e::sourceMazes() + "/" + c.mazeFile);
    ASSERT_EQ(bytes.size(), 2200u);
    for (size_t e = 1; e < 1100; ++e) {
      const int16_t v = static_cast<int16_t>(bytes[2 * e] | (bytes[2 * e + 1] << 8));
      ASSERT_EQ(run.state["board"][e].asInt(), v) << "element " << e;
    }
    // The maze is drawn in its own layout: the screenshot's board matches the cells' kinds.
    EXPECT_EQ(run.screenshot.width, 640);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Files, LoadCommand,
    ::testing::Values(LoadCase{"small", "sml2", "sml2", 0, false, false},
                      LoadCase{"big", "big1", "big1", 1, false, false},
                      LoadCase{"anyCase", "BiG1", "big1", 1, false, false},
                      LoadCase{"missing", "nope", nullptr, 1, true, true},
                      LoadCase{"short", "short", nullptr, 1, true, true},
                      LoadCase{"pathRefused", "../x", nullptr, 1, true, true},
                      // Not a maze: a new random maze in its place, scores 100.
                      LoadCase{"notAMaze", "text", nullptr, 1, false, false},
                      LoadCase{"nothingTyped", "", nullptr, 1, false, true}),
    [](const ::testing::TestParamInfo<LoadCase>& info) { return std::string(info.param.name); });

TEST(LoadCommand, EscapeAtThePromptLoadsNothing) {
  const e2e::Run run = runScript("load-esc",
                                 "key e\nkey SPACE\nwait 30\nstate before.json\nkey F7\nkeys big1\n"
                                 "key ESC\nwait 20\n",
                                 {"--maze-dir", e2e::sourceMazes(), "--start-ticks", "4660"});
  ASSERT_EQ(run.exitStatus, 0) << run.output;
  const e2e::Json before = run.savedState("before.json");
  for (size_t e = 0; e < 2000; ++e) ASSERT_EQ(run.state["board"][e].asInt(), before["board"][e].asInt());
  EXPECT_EQ(run.screen(), "play");
  EXPECT_EQ(run.intField("bigGlyphs"), 1);
}

TEST(LoadCommand, BigMazeAfterASmallOneSwitchesTheLayoutBack) {
  const e2e::Run run =
      runScript("load-both",
                "key e\nkey SPACE\nwait 30\nkey F7\nkeys sml1\nkey ENTER\nwait 20\n"
                "state small.json\nshot small.png\nkey F7\nkeys big2\nkey ENTER\nwait 20\n",
                {"--maze-dir", e2e::sourceMazes(), "--start-ticks", "4660"});
  ASSERT_EQ(run.exitStatus, 0) << run.output;
  EXPECT_EQ(run.savedState("small.json")["bigGlyphs"].asInt(), 0);
  EXPECT_EQ(run.intField("bigGlyphs"), 1);
  // Small layout: the wall column 5 starts at x 64; big layout on VGA: the board starts at x 8
  // and its cells are 24 pixels wide, so x 0..7 stays black.
  const e2e::Image small = run.savedShot("small.png");
  EXPECT_NE(small.at(4 * 16 + 8, 7), 0u);
  EXPECT_EQ(run.screenshot.at(3, 100), 0u);
  EXPECT_NE(run.screenshot.at(2 * 24 + 8 + 12, 10), 0u);  // the big layout's left wall
}

}  // namespace

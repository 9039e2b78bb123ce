// The save command (F8 in play): an edited maze saved into the player's own maze folder and
// loaded back by name in a fresh run; the file's bytes; folders that cannot be written, names
// DOS refuses, the question before a file is replaced, and saves that do nothing.
//
// Every run here gets a scratch HOME and XDG_DATA_HOME, so that nothing is saved into the
// machine's real folders.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "e2e_support.h"
#include "support/files.h"
#include "support/process.h"

namespace {

namespace fs = std::filesystem;
using e2e::runScript;

std::vector<uint8_t> readBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void writeBytes(const fs::path& path, const std::vector<uint8_t>& bytes) {
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

int16_t elementOf(const std::vector<uint8_t>& bytes, size_t e) {
  return static_cast<int16_t>(bytes[2 * e] | (bytes[2 * e + 1] << 8));
}

// A scratch home for the runs of one test: HOME and XDG_DATA_HOME point into it while the test
// runs (the runs inherit them) and are put back afterwards.
class ScratchHome {
 public:
  explicit ScratchHome(const std::string& name)
      : root_(fs::temp_directory_path() / ("dodevoz-e2e-save-" + name + "-" + std::to_string(getpid()))) {
    fs::remove_all(root_);
    fs::create_directories(root_ / "home");
    keep("HOME");
    keep("XDG_DATA_HOME");
    setenv("HOME", (root_ / "home").c_str(), 1);
    setenv("XDG_DATA_HOME", (root_ / "data").c_str(), 1);
  }
  ~ScratchHome() {
    for (const auto& [name, value] : kept_) {
      if (value) setenv(name.c_str(), value->c_str(), 1);
      else unsetenv(name.c_str());
    }
    std::error_code ec;
    fs::permissions(root_ / "locked", fs::perms::owner_all, ec);
    fs::remove_all(root_, ec);
  }
  const fs::path& root() const { return root_; }
  // Where saves go by default.
  fs::path mazes() const { return root_ / "data" / "dodevoz" / "mazes"; }

 private:
  void keep(const char* name) {
    const char* v = std::getenv(name);
    kept_.emplace_back(name, v ? std::optional<std::string>(v) : std::nullopt);
  }
  fs::path root_;
  std::vector<std::pair<std::string, std::optional<std::string>>> kept_;
};

// Every path in the folder and below it, in order.
std::vector<std::string> entriesUnder(const fs::path& folder) {
  std::vector<std::string> paths;
  for (const auto& e : fs::recursive_directory_iterator(folder)) paths.push_back(e.path().string());
  std::sort(paths.begin(), paths.end());
  return paths;
}

// Every cell of the two states' boards is the same.
void expectSameBoard(const e2e::Json& a, const e2e::Json& b, const std::string& what) {
  for (size_t e = 0; e < 2000; ++e)
    ASSERT_EQ(a["board"][e].asInt(), b["board"][e].asInt()) << what << ", element " << e;
}

// Edit mode from the cursor's start at (10, 10): codes of several kinds over five rows, then
// Enter leaves edit mode. The cells and codes it leaves are listed beside it.
const char kEdits[] =
    "key F6\n"
    "keys q\nkey RIGHT\nkeys 0\nkey RIGHT\nkeys 9\n"  // row 10: Q, BALL, WALL
    "key DOWN\nkeys 1\nkey LEFT\nkey F4\n"            // row 11: NEGATOR, GELIGNITE
    "key DOWN\nkeys 5\nkey END\nkey F9\n"             // row 12: SLOPE_TR; row 13: code 48
    "key DOWN\nkey SPACE\n"                           // row 14: EMPTY
    "key ENTER\n";
struct EditedCell {
  int col, row;
  int16_t code;
};
const EditedCell kEditedCells[] = {{10, 10, 17}, {11, 10, 29}, {12, 10, 38}, {12, 11, 30},
                                   {11, 11, 43}, {11, 12, 34}, {10, 13, 48}, {10, 14, 0}};

std::string gameStart(bool big) {
  return std::string("key e\n") + (big ? "" : "key F3\n") + "key SPACE\nwait 30\n";
}

struct LayoutCase {
  const char* name;
  bool big;
};
void PrintTo(const LayoutCase& c, std::ostream* os) { *os << c.name; }

class SaveAndLoad : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(SaveAndLoad, AnEditedMazeComesBackCellForCellInAFreshRun) {
  const LayoutCase& c = GetParam();
  ScratchHome home(std::string("roundtrip-") + c.name);
  const e2e::Run saving = runScript(
      std::string("save-") + c.name,
      gameStart(c.big) + kEdits + "wait 5\nstate edited.json\nkey F8\nwait 10\nstate prompt.json\n" +
          "keys mine\nkey ENTER\nwait 5\n",
      {"--start-ticks", "4660"});
  ASSERT_EQ(saving.exitStatus, 0) << saving.output;
  const e2e::Json edited = saving.savedState("edited.json");
  const e2e::Json prompt = saving.savedState("prompt.json");
  ASSERT_EQ(edited["screen"].asString(), "play");
  ASSERT_EQ(edited["bigGlyphs"].asInt(), c.big ? 1 : 0);
  for (const EditedCell& cell : kEditedCells)
    ASSERT_EQ(edited["board"][static_cast<size_t>(cell.row * 40 + cell.col)].asInt(), cell.code)
        << "the edit at (" << cell.col << ", " << cell.row << ")";

  // The prompt, as the load command's; then "Saved." where "Load Error!" would be.
  EXPECT_EQ(prompt["screen"].asString(), "lineInput");
  EXPECT_EQ(prompt["text"][16].asString().substr(74, 5), "Save:");
  EXPECT_EQ(saving.textAt(1, 19, 6), "Saved.") << saving.textRow(19);
  // The game goes on as it was.
  EXPECT_EQ(saving.screen(), "play");
  expectSameBoard(saving.state, edited, "the Board after the save");
  for (const char* field : {"bigGlyphs", "scoreLeft", "scoreRight", "sideToMove", "editMode",
                            "negateMode", "doubleMode", "twoPlayer", "mouseOn"})
    EXPECT_EQ(saving.intField(field), edited[field].asInt()) << field;

  // The file: 2200 bytes, the layout marker, then elements 1..1099 of the Board, low byte first.
  const std::vector<uint8_t> bytes = readBytes(home.mazes() / "mine");
  ASSERT_EQ(bytes.size(), 2200u);
  EXPECT_EQ(elementOf(bytes, 0), c.big ? 28 : 27);
  for (size_t e = 1; e < 1100; ++e)
    ASSERT_EQ(elementOf(bytes, e), edited["board"][e].asInt()) << "element " << e;
  EXPECT_EQ(fs::directory_iterator(home.mazes())->path().filename(), "mine") << "one file, no leftovers";

  // A fresh run in another folder, starting in the other layout, loads it by name in any case.
  const e2e::Run loading = runScript(std::string("save-load-") + c.name,
                                     gameStart(!c.big) + "key F7\nkeys MINE\nkey ENTER\nwait 20\n",
                                     {"--start-ticks", "4660"});
  ASSERT_EQ(loading.exitStatus, 0) << loading.output;
  EXPECT_EQ(loading.intField("bigGlyphs"), c.big ? 1 : 0);
  expectSameBoard(loading.state, edited, "the loaded Board");
}

INSTANTIATE_TEST_SUITE_P(Layouts, SaveAndLoad,
                         ::testing::Values(LayoutCase{"big", true}, LayoutCase{"small", false}),
                         [](const ::testing::TestParamInfo<LayoutCase>& info) {
                           return std::string(info.param.name);
                         });

// The maze tool pictures a saved maze by the name the game saved it under.
TEST(SavedMaze, TheMazeToolPicturesItByName) {
  ScratchHome home("tool");
  const e2e::Run saving = runScript("save-tool", gameStart(true) + kEdits + "key F8\nkeys Pic\nkey ENTER\nwait 5\n",
                                    {"--start-ticks", "4660"});
  ASSERT_EQ(saving.exitStatus, 0) << saving.output;
  ASSERT_TRUE(fs::exists(home.mazes() / "Pic"));
  const std::string outPath = (home.root() / "picture.txt").string();
  const int status =
      support::runProcess({DODEVOZ_MAZE_TOOL, {"picture", "pic"}, home.root(), {}, outPath, ""})
          .status;
  const std::string picture = support::readFile(outPath);
  ASSERT_EQ(status, 0) << picture;
  EXPECT_NE(picture.find("\nlayout big\n"), std::string::npos) << picture;
  // Row 10 holds the edits Q, BALL and WALL from column 10 on; row 11 the GELIGNITE at column 11.
  const size_t row10 = picture.find("\n10 ");
  const size_t row11 = picture.find("\n11 ");
  ASSERT_NE(row10, std::string::npos) << picture;
  ASSERT_NE(row11, std::string::npos) << picture;
  EXPECT_EQ(picture.substr(row10 + 4 + 9, 3), "Qo=") << picture.substr(row10, 30);
  EXPECT_EQ(picture.substr(row11 + 4 + 10, 1), "g") << picture.substr(row11, 30);
}

// What a save that fails or does nothing leaves: the Board as it was, its text on the screen,
// and no file changed.
using Prepare = std::vector<std::string> (*)(const ScratchHome&);
struct FailCase {
  const char* name;
  const char* typed;    // keys at the prompt, before Enter ("" for none)
  const char* message;  // at column 1 of row 19
  Prepare prepare;      // sets up the folders and the environment; gives extra options
  bool escape = false;  // the prompt ends with ESC, not Enter
};
void PrintTo(const FailCase& c, std::ostream* os) { *os << c.name; }

std::vector<std::string> asUsual(const ScratchHome&) { return {}; }

class FailedSave : public ::testing::TestWithParam<FailCase> {};

TEST_P(FailedSave, LeavesTheGameAndTheFoldersAsTheyWere) {
  const FailCase& c = GetParam();
  ScratchHome home(std::string("fail-") + c.name);
  std::vector<std::string> args = c.prepare(home);
  const std::vector<std::string> entriesBefore = entriesUnder(home.root());
  args.insert(args.end(), {"--start-ticks", "4660"});
  std::string script = gameStart(true) + "state before.json\nkey F8\n";
  if (c.typed[0] != '\0') script += std::string("keys ") + c.typed + "\n";
  script += c.escape ? "key ESC\n" : "key ENTER\n";
  script += "wait 5\n";
  const e2e::Run run = runScript(std::string("save-fail-") + c.name, script, args);
  ASSERT_EQ(run.exitStatus, 0) << run.output;
  const e2e::Json before = run.savedState("before.json");
  EXPECT_EQ(run.screen(), "play");
  expectSameBoard(run.state, before, "the Board");
  EXPECT_EQ(run.intField("scoreLeft"), before["scoreLeft"].asInt());
  EXPECT_EQ(run.intField("sideToMove"), before["sideToMove"].asInt());
  const std::string message = c.message;
  EXPECT_EQ(run.textAt(1, 19, 12), message + std::string(12 - message.size(), ' ')) << run.textRow(19);
  // Nothing was saved, made or left behind, and the installed mazes are as they were.
  EXPECT_EQ(entriesUnder(home.root()), entriesBefore);
  EXPECT_FALSE(fs::exists(fs::path(e2e::sourceMazes()) / "keep"));
}

// As root, a folder's permissions stop nothing: the folders that cannot be written are a
// folder under /proc, and a file where a folder should be.
INSTANTIATE_TEST_SUITE_P(
    Cases, FailedSave,
    ::testing::Values(FailCase{"dataUnderProc", "keep", "Save Error!",
                               [](const ScratchHome&) {
                                 setenv("XDG_DATA_HOME", "/proc/dodevoz-saves", 1);
                                 return std::vector<std::string>{};
                               }},
                      FailCase{"mazeDirProc", "keep", "Save Error!",
                               [](const ScratchHome&) {
                                 return std::vector<std::string>{"--maze-dir", "/proc"};
                               }},
                      FailCase{"mazeFolderIsAFile", "keep", "Save Error!",
                               [](const ScratchHome& h) {
                                 fs::create_directories(h.mazes().parent_path());
                                 std::ofstream(h.mazes()) << "a file, not a folder";
                                 return std::vector<std::string>{};
                               }},
                      FailCase{"homeIsAFile", "keep", "Save Error!",
                               [](const ScratchHome& h) {
                                 std::ofstream(h.root() / "homefile") << "a file";
                                 unsetenv("XDG_DATA_HOME");
                                 setenv("HOME", (h.root() / "homefile").c_str(), 1);
                                 return std::vector<std::string>{};
                               }},
                      FailCase{"installedMazes", "keep", "Save Error!",
                               [](const ScratchHome&) {
                                 return std::vector<std::string>{"--maze-dir", e2e::sourceMazes()};
                               }},
                      FailCase{"nameWithPlus", "a+b", "Save Error!", asUsual},
                      FailCase{"nameWithSpace", "a b", "Save Error!", asUsual},
                      FailCase{"deviceName", "con", "Save Error!", asUsual},
                      FailCase{"dotDot", "..", "Save Error!", asUsual},
                      FailCase{"emptyName", "", "", asUsual},
                      FailCase{"escape", "keep", "", asUsual, true}),
    [](const ::testing::TestParamInfo<FailCase>& info) { return std::string(info.param.name); });

// A folder without write permission stops every user but root.
TEST(FailedSave, AFolderWithoutWritePermissionStopsTheSave) {
  if (geteuid() == 0) GTEST_SKIP() << "root writes into any folder";
  ScratchHome home("locked");
  const fs::path locked = home.root() / "locked";
  fs::create_directories(locked);
  fs::permissions(locked, fs::perms::owner_read | fs::perms::owner_exec);
  const e2e::Run run = runScript("save-locked", gameStart(true) + "key F8\nkeys keep\nkey ENTER\nwait 5\n",
                                 {"--maze-dir", locked.string(), "--start-ticks", "4660"});
  ASSERT_EQ(run.exitStatus, 0) << run.output;
  EXPECT_EQ(run.textAt(1, 19, 11), "Save Error!");
  EXPECT_TRUE(fs::is_empty(locked));
}

// A name the save folder holds already: "Replace? (y/n)", and only "y" replaces the file.
struct ReplaceCase {
  const char* name;
  const char* existing;  // the file already there
  const char* typed;
  const char* answer;    // a script step
  bool replaced;
};
void PrintTo(const ReplaceCase& c, std::ostream* os) { *os << c.name; }

class ReplaceQuestion : public ::testing::TestWithParam<ReplaceCase> {};

TEST_P(ReplaceQuestion, OnlyYesReplacesTheFile) {
  const ReplaceCase& c = GetParam();
  ScratchHome home(std::string("replace-") + c.name);
  fs::create_directories(home.mazes());
  const std::vector<uint8_t> old = readBytes(fs::path(e2e::sourceMazes()) / "sml1");
  writeBytes(home.mazes() / c.existing, old);
  const e2e::Run run = runScript(std::string("save-replace-") + c.name,
                                 gameStart(true) + "state before.json\nkey F8\nkeys " +
                                     c.typed + "\nkey ENTER\nwait 10\nstate asked.json\n" + c.answer +
                                     "\nwait 5\n",
                                 {"--start-ticks", "4660"});
  ASSERT_EQ(run.exitStatus, 0) << run.output;
  const e2e::Json before = run.savedState("before.json");
  const e2e::Json asked = run.savedState("asked.json");
  EXPECT_EQ(asked["screen"].asString(), "replaceQuestion");
  EXPECT_EQ(asked["text"][18].asString().substr(0, 14), "Replace? (y/n)");
  EXPECT_EQ(run.screen(), "play");
  expectSameBoard(run.state, before, "the Board");
  EXPECT_EQ(run.textAt(1, 20, 6) == "Saved.", c.replaced) << run.textRow(20);

  // The one file of that name holds the old maze, or the Board with its marker.
  std::vector<std::string> files;
  for (const auto& e : fs::directory_iterator(home.mazes())) files.push_back(e.path().filename().string());
  EXPECT_EQ(files, std::vector<std::string>{c.existing}) << "no second file, no leftovers";
  const std::vector<uint8_t> now = readBytes(home.mazes() / c.existing);
  if (!c.replaced) {
    EXPECT_EQ(now, old);
  } else {
    ASSERT_EQ(now.size(), 2200u);
    EXPECT_EQ(elementOf(now, 0), 28);
    for (size_t e = 1; e < 1100; ++e) ASSERT_EQ(elementOf(now, e), before["board"][e].asInt()) << e;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Answers, ReplaceQuestion,
    ::testing::Values(ReplaceCase{"yes", "old1", "old1", "keys y", true},
                      ReplaceCase{"no", "old1", "old1", "keys n", false},
                      ReplaceCase{"capitalY", "old1", "old1", "keys Y", false},
                      ReplaceCase{"escape", "old1", "old1", "key ESC", false},
                      // The name in another case is the same file; it keeps its own name.
                      ReplaceCase{"otherCaseYes", "Old1", "OLD1", "keys y", true}),
    [](const ::testing::TestParamInfo<ReplaceCase>& info) { return std::string(info.param.name); });

}  // namespace

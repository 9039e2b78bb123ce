// The maze folder and the names typed at the load prompt: a folder that is not there, and names
// that are not plain files of the folder, all refused with "Load Error!" and the maze in play
// kept; a link within the folder loads.
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "common/board.h"
#include "dialogs/maze_file.h"
#include "display/video_modes.h"
#include "pc/dos_files.h"
#include "pc/machine.h"
#include "pc/power_on.h"
#include "run_support.h"
#include "shell/game_records.h"
#include "shell/program.h"

namespace {

namespace fs = std::filesystem;
using hardening::ScratchFolder;

TEST(MazeFolder, AFolderThatIsNotThereIsRefusedBeforeTheGameStarts) {
  ScratchFolder dir;
  dir.write("file", "not a folder");
  dir.write("script.txt", "state started.json\n");
  for (const char* folder : {"nowhere", "file", ""}) {
    const hardening::Result r = hardening::run(
        hardening::dodevozBinary(),
        {"--headless", "--script", "script.txt", std::string("--maze-dir=") + folder}, dir);
    EXPECT_EQ(r.status, 2) << folder << ": " << r.err;
    EXPECT_NE(r.err.find("--maze-dir"), std::string::npos) << r.err;
    EXPECT_FALSE(fs::exists(dir.path("started.json")));
  }
}

TEST(MazeFolder, AFolderRemovedDuringTheRunRefusesEveryName) {
  ScratchFolder dir;
  fs::create_directory(dir.path("mazes"));
  fs::copy_file(hardening::sourceMazes() + "/sml1", dir.path("mazes/sml1"));
  pc::powerOn(nullptr);
  resetGameRecords();
  gameState.videoType = VGA;
  enterGraphicsMode();
  pc::setMazeFolders({dir.path("mazes")});
  ASSERT_EQ(loadMaze("sml1"), 1);
  const std::vector<CellCode> before(board, board + kBoardCells);
  fs::remove_all(dir.path("mazes"));
  EXPECT_EQ(loadMaze("sml1"), 0);
  EXPECT_TRUE(std::equal(before.begin(), before.end(), board));
  pc::setMazeFolders({"."});
}

// The game on VGA, a game started, then the load command with `name`.
std::string loadScript(const std::string& name) {
  return "key SPACE\nwait 5\nkey SPACE\nwait 500\nstate before.json\n"
         "key F7\nkeys " + name + "\nkey ENTER\nwait 10\n";
}

TEST(MazeFolder, NamesThatAreNotPlainFilesOfTheFolderAreRefused) {
  ScratchFolder dir;
  fs::create_directories(dir.path("mazes/sub"));
  // A good maze of the small layout, where a game starts in the big one.
  const std::string maze = hardening::sourceMazes() + "/sml1";
  fs::copy_file(maze, dir.path("x"));                           // beside the folder
  fs::copy_file(maze, dir.path("mazes/sub/a"));
  fs::copy_file(maze, dir.path("mazes/real"));
  fs::create_symlink(dir.path("x"), dir.path("mazes/out"));     // a link leading out
  fs::create_symlink("real", dir.path("mazes/in"));             // a link within the folder
  ASSERT_EQ(::mkfifo(dir.path("mazes/fifo").c_str(), 0644), 0);  // would block if opened
  struct Case {
    const char* name;
    bool loads;
  };
  const Case cases[] = {
      {"in", true},   {"REAL", true},  {"../x", false}, {"sub/a", false}, {"sub", false},
      {"out", false}, {"fifo", false}, {"con", false},  {"nul.m", false}, {"..", false},
      {"/x", false},  {"\\x", false},  {"c:x", false},  {"re*", false},   {"rea?", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    dir.write("script.txt", loadScript(c.name));
    const hardening::Result r = hardening::run(
        hardening::dodevozBinary(),
        {"--headless", "--script", "script.txt", "--state", "after.json", "--maze-dir",
         dir.path("mazes")},
        dir);
    ASSERT_EQ(r.status, 0) << r.err;
    const hardening::Json before = hardening::readJsonFile(dir.path("before.json"));
    const hardening::Json after = hardening::readJsonFile(dir.path("after.json"));
    ASSERT_EQ(before["screen"].asString(), "play");
    EXPECT_EQ(after["screen"].asString(), "play");
    const bool refused =
        hardening::readFile(dir.path("after.json")).find("Load Error!") != std::string::npos;
    EXPECT_EQ(refused, !c.loads);
    EXPECT_EQ(after["bigGlyphs"].type, hardening::Json::Type::Number);
    EXPECT_EQ(after["bigGlyphs"].asInt(), c.loads ? 0 : 1);
    if (!c.loads) {
      EXPECT_EQ(hardening::boardOf(after), hardening::boardOf(before));
    }
  }
}

}  // namespace

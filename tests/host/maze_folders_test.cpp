// Where maze files are loaded from and saved to, as --maze-dir and the environment say.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "host/support/maze_folders.h"
#include "host_test_support.h"

namespace {

using hosttest::ScratchFolder;

TEST(MazeFolders, ThePlayersFolderFollowsTheBaseDirectoryRules) {
  struct Case {
    const char* xdgDataHome;
    const char* home;
    const char* folder;
  };
  // A null stands for a variable that is not set. An absolute first value wins even without a
  // home; an empty or relative one falls back to the home folder, and a home that is relative or
  // missing as well gives the empty string, meaning no folder.
  const Case cases[] = {
      {"/data", "/home/ann", "/data/dodevoz/mazes"},
      {nullptr, "/home/ann", "/home/ann/.local/share/dodevoz/mazes"},
      {"", "/home/ann", "/home/ann/.local/share/dodevoz/mazes"},           // empty: not set
      {"relative/data", "/home/ann", "/home/ann/.local/share/dodevoz/mazes"},  // ignored
      {"/data", nullptr, "/data/dodevoz/mazes"},
      {nullptr, "relative", ""},
      {nullptr, nullptr, ""},
  };
  for (const Case& c : cases)
    EXPECT_EQ(host::playerMazeFolder(c.xdgDataHome, c.home), c.folder)
        << (c.xdgDataHome ? c.xdgDataHome : "(unset)") << ", " << (c.home ? c.home : "(unset)");
}

TEST(MazeFolders, MazeDirIsTheOneFolderOtherwiseLoadsSearchThreeAndSavesGoToThePlayers) {
  ScratchFolder scratch;
  const std::string installed = scratch.path("installed");
  std::filesystem::create_directory(installed);
  // Only the installed folder is created, so the expectations below also show that the player's
  // folder is chosen before it exists.
  const std::string player = scratch.path("data/dodevoz/mazes");

  const host::MazeFolders given = host::chooseMazeFolders("mine", player, installed);
  EXPECT_EQ(given.load, std::vector<std::string>{"mine"});
  EXPECT_EQ(given.save, "mine");
  EXPECT_FALSE(given.makeSaveFolder) << "--maze-dir must exist already";

  // An empty first argument stands for no --maze-dir. The order of the load list matters to the
  // comparison: current folder, player's folder, installed mazes.
  const host::MazeFolders usual = host::chooseMazeFolders("", player, installed);
  EXPECT_EQ(usual.load, (std::vector<std::string>{".", player, installed}));
  EXPECT_EQ(usual.save, player);
  EXPECT_TRUE(usual.makeSaveFolder);

  // With no player's folder the load list shrinks to two entries instead of holding an empty one,
  // and the save folder is empty.
  const host::MazeFolders homeless = host::chooseMazeFolders("", "", installed);
  EXPECT_EQ(homeless.load, (std::vector<std::string>{".", installed}));
  EXPECT_EQ(homeless.save, "");
}

TEST(MazeFolders, TheInstalledMazesAreNeverTheSaveFolder) {
  ScratchFolder scratch;
  const std::string installed = scratch.path("share/dodevoz/mazes");
  // The folder has to exist on disk, so that the link and the path with \"..\" lead to a real
  // place.
  std::filesystem::create_directories(installed);
  std::filesystem::create_directory_symlink(installed, scratch.path("link"));
  // By --maze-dir, by another spelling or a link, or by XDG_DATA_HOME pointing at the share folder.
  for (const std::string& mazeDir : {installed, installed + "/", scratch.path("share/dodevoz/../dodevoz/mazes"),
                                     scratch.path("link")}) {
    // Loading keeps the folder exactly as it was spelled; only the save folder is emptied.
    const host::MazeFolders f = host::chooseMazeFolders(mazeDir, "", installed);
    EXPECT_EQ(f.load, std::vector<std::string>{mazeDir});
    EXPECT_EQ(f.save, "") << mazeDir;
  }
  // The share folder plus dodevoz/mazes gives the installed folder itself.
  const std::string player = host::playerMazeFolder(scratch.path("share").c_str(), nullptr);
  const host::MazeFolders f = host::chooseMazeFolders("", player, installed);
  EXPECT_EQ(f.save, "");
  EXPECT_FALSE(f.makeSaveFolder);
  // The player's folder stays in the load list beside the installed one, though both name the same
  // place.
  EXPECT_EQ(f.load.size(), 3u);
}

}  // namespace

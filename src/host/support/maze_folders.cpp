/*
 * Works out which folders the maze load and save commands use and hands them to the pc layer.
 * useMazeFolders asks the environment for the player's folder and the program's own location for
 * the installed one, chooseMazeFolders combines both with the command-line folder, and the result
 * goes to pc::setMazeFolders and pc::setSaveFolder. An empty string stands for "no such folder"
 * all the way through.
 */
#include "host/support/maze_folders.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "host/support/user_folders.h"
#include "pc/host_api.h"

namespace host {
namespace {

namespace fs = std::filesystem;

// Both name the same folder, following links, also where the end of a path does not exist yet.
bool sameFolder(const std::string& a, const std::string& b) {
  // An empty path names no folder, so two missing folders do not count as the same one.
  if (a.empty() || b.empty()) return false;
  std::error_code ea, eb;
  const fs::path ca = fs::weakly_canonical(a, ea), cb = fs::weakly_canonical(b, eb);
  return !ea && !eb && ca == cb;
}

}  // namespace

std::string installedMazeFolder() {
  std::error_code ec;
  fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  if (!ec) {
    fs::path installed = exe.parent_path() / ".." / "share" / "dodevoz" / "mazes";
    // The ".." is resolved by text alone: a program in /usr/bin gives /usr/share/dodevoz/mazes.
    if (fs::is_directory(installed, ec)) return installed.lexically_normal().string();
  }
#ifdef DODEVOZ_SOURCE_MAZES
  return DODEVOZ_SOURCE_MAZES;
#else
  return {};
#endif
}

std::string playerMazeFolder(const char* xdgDataHome, const char* home) {
  const std::string data = xdgBaseFolder(xdgDataHome, home, ".local/share");
  if (data.empty()) return {};
  return (fs::path(data) / "dodevoz" / "mazes").string();
}

std::string playerMazeFolder() { return playerMazeFolder(std::getenv("XDG_DATA_HOME"), homeFolder()); }

MazeFolders chooseMazeFolders(const std::string& mazeDir, const std::string& player,
                              const std::string& installed) {
  MazeFolders folders;
  if (!mazeDir.empty()) {
    folders.load = {mazeDir};
    folders.save = mazeDir;
  } else {
    folders.load = {"."};
    if (!player.empty()) folders.load.push_back(player);
    if (!installed.empty()) folders.load.push_back(installed);
    folders.save = player;
    folders.makeSaveFolder = true;
  }
  // Tested after both branches, so a --maze-dir that is the installed folder still loads but
  // cannot save.
  if (sameFolder(folders.save, installed)) {
    folders.save.clear();
    folders.makeSaveFolder = false;
  }
  return folders;
}

void useMazeFolders(const std::string& mazeDir) {
  const MazeFolders folders = chooseMazeFolders(mazeDir, playerMazeFolder(), installedMazeFolder());
  pc::setMazeFolders(folders.load);
  pc::setSaveFolder(folders.save, folders.makeSaveFolder);
}

}  // namespace host

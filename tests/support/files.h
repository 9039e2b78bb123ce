// Scratch folders and whole files for the tests.
#pragma once
#include <filesystem>
#include <string>

namespace support {

// A fresh empty folder under the temporary folder, removed with everything in it at the end of
// the test (folders a test made unreadable are opened up again first).
class ScratchFolder {
 public:
  ScratchFolder();
  ~ScratchFolder();
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;

  std::string path(const std::string& name) const { return (folder_ / name).string(); }
  const std::filesystem::path& folder() const { return folder_; }
  // Writes a file into the folder (creating folders on the way) and returns its path.
  std::string write(const std::string& name, const std::string& content) const;

 private:
  std::filesystem::path folder_;
};

// The whole file, or "" when it cannot be read.
std::string readFile(const std::string& path);

// The mazes that come with the game: the source tree's mazes/ folder.
std::string sourceMazes();

}  // namespace support

/*
 * Tells before a run whether an output file could be written, by looking at its path, its folder
 * and the permissions, without creating or changing anything.
 */
#include "host/headless/output_check.h"

#include <unistd.h>

#include <filesystem>

namespace host {

bool checkOutputPath(const std::string& path, const std::string& what, std::string& error) {
  namespace fs = std::filesystem;
  std::string prefix = "cannot write " + path + " (" + what + "): ";
  std::error_code ec;
  fs::path file(path);
  // A path that ends in a slash has no file name, so it counts as a folder even if nothing exists
  // there.
  if (!file.has_filename() || fs::is_directory(file, ec)) {
    error = prefix + "it is a folder";
    return false;
  }
  fs::path folder = file.parent_path();
  std::string folderName = folder.empty() ? "." : folder.string();
  fs::file_status status = fs::status(folderName, ec);
  if (!fs::exists(status)) {
    error = prefix + "folder " + folderName + " does not exist";
    return false;
  }
  if (!fs::is_directory(status)) {
    error = prefix + folderName + " is not a folder";
    return false;
  }
  // Making a file in a folder takes both write and search permission on it.
  if (::access(folderName.c_str(), W_OK | X_OK) != 0) {
    error = prefix + "folder " + folderName + " is not writable";
    return false;
  }
  if (fs::exists(file, ec) && ::access(path.c_str(), W_OK) != 0) {
    error = prefix + "the file exists and is not writable";
    return false;
  }
  return true;
}

}  // namespace host

#include "host/support/output_check.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

#include "host/support/printable.h"

namespace host {

bool checkOutputPath(const std::string& path, const std::string& what, std::string& error) {
  namespace fs = std::filesystem;
  std::string prefix = "cannot write " + printable(path) + " (" + what + "): ";
  std::error_code ec;
  fs::path file(path);
  if (!file.has_filename() || fs::is_directory(file, ec)) {
    error = prefix + "it is a folder";
    return false;
  }
  fs::path folder = file.parent_path();
  std::string folderName = folder.empty() ? "." : folder.string();
  const std::string shownFolder = printable(folderName);
  fs::file_status status = fs::status(folderName, ec);
  if (!fs::exists(status)) {
    error = prefix + "folder " + shownFolder + " does not exist";
    return false;
  }
  if (!fs::is_directory(status)) {
    error = prefix + shownFolder + " is not a folder";
    return false;
  }
  // Whether the file can be written is found out by trying, since permission bits tell nothing
  // for the superuser nor on read-only and virtual file systems (/proc, /sys). A file made for the
  // trial is removed at once; one that is there already is opened without being truncated, and
  // without waiting (a FIFO with no reader is refused rather than blocking the run).
  if (fs::exists(file, ec)) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
      error = prefix + "the file exists and is not writable (" + std::strerror(errno) + ")";
      return false;
    }
    ::close(fd);
    return true;
  }
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
  if (fd < 0) {
    error = prefix + "folder " + shownFolder + " is not writable (" + std::strerror(errno) + ")";
    return false;
  }
  ::close(fd);
  ::unlink(path.c_str());
  return true;
}

}  // namespace host

/*
 * Finds the lowest free number of a file series and claims it by creating the file in the same
 * step, so two programs running at once cannot get the same name.
 */
#include "host/support/numbered_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

namespace host {

std::string numberedName(const std::string& stem, int number, const char* extension) {
  char digits[16];
  // Number 7 gives "007"; 1000 would keep all four digits.
  std::snprintf(digits, sizeof digits, "%03d", number);
  return stem + "-" + digits + "." + extension;
}

std::FILE* createNumberedFile(const std::string& stem,
                              std::initializer_list<const char*> seriesExtensions,
                              const char* extension, std::string& name, std::string& error) {
  for (int n = 1; n <= kMaxFileNumber; ++n) {
    bool taken = false;
    // A number used under one extension is taken for all of them.
    for (const char* other : seriesExtensions) {
      std::error_code ec;
      if (std::filesystem::exists(numberedName(stem, n, other), ec)) taken = true;
    }
    if (taken) continue;
    name = numberedName(stem, n, extension);
    // Created only when it is not there: a file made since the look above keeps its number.
    const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0) {
      // Someone else made this file first, so try the next number; any other error ends the
      // search.
      if (errno == EEXIST) continue;
      error = std::strerror(errno);
      return nullptr;
    }
    std::FILE* file = ::fdopen(fd, "wb");
    if (file == nullptr) {
      // errno is read before close, which may change it; a failed fdopen leaves fd open, so it is
      // closed here.
      error = std::strerror(errno);
      ::close(fd);
    }
    return file;
  }
  name.clear();
  error = "every number up to " + std::to_string(kMaxFileNumber) + " is taken";
  return nullptr;
}

}  // namespace host

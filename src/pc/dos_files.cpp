// DOS file services for the maze files: open for reading, read, close.
//
// The typed name is looked up as DOS would look it up in one directory: case does not matter.
// The maze folders are searched in order and the first one holding a matching regular file wins.
// Anything that is not a plain file name is refused before the folders are looked at: an empty
// name, "." and "..", names with a path separator, a drive colon or a wildcard, and the DOS device
// names (CON, PRN, AUX, NUL, COM1..COM9, LPT1..LPT9, with or without an extension, as DOS treats
// them). Of the folder's entries only regular files count, and a symbolic link only when the
// file it leads to lies inside the same folder.
#include "pc/dos_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace pc {
namespace {

constexpr int kFirstHandle = 5;  // 0..4 are the standard devices
constexpr int kHandles = 8;

std::vector<std::string> mazeFolders = {"."};
std::array<int, kHandles> openFiles = [] {
  std::array<int, kHandles> a{};
  a.fill(-1);
  return a;
}();

char upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

bool sameNameIgnoringCase(const std::string& a, const char* b) {
  size_t i = 0;
  for (; i < a.size() && b[i] != '\0'; ++i) {
    if (upper(a[i]) != upper(b[i])) return false;
  }
  return i == a.size() && b[i] == '\0';
}

bool isDeviceName(const char* name) {
  std::string base;
  for (const char* p = name; *p != '\0' && *p != '.'; ++p) base += upper(*p);
  // DOS ignores trailing blanks of the base name.
  while (!base.empty() && base.back() == ' ') base.pop_back();
  if (base == "CON" || base == "PRN" || base == "AUX" || base == "NUL") return true;
  return base.size() == 4 && (base.compare(0, 3, "COM") == 0 || base.compare(0, 3, "LPT") == 0) &&
         base[3] >= '1' && base[3] <= '9';
}

bool isPlainFileName(const char* name) {
  if (name == nullptr || name[0] == '\0') return false;
  if (std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0) return false;
  for (const char* p = name; *p != '\0'; ++p) {
    const auto c = static_cast<unsigned char>(*p);
    if (c < 32 || c == '/' || c == '\\' || c == ':' || c == '*' || c == '?') return false;
  }
  return !isDeviceName(name);
}

// The real path of a folder entry when it is a regular file lying inside the folder (itself, or
// through a link); empty otherwise.
std::string insideRegularFile(const std::string& folderReal, const std::filesystem::path& entry) {
  char resolved[PATH_MAX];
  if (realpath(entry.c_str(), resolved) == nullptr) return {};
  const std::string target = resolved;
  const std::string prefix = folderReal == "/" ? folderReal : folderReal + "/";
  if (target.compare(0, prefix.size(), prefix) != 0) return {};
  struct stat st;
  if (stat(resolved, &st) != 0 || !S_ISREG(st.st_mode)) return {};
  return target;
}

// The file that `name` opens in `folder`: an entry with exactly that name is preferred to one that
// differs in case; among those that differ only in case, the first in name order.
std::string findInFolder(const std::string& folder, const char* name) {
  char resolved[PATH_MAX];
  if (realpath(folder.c_str(), resolved) == nullptr) return {};
  const std::string folderReal = resolved;
  std::error_code error;
  std::filesystem::directory_iterator it(folderReal, error);
  if (error) return {};
  std::string best, bestName;
  for (; it != std::filesystem::directory_iterator(); it.increment(error)) {
    if (error) break;
    const std::string entryName = it->path().filename().string();
    if (!sameNameIgnoringCase(entryName, name)) continue;
    const std::string file = insideRegularFile(folderReal, it->path());
    if (file.empty()) continue;
    if (entryName == name) return file;
    if (best.empty() || entryName < bestName) {
      best = file;
      bestName = entryName;
    }
  }
  return best;
}

int* slotOf(int handle) {
  const int i = handle - kFirstHandle;
  if (i < 0 || i >= kHandles || openFiles[i] < 0) return nullptr;
  return &openFiles[i];
}

}  // namespace

void setMazeFolders(const std::vector<std::string>& folders) { mazeFolders = folders; }

int dosOpenForReading(const char* name) {
  if (!isPlainFileName(name)) return -1;
  int slot = 0;
  while (slot < kHandles && openFiles[slot] >= 0) ++slot;
  if (slot == kHandles) return -1;  // too many open files
  for (const std::string& folder : mazeFolders) {
    const std::string file = findInFolder(folder, name);
    if (file.empty()) continue;
    const int fd = open(file.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) continue;
    struct stat st;
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {  // changed under our feet
      close(fd);
      continue;
    }
    openFiles[slot] = fd;
    return kFirstHandle + slot;
  }
  return -1;
}

int dosRead(int handle, void* buffer, uint16_t count) {
  int* fd = slotOf(handle);
  if (fd == nullptr) return -1;
  auto* out = static_cast<char*>(buffer);
  int done = 0;
  while (done < count) {
    const ssize_t n = read(*fd, out + done, static_cast<size_t>(count - done));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return done > 0 ? done : -1;
    if (n == 0) break;
    done += static_cast<int>(n);
  }
  return done;
}

void dosClose(int handle) {
  int* fd = slotOf(handle);
  if (fd == nullptr) return;
  close(*fd);
  *fd = -1;
}

void resetDosFiles() {
  for (int& fd : openFiles) {
    if (fd >= 0) close(fd);
    fd = -1;
  }
}

}  // namespace pc

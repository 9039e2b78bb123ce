// DOS file names: the rules for opening and creating, and the case-blind lookup in a folder.
#include "pc/dos_names.h"

#include <sys/stat.h>

#include <climits>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace pc {
namespace {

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

bool isNameCharacter(char c) {
  if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) return true;
  return c != '\0' && std::strchr("!#$%&'()-@^_`{}~", c) != nullptr;
}

// The real path of a folder entry when it is a regular file lying inside the folder (itself, or
// through a link); empty otherwise.
std::string insideRegularFile(const std::filesystem::path& entry, const std::string& folderReal) {
  char resolved[PATH_MAX];
  if (realpath(entry.c_str(), resolved) == nullptr) return {};
  const std::string target = resolved;
  const std::string prefix = folderReal == "/" ? folderReal : folderReal + "/";
  if (target.compare(0, prefix.size(), prefix) != 0) return {};
  struct stat st;
  if (stat(resolved, &st) != 0 || !S_ISREG(st.st_mode)) return {};
  return target;
}

// Walks the entries of `folder` whose names equal `name` but for case, in the order of choice:
// `take(entryPath, folderReal)` gives the result for one entry (empty to pass it over); an entry of
// exactly that name wins at once, otherwise the first in name order.
template <typename Take>
std::string chooseEntry(const std::string& folder, const char* name, Take take) {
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
    const std::string chosen = take(it->path(), folderReal);
    if (chosen.empty()) continue;
    if (entryName == name) return chosen;
    if (best.empty() || entryName < bestName) {
      best = chosen;
      bestName = entryName;
    }
  }
  return best;
}

}  // namespace

bool isPlainFileName(const char* name) {
  if (name == nullptr || name[0] == '\0') return false;
  if (std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0) return false;
  for (const char* p = name; *p != '\0'; ++p) {
    const auto c = static_cast<unsigned char>(*p);
    if (c < 32 || c == '/' || c == '\\' || c == ':' || c == '*' || c == '?') return false;
  }
  return !isDeviceName(name);
}

bool isDosCreateName(const char* name) {
  if (!isPlainFileName(name)) return false;
  int base = 0;
  const char* p = name;
  for (; *p != '\0' && *p != '.'; ++p, ++base) {
    if (!isNameCharacter(*p)) return false;
  }
  if (base < 1 || base > 8) return false;
  if (*p == '\0') return true;
  int extension = 0;
  for (++p; *p != '\0'; ++p, ++extension) {
    if (!isNameCharacter(*p)) return false;  // a second dot among them
  }
  return extension >= 1 && extension <= 3;
}

std::string findFileInFolder(const std::string& folder, const char* name) {
  return chooseEntry(folder, name, insideRegularFile);
}

std::string findEntryInFolder(const std::string& folder, const char* name) {
  return chooseEntry(folder, name, [](const std::filesystem::path& entry, const std::string&) {
    return entry.filename().string();
  });
}

}  // namespace pc

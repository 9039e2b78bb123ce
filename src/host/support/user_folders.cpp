/*
 * Finds the home folder and builds base folder paths, with a fallback where a value is missing.
 */
#include "host/support/user_folders.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>

namespace host {

namespace {
bool isAbsolute(const char* path) { return path != nullptr && path[0] == '/'; }
}  // namespace

const char* homeFolder() {
  const char* home = std::getenv("HOME");
  // An empty HOME counts as set; xdgBaseFolder then rejects it as not absolute.
  if (home != nullptr) return home;
  const passwd* user = ::getpwuid(::getuid());
  return user != nullptr ? user->pw_dir : nullptr;
}

std::string xdgBaseFolder(const char* value, const char* home, const char* underHome) {
  if (isAbsolute(value)) return value;
  if (isAbsolute(home)) return std::string(home) + "/" + underHome;
  return {};
}

}  // namespace host

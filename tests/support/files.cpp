/*
 * Gives tests a private folder on disk and whole-file reads and writes, using error codes or empty
 * results so that cleanup does not throw.
 */
#include "support/files.h"

#include <stdlib.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace support {

namespace fs = std::filesystem;

ScratchFolder::ScratchFolder() {
  std::string pattern = (fs::temp_directory_path() / "dodevoz-test-XXXXXX").string();
  // mkdtemp() replaces the X's in the buffer itself, so the unique name is in pattern afterwards.
  if (::mkdtemp(pattern.data()) == nullptr) std::abort();
  folder_ = pattern;
}

ScratchFolder::~ScratchFolder() {
  std::error_code ec;
  fs::permissions(folder_, fs::perms::owner_all, fs::perm_options::add, ec);
  // Rights are added before the iterator steps into a folder; links are skipped, so nothing
  // outside changes.
  for (auto it = fs::recursive_directory_iterator(folder_, ec);
       !ec && it != fs::recursive_directory_iterator(); it.increment(ec))
    if (it->is_directory(ec) && !it->is_symlink(ec))
      fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ec);
  fs::remove_all(folder_, ec);
}

std::string ScratchFolder::write(const std::string& name, const std::string& content) const {
  const fs::path p = folder_ / name;
  std::error_code ec;
  fs::create_directories(p.parent_path(), ec);
  // The temporary stream closes at the semicolon, so the content is written before the path is
  // returned.
  std::ofstream(p, std::ios::binary) << content;
  return p.string();
}

std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

std::string sourceMazes() { return std::string(DODEVOZ_SOURCE_DIR) + "/mazes"; }

}  // namespace support

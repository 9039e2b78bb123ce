/*
 * Maps a request target to a row of a fixed table, finds the folder that holds the page, and loads
 * a file from it. A request goes through findPageFile first, and the row it returns, together with
 * the folder from guestPageFolder, is what readPageFile needs. The request text itself never
 * becomes part of a path.
 */
#include "host/remote/guest_page.h"

#include <filesystem>
#include <fstream>
#include <sstream>

namespace host::remote {
namespace {

namespace fs = std::filesystem;

constexpr PageFile kPageFiles[] = {
    {"/", "guest.html", "text/html; charset=utf-8"},
    {"/guest.html", "guest.html", "text/html; charset=utf-8"},
    {"/guest.css", "guest.css", "text/css; charset=utf-8"},
    {"/guest.js", "guest.js", "text/javascript; charset=utf-8"},
    {"/guest_wire.js", "guest_wire.js", "text/javascript; charset=utf-8"},
    {"/page.css", "page.css", "text/css; charset=utf-8"},
    {"/touch_input.js", "touch_input.js", "text/javascript; charset=utf-8"},
    {"/onscreen_keys.js", "onscreen_keys.js", "text/javascript; charset=utf-8"},
    {"/hint_line.js", "hint_line.js", "text/javascript; charset=utf-8"},
    {"/picture_canvas.js", "picture_canvas.js", "text/javascript; charset=utf-8"},
    {"/program.js", "program.js", "text/javascript; charset=utf-8"},
};

}  // namespace

const PageFile* findPageFile(const std::string& target) {
  // With no '?', find gives npos and substr keeps the whole target. "/guest.js?v=2" becomes
  // "/guest.js", which must then equal a table name exactly.
  const std::string path = target.substr(0, target.find('?'));
  for (const PageFile& f : kPageFiles) {
    if (path == f.name) return &f;
  }
  return nullptr;
}

std::string guestPageFolder() {
  std::error_code ec;
  const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  if (!ec) {
    // A program at /usr/bin/dodevoz gives /usr/share/dodevoz/guest once the ".." is folded away.
    const fs::path installed = exe.parent_path() / ".." / "share" / "dodevoz" / "guest";
    // The presence of guest.html stands for the whole folder; the other files are not checked
    // here.
    if (fs::is_regular_file(installed / "guest.html", ec))
      return installed.lexically_normal().string();
  }
#ifdef DODEVOZ_BUILD_GUEST_PAGE
  if (fs::is_regular_file(fs::path(DODEVOZ_BUILD_GUEST_PAGE) / "guest.html", ec)) {
    return DODEVOZ_BUILD_GUEST_PAGE;
  }
#endif
  return {};
}

bool readPageFile(const std::string& folder, const PageFile& file, std::string& bytes) {
  std::ifstream in(fs::path(folder) / file.file, std::ios::binary);
  if (!in) return false;
  std::ostringstream all;
  all << in.rdbuf();
  bytes = all.str();
  return static_cast<bool>(in) || in.eof();
}

}  // namespace host::remote

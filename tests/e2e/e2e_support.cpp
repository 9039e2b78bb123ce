#include "e2e_support.h"

#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

#include "pc/render.h"
#include "support/files.h"

namespace e2e {

namespace fs = std::filesystem;

namespace {

std::string shellQuoted(const std::string& s) {
  std::string q = "'";
  for (char c : s) {
    if (c == '\'') {
      q += "'\\''";
    } else {
      q += c;
    }
  }
  return q + "'";
}

// A UTF-8 string as code points, so text columns can be counted.
std::u32string codePoints(const std::string& s) {
  std::u32string out;
  for (size_t i = 0; i < s.size();) {
    const unsigned char c = static_cast<unsigned char>(s[i]);
    int extra = c < 0x80 ? 0 : c < 0xE0 ? 1 : c < 0xF0 ? 2 : 3;
    char32_t cp = extra == 0 ? c : extra == 1 ? (c & 0x1F) : extra == 2 ? (c & 0x0F) : (c & 0x07);
    for (int k = 1; k <= extra && i + k < s.size(); ++k)
      cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
    out += cp;
    i += static_cast<size_t>(extra) + 1;
  }
  return out;
}

}  // namespace

std::string Run::textRow(int row) const {
  const Json& text = state["text"];
  if (row < 1 || static_cast<size_t>(row) > text.items.size()) return {};
  return text[static_cast<size_t>(row - 1)].asString();
}

std::string Run::textAt(int col, int row, int length) const {
  const std::u32string line = codePoints(textRow(row));
  std::string out;
  for (int k = 0; k < length; ++k) {
    const size_t at = static_cast<size_t>(col - 1 + k);
    const char32_t cp = at < line.size() ? line[at] : U' ';
    out += cp < 0x80 ? static_cast<char>(cp) : '?';
  }
  return out;
}

int16_t Run::cell(int col, int row) const {
  return static_cast<int16_t>(state["board"][static_cast<size_t>(row * 40 + col)].asInt());
}

Json Run::savedState(const std::string& name) const {
  Json j;
  std::string error;
  parseJson(support::readFile(folder + "/" + name), j, error);
  return j;
}

Image Run::savedShot(const std::string& name) const {
  Image image;
  readPng(folder + "/" + name, image);
  return image;
}

Run runScript(const std::string& name, const std::string& script,
              const std::vector<std::string>& extraArgs) {
  Run run;
  // A folder of this build's own, kept after the run for a look at what it wrote: two builds
  // tested at once (a Release and a sanitizer build, or two checkouts) never share one.
  run.folder = (fs::path(DODEVOZ_TEST_RUNS_DIR) / name).string();
  fs::remove_all(run.folder);
  fs::create_directories(run.folder);
  const std::string scriptPath = run.folder + "/script.txt";
  const std::string statePath = run.folder + "/state.json";
  const std::string shotPath = run.folder + "/screen.png";
  const std::string outPath = run.folder + "/output.txt";
  std::ofstream(scriptPath) << script;
  std::string command = "cd ";
  command += shellQuoted(run.folder);
  command += " && ";
  command += shellQuoted(DODEVOZ_BINARY);
  command += " --headless --script script.txt --state state.json --screenshot screen.png";
  for (const std::string& a : extraArgs) {
    command += ' ';
    command += shellQuoted(a);
  }
  command += " > ";
  command += shellQuoted(outPath);
  command += " 2>&1";
  const int status = std::system(command.c_str());
  run.exitStatus = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  run.output = support::readFile(outPath);
  std::string error;
  if (!parseJson(support::readFile(statePath), run.state, error)) run.output += "\n(state file: " + error + ")";
  readPng(shotPath, run.screenshot);
  return run;
}

uint32_t paletteColour(int index) { return pc::paletteRgb(index & 15); }

std::string mazesFolder() { return std::string(DODEVOZ_SOURCE_DIR) + "/mazes"; }

}  // namespace e2e

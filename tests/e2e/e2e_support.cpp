#include "e2e_support.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

#include "pc/render.h"
#include "pc/text_grid.h"
#include "support/files.h"
#include "support/process.h"

namespace e2e {

namespace fs = std::filesystem;

namespace {

// A UTF-8 string as code points, so text columns can be counted.
std::u32string codePoints(const std::string& s) {
  std::u32string out;
  for (size_t i = 0; i < s.size();) {
    char32_t cp = 0;
    const size_t length = pc::decodeUtf8(s, i, cp);
    out += length > 0 ? cp : U'\uFFFD';
    i += length > 0 ? length : 1;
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
  return support::readJsonFile(folder + "/" + name);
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
  std::vector<std::string> args = {"--headless", "--script",     "script.txt", "--state",
                                   "state.json", "--screenshot", "screen.png"};
  args.insert(args.end(), extraArgs.begin(), extraArgs.end());
  // Standard output and standard error together, in the order the program wrote them.
  run.exitStatus =
      support::runProcess({DODEVOZ_BINARY, args, run.folder, {}, outPath, ""}).status;
  run.output = support::readFile(outPath);
  std::string error;
  if (!parseJson(support::readFile(statePath), run.state, error)) run.output += "\n(state file: " + error + ")";
  readPng(shotPath, run.screenshot);
  return run;
}

uint32_t paletteColour(int index) { return pc::paletteRgb(index & 15); }

}  // namespace e2e

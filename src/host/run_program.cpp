#include "host/run_program.h"

#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "host/headless/headless_host.h"
#include "host/support/options.h"
#include "host/support/printable.h"
#include "pc/dos_files.h"
#include "pc/frame_clock.h"
#include "pc/machine.h"
#ifdef DODEVOZ_HAVE_WINDOW
#include "host/sdl/window_host.h"
#endif

namespace host {

namespace {

// The mazes that come with the game: installed beside the program as ../share/dodevoz/mazes, or,
// for a program run from its build folder, the source tree's mazes/.
std::string installedMazeFolder() {
  namespace fs = std::filesystem;
  std::error_code ec;
  fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  if (!ec) {
    fs::path installed = exe.parent_path() / ".." / "share" / "dodevoz" / "mazes";
    if (fs::is_directory(installed, ec)) return installed.lexically_normal().string();
  }
#ifdef DODEVOZ_SOURCE_MAZES
  return DODEVOZ_SOURCE_MAZES;
#else
  return {};
#endif
}

std::vector<std::string> mazeFolders(const Options& options) {
  if (!options.mazeDir.empty()) return {options.mazeDir};
  std::vector<std::string> folders{"."};
  std::string installed = installedMazeFolder();
  if (!installed.empty()) folders.push_back(installed);
  return folders;
}

}  // namespace

int runProgram(int argc, char** argv, Program program, const char* version) {
  Options options;
  std::string error;
  if (!parseOptions(argc, argv, options, error)) {
    std::cerr << "dodevoz: " << error << '\n';
    return 2;
  }
  if (options.help) {
    std::cout << usageText();
    return 0;
  }
  if (options.version) {
    std::cout << "dodevoz " << version << '\n';
    return 0;
  }
  std::error_code ec;
  if (!options.mazeDir.empty() && !std::filesystem::is_directory(options.mazeDir, ec)) {
    std::cerr << "dodevoz: --maze-dir " << printable(options.mazeDir) << " is not a folder\n";
    return 2;
  }

  pc::setMazeFolders(mazeFolders(options));
  pc::setRetraceAvailable(!options.unpaced);
  try {
    if (options.headless) return runHeadless(options, program);
#ifdef DODEVOZ_HAVE_WINDOW
    return runWindow(options, program);
#else
    std::cerr << "dodevoz: this build has no window host; run with --headless\n";
    return 1;
#endif
  } catch (const pc::MachineStop& stop) {
    return stop.exitStatus;
  }
}

}  // namespace host

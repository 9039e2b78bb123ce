/*
 * Settles the command line before a host starts, then returns the chosen host's status as the
 * program's own. Bad options or an unusable maze folder end the run with 2, while help and version
 * print and end it with 0.
 */
#include "host/run_program.h"

#include <filesystem>
#include <iostream>
#include <string>

#include "host/headless/headless_host.h"
#include "host/support/maze_folders.h"
#include "host/support/options.h"
#include "host/support/play_log.h"
#include "host/support/printable.h"
#include "pc/host_api.h"
#ifdef DODEVOZ_HAVE_WINDOW
#include "host/sdl/guest_window.h"
#include "host/sdl/window_host.h"
#endif

namespace host {

int runProgram(int argc, char** argv, Program program, const char* version) {
  setProgramVersion(version);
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
  // With `ec` passed, a path that cannot be examined counts as not a folder instead of throwing
  // outside the try block below.
  if (!options.mazeDir.empty() && !std::filesystem::is_directory(options.mazeDir, ec)) {
    std::cerr << "dodevoz: --maze-dir " << printable(options.mazeDir) << " is not a folder\n";
    return 2;
  }

  useMazeFolders(options.mazeDir);
  try {
    if (options.headless) return runHeadless(options, program);
#ifdef DODEVOZ_HAVE_WINDOW
    if (!options.remoteJoin.empty()) return runGuestWindow(options);
    return runWindow(options, program);
#else
    std::cerr << "dodevoz: this build has no window host; run with --headless\n";
    return 1;
#endif
  } catch (const pc::MachineStop& stop) {
    // A stop that escapes a host ends the run here, after unwinding has destroyed that host's
    // locals.
    return stop.exitStatus;
  }
}

}  // namespace host

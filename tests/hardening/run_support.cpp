/*
 * Runs a program inside a scratch folder, captures its two output streams in files there and
 * returns them with the exit status; small helpers give the binaries' paths and a state's board as
 * plain ints.
 */
#include "run_support.h"

#include "support/process.h"

namespace hardening {

namespace fs = std::filesystem;

Result run(const std::string& program, const std::vector<std::string>& args,
           const ScratchFolder& folder, const std::vector<std::string>& env) {
  // Both files are read only after runProcess returns, when the output is complete.
  const std::string outPath = folder.path(".stdout"), errPath = folder.path(".stderr");
  const support::ProcessResult ran =
      support::runProcess({program, args, folder.folder(), env, outPath, errPath});
  Result r;
  r.status = ran.status;
  r.out = readFile(outPath);
  r.err = readFile(errPath);
  return r;
}

std::string dodevozBinary() { return DODEVOZ_BINARY; }

std::string monkeyBinary() { return DODEVOZ_MONKEY_BINARY; }

std::vector<int> boardOf(const Json& state) {
  std::vector<int> cells;
  for (const Json& cell : state["board"].items) cells.push_back(static_cast<int>(cell.asInt()));
  return cells;
}

}  // namespace hardening

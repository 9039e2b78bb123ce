// Running the dodevoz program (and the monkey's checker) as a player or a script would, in a
// scratch folder, and reading what the runs leave there.
#pragma once
#include <filesystem>
#include <string>
#include <vector>

#include "support/files.h"
#include "support/json.h"

namespace hardening {

using support::Json;
using support::readFile;
using support::readJsonFile;
using support::ScratchFolder;
using support::sourceMazes;

struct Result {
  int status = -1;  // the exit status, or -1 when the program did not exit (a signal)
  std::string out, err;
};

// Runs `program` (a path) with `args` in `folder`, with the environment changes `env` ("NAME=value"
// sets, "NAME" removes), and waits for its end (support::runProcess: a headless game ends by
// its --max-frames limit in machine time at the latest; a hang in real time meets ctest's hang
// guard).
Result run(const std::string& program, const std::vector<std::string>& args,
           const ScratchFolder& folder, const std::vector<std::string>& env = {});

// The dodevoz program and the monkey's checker, as built beside each other.
std::string dodevozBinary();
std::string monkeyBinary();

// The numbers of the state file's board.
std::vector<int> boardOf(const Json& state);

}  // namespace hardening

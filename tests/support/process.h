// Running a program of the build (the game, the maze tool, the monkey's checker) as a player or a
// script would: in a folder of its own, with its output in files there.
#pragma once
#include <filesystem>
#include <string>
#include <vector>

namespace support {

struct ProcessRun {
  std::string program;  // a path
  std::vector<std::string> args;
  std::filesystem::path folder;  // the working folder
  // Environment changes: "NAME=value" sets, "NAME" removes.
  std::vector<std::string> env;
  // Standard output goes to outPath, standard error to errPath, or with the output into the
  // same file when errPath is "".
  std::string outPath, errPath;
};

struct ProcessResult {
  int status = -1;  // the exit status, or -1 when the program did not exit (a signal)
};

// Runs the program and waits for its end, however long a busy machine makes it take. Nothing here
// stops a run: a headless game ends at its script's end or at its --max-frames limit at the
// latest, which counts display frames of machine time; a program that hangs in real time is
// stopped by the test run's own hang guard (ctest's TIMEOUT, tests/CMakeLists.txt).
ProcessResult runProcess(const ProcessRun& run);

}  // namespace support

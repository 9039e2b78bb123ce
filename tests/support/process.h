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
  // A run still going after this many seconds is killed; 0 waits for it however long it takes.
  int seconds = 0;
};

struct ProcessResult {
  int status = -1;  // the exit status, or -1 when the program did not exit (a signal)
  bool timedOut = false;
};

ProcessResult runProcess(const ProcessRun& run);

}  // namespace support

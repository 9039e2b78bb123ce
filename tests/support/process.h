// Running a program of the build (the game, the maze tool, the monkey's checker) or a helper of
// the tests (Xvfb, xev) as a player or a script would: in a folder of its own, with its output in
// files there. A program either runs to its end (runProcess) or runs beside the test (Process).
#pragma once
#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

namespace support {

struct ProcessRun {
  std::string program;  // a path, or a name looked up on PATH
  std::vector<std::string> args;
  std::filesystem::path folder;  // the working folder
  // Environment changes: "NAME=value" sets, "NAME" removes; with wholeEnvironment, the program's
  // whole environment ("NAME=value" each) instead.
  std::vector<std::string> env;
  // Standard output goes to outPath, standard error to errPath, or with the output into the
  // same file when errPath is "".
  std::string outPath, errPath;
  bool wholeEnvironment = false;
  int keepFd = -1;  // a descriptor of the test's that stays open in the program (-1: none)
};

// A program started beside the test. One still running when this ends is asked to end
// (SIGTERM), and killed when it does not.
class Process {
 public:
  explicit Process(const ProcessRun& run);
  ~Process();
  Process(const Process&) = delete;
  Process& operator=(const Process&) = delete;

  bool started() const { return pid_ > 0; }
  pid_t pid() const { return pid_; }
  // Waits up to `limit` for the program to end: its exit status (128 + the signal when a signal
  // ended it), or -1 while it runs on.
  int wait(std::chrono::milliseconds limit);
  // Waits for a program that ends by itself, however long a busy machine makes it take: its exit
  // status as wait gives it.
  int waitForEnd();
  // Whether it ended through exit rather than a signal (once wait has seen it end).
  bool exited() const { return exited_; }
  void signal(int number);

 private:
  pid_t pid_ = -1;
  int status_ = -1;
  bool exited_ = false;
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

#include "support/process.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>

namespace support {

namespace {

// In the child: the output files, the folder and the environment, then the program.
[[noreturn]] void startProgram(const ProcessRun& run) {
  const int out = ::open(run.outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  const int err =
      run.errPath.empty() ? out : ::open(run.errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (out < 0 || err < 0 || ::chdir(run.folder.c_str()) != 0) ::_exit(126);
  ::dup2(out, 1);
  ::dup2(err, 2);
  for (const std::string& e : run.env) {
    const size_t eq = e.find('=');
    if (eq == std::string::npos) ::unsetenv(e.c_str());
    else ::setenv(e.substr(0, eq).c_str(), e.substr(eq + 1).c_str(), 1);
  }
  std::vector<std::string> words = run.args;
  std::vector<char*> argv{const_cast<char*>(run.program.c_str())};
  for (std::string& w : words) argv.push_back(w.data());
  argv.push_back(nullptr);
  ::execv(run.program.c_str(), argv.data());
  ::_exit(127);
}

}  // namespace

ProcessResult runProcess(const ProcessRun& run) {
  ProcessResult r;
  const pid_t pid = ::fork();
  if (pid == 0) startProgram(run);
  if (pid < 0) return r;
  int wstatus = 0;
  if (::waitpid(pid, &wstatus, 0) != pid) return r;
  if (WIFEXITED(wstatus)) r.status = WEXITSTATUS(wstatus);
  return r;
}

}  // namespace support

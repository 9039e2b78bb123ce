/*
 * Runs one child program through fork and exec and follows it by polling waitpid. The constructor
 * prepares arguments and environment, then forks; wait collects the child's end and stores it in
 * status_ and exited_. waitForEnd, signal and the destructor rely on that stored state, and
 * runProcess joins the steps for a run to the end.
 */
#include "support/process.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <thread>

extern char** environ;

namespace support {

namespace {

using namespace std::chrono_literals;

// The program's environment: this process's with the run's changes, or the run's whole one.
std::vector<std::string> environmentOf(const ProcessRun& run) {
  if (run.wholeEnvironment) return run.env;
  std::vector<std::string> env;
  for (char** e = environ; *e != nullptr; ++e) env.push_back(*e);
  for (const std::string& change : run.env) {
    const std::string name = change.substr(0, change.find('='));
    // Earlier entries of that name go first, so the last change to a name wins; "NAME" without '='
    // is only removed.
    std::erase_if(env, [&](const std::string& e) { return e.substr(0, e.find('=')) == name; });
    if (change.find('=') != std::string::npos) env.push_back(change);
  }
  return env;
}

}  // namespace

Process::Process(const ProcessRun& run) {
  // Everything the child needs is made before the fork: between fork and exec it only opens,
  // duplicates and executes, which a process with threads may safely do there.
  std::vector<std::string> words = run.args, env = environmentOf(run);
  std::vector<char*> argv{const_cast<char*>(run.program.c_str())}, envp;
  for (std::string& w : words) argv.push_back(w.data());
  for (std::string& e : env) envp.push_back(e.data());
  argv.push_back(nullptr);
  envp.push_back(nullptr);
  const std::string folder = run.folder.string();
  const char* outPath = run.outPath.c_str();
  const char* errPath = run.errPath.empty() ? nullptr : run.errPath.c_str();
  pid_ = ::fork();
  if (pid_ == 0) {
    const int out = ::open(outPath, O_WRONLY | O_CREAT | O_TRUNC, 0644);
    // Sharing one descriptor also shares the file position, so neither stream overwrites the
    // other's text.
    const int err = errPath == nullptr ? out : ::open(errPath, O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (out < 0 || err < 0 || ::chdir(folder.c_str()) != 0) ::_exit(126);
    ::dup2(out, 1);
    ::dup2(err, 2);
    if (run.keepFd >= 0) ::fcntl(run.keepFd, F_SETFD, 0);
    ::execvpe(argv[0], argv.data(), envp.data());
    ::_exit(127);
  }
}

Process::~Process() {
  if (pid_ > 0 && wait(0ms) < 0) {
    signal(SIGTERM);
    if (wait(3s) < 0) {
      signal(SIGKILL);
      wait(3s);
    }
  }
}

// Polls every 5 ms, and at least once even when the limit is zero. Once status_ is set, later
// calls return it without another waitpid.
int Process::wait(std::chrono::milliseconds limit) {
  const auto end = std::chrono::steady_clock::now() + limit;
  while (status_ < 0 && pid_ > 0) {
    int ws = 0;
    if (::waitpid(pid_, &ws, WNOHANG) == pid_) {
      exited_ = WIFEXITED(ws);
      // For example, SIGKILL (9) gives 137.
      status_ = exited_ ? WEXITSTATUS(ws) : 128 + WTERMSIG(ws);
      break;
    }
    if (std::chrono::steady_clock::now() >= end) break;
    std::this_thread::sleep_for(5ms);
  }
  return status_;
}

int Process::waitForEnd() {
  while (status_ < 0 && pid_ > 0) wait(std::chrono::hours(1));
  return status_;
}

// Once wait has collected the child, its pid may be given to another process, so nothing is sent
// then.
void Process::signal(int number) {
  if (pid_ > 0 && status_ < 0) ::kill(pid_, number);
}

ProcessResult runProcess(const ProcessRun& run) {
  ProcessResult r;
  Process process(run);
  if (!process.started()) return r;
  process.waitForEnd();
  if (process.exited()) r.status = process.wait(0ms);
  return r;
}

}  // namespace support

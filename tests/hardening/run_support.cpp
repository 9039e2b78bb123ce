#include "run_support.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <thread>

namespace hardening {

namespace fs = std::filesystem;

Result run(const std::string& program, const std::vector<std::string>& args,
           const ScratchFolder& folder, const std::vector<std::string>& env, int seconds) {
  const std::string outPath = folder.path(".stdout"), errPath = folder.path(".stderr");
  const pid_t pid = ::fork();
  if (pid == 0) {
    const int out = ::open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const int err = ::open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (out < 0 || err < 0 || ::chdir(folder.folder().c_str()) != 0) ::_exit(126);
    ::dup2(out, 1);
    ::dup2(err, 2);
    for (const std::string& e : env) {
      const size_t eq = e.find('=');
      if (eq == std::string::npos) ::unsetenv(e.c_str());
      else ::setenv(e.substr(0, eq).c_str(), e.substr(eq + 1).c_str(), 1);
    }
    std::vector<std::string> words = args;
    std::vector<char*> argv{const_cast<char*>(program.c_str())};
    for (std::string& w : words) argv.push_back(w.data());
    argv.push_back(nullptr);
    ::execv(program.c_str(), argv.data());
    ::_exit(127);
  }
  Result r;
  if (pid < 0) return r;
  int wstatus = 0;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
  for (;;) {
    const pid_t done = ::waitpid(pid, &wstatus, WNOHANG);
    if (done == pid) break;
    if (std::chrono::steady_clock::now() > deadline) {
      ::kill(pid, SIGKILL);
      ::waitpid(pid, &wstatus, 0);
      r.timedOut = true;
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  if (!r.timedOut && WIFEXITED(wstatus)) r.status = WEXITSTATUS(wstatus);
  r.out = readFile(outPath);
  r.err = readFile(errPath);
  return r;
}

std::string dodevozBinary() { return DODEVOZ_BINARY; }

std::string monkeyBinary() {
  return (fs::path(DODEVOZ_BINARY).parent_path() / "dodevoz-monkey").string();
}

std::string sourceMazes() { return std::string(DODEVOZ_SOURCE_DIR) + "/mazes"; }

std::string jsonField(const std::string& json, const std::string& name) {
  const std::string key = "\"" + name + "\":";
  size_t at = json.find(key);
  if (at == std::string::npos) return "";
  at += key.size();
  while (at < json.size() && json[at] == ' ') ++at;
  size_t end = at;
  if (at < json.size() && json[at] == '[') {
    int depth = 0;
    bool inString = false;
    for (; end < json.size(); ++end) {
      const char c = json[end];
      if (inString) {
        if (c == '\\') ++end;
        else if (c == '"') inString = false;
      } else if (c == '"') {
        inString = true;
      } else if (c == '[') {
        ++depth;
      } else if (c == ']' && --depth == 0) {
        ++end;
        break;
      }
    }
  } else if (at < json.size() && json[at] == '"') {
    end = json.find('"', at + 1);
    end = end == std::string::npos ? json.size() : end + 1;
  } else {
    while (end < json.size() && json[end] != ',' && json[end] != '\n' && json[end] != '}') ++end;
  }
  return json.substr(at, end - at);
}

std::vector<int> boardOf(const std::string& json) {
  std::vector<int> cells;
  const std::string text = jsonField(json, "board");
  for (size_t i = 0; i < text.size();) {
    if (text[i] == '-' || (text[i] >= '0' && text[i] <= '9')) {
      size_t used = 0;
      cells.push_back(std::stoi(text.substr(i), &used));
      i += used;
    } else {
      ++i;
    }
  }
  return cells;
}

}  // namespace hardening

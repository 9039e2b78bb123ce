// What the window costs while the game waits for a key: the share of a core its process uses and
// how often its threads are switched out (each sleep and wake-up is one switch), on the notice
// page, on the title screen and in play before the first move. The game runs in a real window on
// a virtual X display (Xvfb) of its own, at twice the picture's size, with SDL's dummy sound
// driver, so that the sound device's thread is counted as well. The figures come from /proc: the
// run time of every thread (schedstat) and their voluntary and involuntary context switches.
//
// Reported per screen: cpu_pct (of one core) and switches_per_s (all threads). Without Xvfb or
// the X libraries the benchmarks are skipped.
#include <X11/keysym.h>
#include <benchmark/benchmark.h>
#include <dirent.h>

#include <chrono>
#include <cstdint>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "bench_window.h"

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// How long each screen is watched, after it has had this long to settle.
constexpr auto kWatch = 10s;
constexpr auto kSettle = 2s;

struct Usage {
  uint64_t runNanos = 0;  // run time of all threads
  uint64_t switches = 0;  // voluntary and involuntary context switches of all threads
};

// The number after `name` in a /proc status file, 0 when it is not there.
uint64_t statusField(const std::string& path, const std::string& name) {
  std::ifstream in(path);
  std::string line;
  while (std::getline(in, line)) {
    if (line.compare(0, name.size(), name) == 0) return std::stoull(line.substr(name.size()));
  }
  return 0;
}

Usage usageOf(int pid) {
  Usage usage;
  const std::string tasks = "/proc/" + std::to_string(pid) + "/task";
  DIR* dir = opendir(tasks.c_str());
  if (dir == nullptr) return usage;
  while (const dirent* entry = readdir(dir)) {
    if (entry->d_name[0] == '.') continue;
    const std::string task = tasks + "/" + entry->d_name;
    std::ifstream schedstat(task + "/schedstat");
    uint64_t run = 0;
    if (schedstat >> run) usage.runNanos += run;
    usage.switches += statusField(task + "/status", "voluntary_ctxt_switches:") +
                      statusField(task + "/status", "nonvoluntary_ctxt_switches:");
  }
  closedir(dir);
  return usage;
}

// Watches the process for kWatch and reports its cost under `screen`.
void watch(benchmark::State& state, int pid, const std::string& screen) {
  std::this_thread::sleep_for(kSettle);
  const Usage before = usageOf(pid);
  const auto start = Clock::now();
  std::this_thread::sleep_for(kWatch);
  const Usage after = usageOf(pid);
  const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
  state.counters[screen + "_cpu_pct"] =
      static_cast<double>(after.runNanos - before.runNanos) / 1e9 / seconds * 100.0;
  state.counters[screen + "_switches_per_s"] =
      static_cast<double>(after.switches - before.switches) / seconds;
}

void BM_WindowIdle(benchmark::State& state) {
  for (auto _ : state) {
    windowbench::BenchWindow w;
    if (!w.start(state, {"--scale", "2"}, {"SDL_AUDIODRIVER=dummy"})) return;
    const auto start = Clock::now();
    watch(state, w.pid(), "notice");
    w.desktop().press({XK_v});  // the VGA adapter
    watch(state, w.pid(), "title");
    w.desktop().press({XK_space});  // a game against the computer, the player to move
    watch(state, w.pid(), "play");
    state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
    w.close();
  }
}

}  // namespace

BENCHMARK(BM_WindowIdle)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

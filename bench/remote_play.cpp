// Remote play's costs, with the game's window on a virtual X display (Xvfb) shared on loopback
// and guests that speak the wire (the tests' guest, which puts the picture together as the native
// guest does):
//   - the bytes a second one guest receives over a whole game of the computer against itself
//     (auto play, IQ 2 on both sides), on average and in its busiest second (goal: under 20 KB/s
//     on average);
//   - the time from a guest's key to the guest's picture of its answer (on the title screen, -
//     and + take the alphabet from 26 to 25 and back), to set beside the window's own answer time
//     (bench_window_answer);
//   - the host's CPU time during auto play with no guest, one guest and eight guests.
// Without Xvfb the benchmarks are skipped.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <fstream>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "host/remote/protocol.h"
#include "host_test_support.h"
#include "remote_test_guest.h"
#include "window_test_support.h"

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;
using host::remote::Kind;
using remotetest::TestGuest;

// The shared game in its window, on a display of its own.
struct SharedWindow {
  hosttest::ScratchFolder serverDir, runDir;
  std::unique_ptr<windowtest::VirtualDisplay> display;
  std::unique_ptr<windowtest::Child> game;
  remotetest::InviteLink link;

  bool start(benchmark::State& state) {
    if (!windowtest::onPath("Xvfb")) {
      state.SkipWithError("no Xvfb");
      return false;
    }
    display = std::make_unique<windowtest::VirtualDisplay>(serverDir);
    if (display->name().empty()) {
      state.SkipWithError("Xvfb did not start");
      return false;
    }
    game = std::make_unique<windowtest::Child>(
        std::vector<std::string>{DODEVOZ_BINARY, "--mute", "--scale", "1", "--remote-host",
                                 "127.0.0.1:0"},
        windowtest::environmentWith({"WAYLAND_DISPLAY", "SDL_VIDEODRIVER", "SDL_RENDER_DRIVER"},
                                    {"DISPLAY=" + display->name()}),
        runDir);
    const auto end = Clock::now() + 30s;
    while (!remotetest::findInvite(game->out(), link)) {
      if (Clock::now() > end) {
        state.SkipWithError("the game did not share itself");
        return false;
      }
      std::this_thread::sleep_for(20ms);
    }
    return true;
  }
  std::string target() const { return "/play?t=" + link.token; }
  ~SharedWindow() {
    if (game) {
      ::kill(game->pid(), SIGTERM);
      game->wait(5s);
    }
  }
};

// Reads until the guest's screen is `screen`.
bool reachScreen(TestGuest& guest, const char* screen, std::chrono::milliseconds limit) {
  const auto end = Clock::now() + limit;
  std::string m;
  while (guest.picture().screen() != screen) {
    if (Clock::now() > end) return false;
    guest.next(m, 100ms);
  }
  return true;
}

// The first guest joins and plays: VGA, a game, and auto play (F3 in play).
bool startAutoPlay(SharedWindow& w, TestGuest& player) {
  if (!player.join(w.link.port, w.target(), "", 10s) || !player.waitFor(Kind::Picture, 10s))
    return false;
  player.send(host::remote::keyMessage(false, ' '), 1s);
  if (!reachScreen(player, "title", 10s)) return false;
  player.send(host::remote::keyMessage(false, ' '), 1s);
  if (!reachScreen(player, "play", 10s)) return false;
  return player.send(host::remote::keyMessage(true, 61), 1s);  // F3: the computer plays both sides
}

void BM_RemoteBytesPerSecondOverAGame(benchmark::State& state) {
  for (auto _ : state) {
    SharedWindow w;
    if (!w.start(state)) return;
    TestGuest guest;
    if (!startAutoPlay(w, guest)) {
      state.SkipWithError("auto play did not start");
      return;
    }
    const auto start = Clock::now();
    const size_t startBytes = guest.bytesReceived();
    std::vector<size_t> perSecond(1, 0);
    size_t counted = startBytes;
    std::string m;
    while (guest.picture().screen() != "banner" && Clock::now() - start < 20min) {
      if (!guest.next(m, 200ms) && guest.closed()) break;
      const size_t second = static_cast<size_t>(
          std::chrono::duration_cast<std::chrono::seconds>(Clock::now() - start).count());
      if (perSecond.size() <= second) perSecond.resize(second + 1, 0);
      perSecond[second] += guest.bytesReceived() - counted;
      counted = guest.bytesReceived();
    }
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    if (guest.picture().screen() != "banner") {
      state.SkipWithError("the game did not end");
      return;
    }
    state.SetIterationTime(seconds);
    state.counters["game_s"] = seconds;
    state.counters["avg_bytes_per_s"] =
        static_cast<double>(guest.bytesReceived() - startBytes) / seconds;
    state.counters["peak_bytes_per_s"] =
        static_cast<double>(*std::max_element(perSecond.begin(), perSecond.end()));
    state.counters["total_bytes"] = static_cast<double>(guest.bytesReceived() - startBytes);
  }
}

void BM_RemoteKeyToGuestPicture(benchmark::State& state) {
  SharedWindow w;
  if (!w.start(state)) return;
  TestGuest guest;
  if (!guest.join(w.link.port, w.target(), "", 10s) || !guest.waitFor(Kind::Picture, 10s)) {
    state.SkipWithError("the guest could not join");
    return;
  }
  guest.send(host::remote::keyMessage(false, ' '), 1s);
  if (!reachScreen(guest, "title", 10s)) {
    state.SkipWithError("no title screen");
    return;
  }
  std::this_thread::sleep_for(1500ms);  // the title screen is drawn
  std::string m;
  while (guest.next(m, 200ms)) {
  }
  std::mt19937 random(12);
  std::uniform_int_distribution<int> pause(40, 140);
  std::vector<double> answers;
  bool down = true;
  for (auto _ : state) {
    const auto start = Clock::now();
    guest.send(host::remote::keyMessage(false, down ? '-' : '+'), 1s);
    down = !down;
    if (!guest.waitFor(Kind::Rows, 2s)) {
      state.SkipWithError("a key changed nothing in the guest's picture");
      return;
    }
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    state.SetIterationTime(seconds);
    answers.push_back(seconds * 1000.0);
    std::this_thread::sleep_for(std::chrono::milliseconds(pause(random)));
    while (guest.next(m, 30ms)) {
    }
  }
  std::sort(answers.begin(), answers.end());
  const auto at = [&](double f) {
    return answers[std::min(answers.size() - 1,
                            static_cast<size_t>(f * static_cast<double>(answers.size())))];
  };
  state.counters["median_ms"] = at(0.5);
  state.counters["p95_ms"] = at(0.95);
  state.counters["max_ms"] = answers.back();
}

// The process's CPU time so far (user and system), in seconds.
double cpuSeconds(int pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
  std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::istringstream fields(all.substr(all.rfind(')') + 2));
  std::string f;
  double ticks = 0;
  for (int i = 3; i <= 15 && fields >> f; ++i) {
    if (i == 14 || i == 15) ticks += std::stod(f);
  }
  return ticks / static_cast<double>(sysconf(_SC_CLK_TCK));
}

// The host's CPU during 20 s of auto play with `state.range(0)` guests that all keep up.
void BM_RemoteHostCpuDuringAutoPlay(benchmark::State& state) {
  const int guests = static_cast<int>(state.range(0));
  for (auto _ : state) {
    SharedWindow w;
    if (!w.start(state)) return;
    TestGuest player;
    if (!startAutoPlay(w, player)) {
      state.SkipWithError("auto play did not start");
      return;
    }
    // With no guest to measure with, the player leaves once auto play runs.
    std::vector<std::unique_ptr<TestGuest>> watchers;
    for (int i = 1; i < guests; ++i) {
      watchers.push_back(std::make_unique<TestGuest>());
      if (!watchers.back()->join(w.link.port, w.target(), "", 10s)) {
        state.SkipWithError("a guest could not join");
        return;
      }
    }
    if (guests == 0) player.close();
    std::atomic<bool> stop{false};
    std::vector<std::thread> readers;
    auto keepReading = [&stop](TestGuest* g) {
      std::string m;
      while (!stop) g->next(m, 100ms);
    };
    if (guests > 0) readers.emplace_back(keepReading, &player);
    for (auto& g : watchers) readers.emplace_back(keepReading, g.get());
    std::this_thread::sleep_for(2s);  // everyone has the whole picture
    const double cpu0 = cpuSeconds(w.game->pid());
    const auto t0 = Clock::now();
    std::this_thread::sleep_for(20s);
    const double cpu = cpuSeconds(w.game->pid()) - cpu0;
    const double wall = std::chrono::duration<double>(Clock::now() - t0).count();
    stop = true;
    for (auto& r : readers) r.join();
    state.SetIterationTime(wall);
    state.counters["host_cpu_percent"] = 100.0 * cpu / wall;
    state.counters["guests"] = guests;
  }
}

}  // namespace

BENCHMARK(BM_RemoteBytesPerSecondOverAGame)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kSecond);
BENCHMARK(BM_RemoteKeyToGuestPicture)
    ->Iterations(200)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RemoteHostCpuDuringAutoPlay)
    ->Arg(0)
    ->Arg(1)
    ->Arg(8)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kSecond);

// The window's answer time: from a key reaching the X server to the first picture in the window
// that shows what it did. The game runs in a real window on a virtual X display (Xvfb); on the
// title screen the keypad's - and + take the alphabet from 26 to 25 and back, and the time until
// the number on the options line changes on the screen is taken for each press. The presses come
// at random moments, so that they fall anywhere in the adapter's 70 Hz frame.
//
// Reported: the median, the 95th percentile and the longest answer, in milliseconds, for the
// way the window draws when nothing is chosen (on a virtual display: on the CPU) and for SDL's
// OpenGL renderer. Without Xvfb or the X libraries the benchmarks are skipped.
#include <X11/keysym.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "bench_window.h"
#include "host/sdl/picture_layout.h"

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// The title screen in the VGA mode: 640 x 350 pixels, text cells of 8 x 14. The alphabet's number
// follows "Alphabet:" on the options line; the area looked at is a few cells around it.
constexpr int kFrameWidth = 640;
constexpr int kFrameHeight = 350;
constexpr int kNumberLeftPx = 12 * 8;
constexpr int kNumberTopPx = 21 * 14;
constexpr int kNumberWidthPx = 6 * 8;
constexpr int kNumberHeightPx = 2 * 14;

// The longest an answer may take before the press counts as lost.
constexpr auto kGiveUp = 2s;

void measureAnswers(benchmark::State& state, const std::vector<std::string>& env) {
  windowbench::BenchWindow w;
  if (!w.start(state, {"--mute"}, env)) return;
  windowtest::Desktop& desktop = w.desktop();
  const windowtest::WindowPlace& window = w.window();
  desktop.press({XK_v});  // the VGA adapter
  std::this_thread::sleep_for(1500ms);  // the title screen is drawn

  // Where the number lies in the window (the picture is centred, 4:3, with borders).
  const host::sdl::PictureLayout layout =
      host::sdl::layoutPicture(window.width, window.height, kFrameWidth, kFrameHeight, false);
  const auto& p = layout.picture;
  const int left = p.x + kNumberLeftPx * p.w / kFrameWidth;
  const int top = p.y + kNumberTopPx * p.h / kFrameHeight;
  const int width = std::max(1, kNumberWidthPx * p.w / kFrameWidth);
  const int height = std::max(1, kNumberHeightPx * p.h / kFrameHeight);

  std::mt19937 random(12);
  std::uniform_int_distribution<int> pause(40, 140);
  std::vector<double> answers;
  bool down = true;  // the next press lowers the alphabet
  for (auto _ : state) {
    hosttest::Picture before, now;
    if (!desktop.capture(window.id, left, top, width, height, before)) {
      state.SkipWithError("cannot read the window");
      return;
    }
    const unsigned long key = down ? XK_KP_Subtract : XK_KP_Add;
    down = !down;
    const auto start = Clock::now();
    desktop.key(key, true);
    bool changed = false;
    while (!changed && Clock::now() - start < kGiveUp) {
      changed = desktop.capture(window.id, left, top, width, height, now) && now.rgb != before.rgb;
    }
    const auto answered = Clock::now();
    desktop.key(key, false);
    if (!changed) {
      state.SkipWithError("a press changed nothing on the screen");
      return;
    }
    const double seconds = std::chrono::duration<double>(answered - start).count();
    state.SetIterationTime(seconds);
    answers.push_back(seconds * 1000.0);
    std::this_thread::sleep_for(std::chrono::milliseconds(pause(random)));
  }
  w.close();

  std::sort(answers.begin(), answers.end());
  const auto at = [&](double fraction) {
    return answers[std::min(answers.size() - 1, static_cast<size_t>(fraction * static_cast<double>(answers.size())))];
  };
  state.counters["median_ms"] = at(0.5);
  state.counters["p95_ms"] = at(0.95);
  state.counters["max_ms"] = answers.back();
}

void BM_WindowAnswerDefaultDrawing(benchmark::State& state) { measureAnswers(state, {}); }
void BM_WindowAnswerOpenGl(benchmark::State& state) {
  measureAnswers(state, {"SDL_RENDER_DRIVER=opengl"});
}

}  // namespace

BENCHMARK(BM_WindowAnswerDefaultDrawing)->Iterations(200)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WindowAnswerOpenGl)->Iterations(200)->UseManualTime()->Unit(benchmark::kMillisecond);

// The window benchmarks' game: the game in a real window on a virtual X display (Xvfb) of its
// own, a user at that display, and the pointer over the game's window (the keyboard follows the
// pointer on a desktop without a window manager). A benchmark that cannot have it is skipped,
// with the reason.
#pragma once
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "host_test_support.h"
#include "window_test_support.h"

namespace windowbench {

class BenchWindow {
 public:
  // Starts the game with `args` in a folder of its own, its environment the present one with
  // DISPLAY and `env` set, and without the desktop's own choice of video and renderer. False,
  // with the benchmark skipped, when there is no Xvfb or no X library, when Xvfb does not start
  // or when the game's window does not open.
  bool start(benchmark::State& state, const std::vector<std::string>& args,
             const std::vector<std::string>& env) {
    std::string why;
    if (!windowtest::onPath("Xvfb")) {
      state.SkipWithError("no Xvfb");
      return false;
    }
    if (!windowtest::Desktop::available(why)) {
      state.SkipWithError(why.c_str());
      return false;
    }
    display_ = std::make_unique<windowtest::VirtualDisplay>(serverDir_);
    if (display_->name().empty()) {
      state.SkipWithError("Xvfb did not start");
      return false;
    }
    desktop_ = std::make_unique<windowtest::Desktop>(display_->name());
    std::vector<std::string> argv{DODEVOZ_BINARY};
    argv.insert(argv.end(), args.begin(), args.end());
    std::vector<std::string> added{"DISPLAY=" + display_->name()};
    added.insert(added.end(), env.begin(), env.end());
    game_ = std::make_unique<windowtest::Child>(
        argv,
        windowtest::environmentWith({"WAYLAND_DISPLAY", "SDL_VIDEODRIVER", "SDL_RENDER_DRIVER"},
                                    added),
        runDir_);
    window_ = desktop_->findWindow("DODEVOZ", std::chrono::seconds(20));
    if (window_.id == 0) {
      state.SkipWithError("the game's window did not open");
      return false;
    }
    desktop_->pointerTo(window_.x + window_.width / 2, window_.y + window_.height / 2);
    return true;
  }

  windowtest::Desktop& desktop() { return *desktop_; }
  const windowtest::WindowPlace& window() const { return window_; }
  int pid() const { return game_->pid(); }

  // Closes the window as the user does with its close box, and lets the game end.
  void close() {
    desktop_->closeWindow(window_.id);
    game_->wait(std::chrono::seconds(5));
  }

 private:
  hosttest::ScratchFolder serverDir_, runDir_;
  std::unique_ptr<windowtest::VirtualDisplay> display_;
  std::unique_ptr<windowtest::Desktop> desktop_;
  std::unique_ptr<windowtest::Child> game_;
  windowtest::WindowPlace window_;
};

}  // namespace windowbench

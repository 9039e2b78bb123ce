// The window host: the emulated PC in an SDL2 window, its speaker on the sound device, the
// desktop's keyboard and mouse as the PC's.
//
// Machine time moves only in the game's waits, each of which ends exactly at its deadline, and
// follows real time through them: the host serves the window's events and sleeps (never spins)
// until the paced clock, real time less what the machine fell behind while the game computed,
// reaches the deadline. So a clock read between waits gives the same on every run, and the keys
// and mouse changes, which go into the machine at the end of the wait they came in, are all the
// play log (play_log.h) needs to play the run again exactly. Each display frame of the
// emulated adapter is rendered just after its retrace pulse and, when it differs from the one on
// the screen, presented at once (no vsync: the adapter's own 70 or 60 Hz paces the game, not the
// monitor); presenter.h says how it reaches the window. The answer to a key or a mouse button
// does not wait for the next frame: the first picture that changed after one is presented at the
// game's next wait, as soon as the game has drawn its answer.
//
// While the game only waits for the player (idle_watch.h), a wait runs on, the window asleep, to
// the tick count's next move or the player's next input (a key, a mouse change the game would
// see, a guest's input, a close, SIGTERM), and ends at the machine time that input came
// (play_log.h): a replay ends it at the same time. Meanwhile the window still shows every frame
// whose picture changes (the text mode's blink, what the game drew before it waited), rendered
// from video memory as the game left it, which the game cannot change while it sleeps. The sound
// device rests through long silences.
#include "host/sdl/window_host.h"

#include <SDL.h>
#include <signal.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "host/headless/speaker_recording.h"
#include "host/sdl/idle_wait.h"
#include "host/remote/guest_page.h"
#include "host/remote/shared_game.h"
#include "host/sdl/key_mapping.h"
#include "host/sdl/picture_layout.h"
#include "host/sdl/presenter.h"
#include "host/sdl/sdl_keys.h"
#include "host/sdl/sound_device_rest.h"
#include "host/sdl/speaker_audio.h"
#include "host/sdl/window_settings.h"
#include "host/sdl/window_setup.h"
#include "host/support/output_check.h"
#include "host/support/play_log.h"
#include "host/support/screen_capture.h"
#include "host/support/script_player.h"
#include "host/support/state_file.h"
#include "pc/host_api.h"
#include "shell/active_screen.h"

namespace host {
namespace {

using pc::Nanos;
using sdl::chooseDisplayDrivers;
using sdl::KeyAction;
using sdl::nameTheWindowForTheDesktop;
using sdl::reportNoDisplay;

// The speaker is heard this long after the machine switched it: about one frame of the 70 Hz
// adapter, and more than one audio block, so every change inside a block is known when the
// device asks for it.
constexpr Nanos kAudioLatency = 15'000'000;
constexpr Nanos kAudioLatencyMargin = 4'000'000;

// While waiting, the window's events are served at least this often, and no more often; a sleep
// longer than kWatchedSleep watches for them instead of waking to look.
constexpr Nanos kPumpInterval = 1'000'000;
constexpr Nanos kLongestSleep = 1'000'000;
constexpr Nanos kWatchedSleep = 3'000'000;
// A frame's picture is taken from video memory a little after the frame begins, in one of the
// game's next waits: a game that has just seen the vertical retrace begin may look at the
// retrace bit again at once (the start-up probe does), and must still find the pulse on, not
// over because the host spent that time drawing. The pulse lasts well under this.
constexpr Nanos kDrawDelay = 1'000'000;

constexpr int kMinWindowWidth = 320;
constexpr int kMinWindowHeight = 240;

// When the game has computed for longer than this without waiting, the machine's clock does not
// race to catch real time up: the paced clock waits for it instead.
constexpr Nanos kLongestLag = 50'000'000;
// A replay at full speed serves the window's events this often (in real time), so that it can
// still be closed.
constexpr Nanos kFastPumpInterval = 20'000'000;
// The shortest press the game is shown: a touchpad's tap, or a desktop's made-up click, comes as
// a press and a release within a millisecond or two.
constexpr Nanos kShortestPress = 40'000'000;

// SIGTERM (and Ctrl+C at a terminal) end the run as closing the window does: at the next wait,
// with the end-of-run files written and the play log kept.
volatile sig_atomic_t terminateAsked = 0;
void askToTerminate(int) {
  terminateAsked = 1;
  sdl::wakeEventWait();
}

class WindowHost final : public pc::Host, private ScriptPlayer::Steps {
 public:
  // The window's settings as it starts (settingsAtStart): its scale, full screen, integer
  // scaling and sound, and its size when it was last closed, used when no scale is asked for.
  // The run's log goes to `recorder`.
  WindowHost(const WindowSettings& settings, PlayRecorder& recorder)
      : settings_(settings),
        windowedWidth_(settings.windowWidth),
        windowedHeight_(settings.windowHeight),
        recorder_(recorder),
        start_(std::chrono::steady_clock::now()) {}
  ~WindowHost() override;
  WindowHost(const WindowHost&) = delete;
  WindowHost& operator=(const WindowHost&) = delete;

  bool openWindow(std::string& error);
  void openAudio();
  // Shares the game with guests; the reason in `error` when it cannot.
  bool share(const Options& options, std::string& error);
  std::string inviteLink() const { return shared_ ? shared_->inviteLink() : std::string(); }

  bool fullscreen() const;
  // The window's size as it was last shown other than in full screen.
  int windowedWidth() const { return windowedWidth_; }
  int windowedHeight() const { return windowedHeight_; }

  Nanos now() override { return machineNow_; }
  void waitUntil(Nanos until) override;
  void frameStarted(uint64_t frameNumber) override;
  void speakerChanged(Nanos t, const pc::SpeakerState& state) override;

  // Plays the steps of a log (its disk's answers come from `disk`) until the player's own first
  // key or click takes the game over; with `fast` at full speed, showing and sounding nothing,
  // handing the game over at the log's end.
  void startReplay(std::vector<ScriptStep> steps, pc::DiskReplay& disk, bool fast);
  // The game has ended through its own exit.
  void gameExited() { recorder_.end(machineNow_, EndReason::Exit); }
  // The speaker's changes of the whole run, kept from now on (for --audio).
  void keepSpeakerChanges() { keepSpeakerChanges_ = true; }
  const std::vector<pc::SpeakerChange>& speakerChanges() const { return speakerChanges_; }

 private:
  Nanos paced() const;
  Nanos realElapsed() const;
  void run(const ScriptStep& step) override;
  void runReplaySteps(uint64_t framesBegun);
  void endReplay();
  void takeOver();
  [[noreturn]] void endRun(Nanos at);
  void queueInput(const ScriptStep& step);
  void applyQueuedInputs();
  void applyInput(const ScriptStep& step);
  void playerInput(const ScriptStep& step);

  Nanos queuedInputDue() const;
  void showPendingFrame();
  void showSleepingFrame(Nanos t);
  void showFrame(uint64_t frameNumber);
  void showAnswerIfDrawn();
  static void audioCallback(void* self, Uint8* stream, int length);

  void pumpEventsIfDue();
  void pumpEvents();
  void handleEvent(const SDL_Event& event);
  void handleKeyDown(const SDL_KeyboardEvent& key);
  void handleText(const char* text);
  void awaitAnswer();
  void handleMouse(int windowX, int windowY, uint32_t sdlButtons);

  // Draws the picture shown; `newPicture`: it has just replaced the one on the screen.
  void draw(bool newPicture);
  sdl::PictureLayout currentLayout() const;
  void sendMouse();
  void updateCursor();
  void toggleFullscreen();
  void saveScreenshot();
  void printTheScreen();
  void takeGuestInput();
  void showGuestCount();

  WindowSettings settings_;
  int windowedWidth_ = 0, windowedHeight_ = 0;
  PlayRecorder& recorder_;
  std::chrono::steady_clock::time_point start_;
  Nanos machineNow_ = 0;
  // Real time less the paced clock: what the machine fell behind while the game computed, and
  // the length of a replay at full speed. The audio device's thread reads it too.
  std::atomic<int64_t> slip_{0};
  // The player's keys and mouse changes that came during the present wait; they go into the
  // machine at its end.
  std::vector<ScriptStep> queued_;
  Nanos queuedAt_ = 0;  // paced time when the first of them came
  bool closeAsked_ = false;
  int queuedX_ = -1, queuedY_ = -1;
  uint16_t queuedButtons_ = 0;
  uint16_t appliedButtons_ = 0;
  Nanos pressedAt_ = 0;  // machine time of the last press of a button
  // A log being replayed.
  ScriptPlayer replay_;
  ReplayChecks checks_;
  bool replaying_ = false;
  bool fast_ = false;

  Nanos lastPump_ = 0;
  bool framePending_ = false;  // a frame has begun and is not drawn yet
  // A key or mouse button went to the game, and no picture has been presented since: the change
  // count of the picture on the screen then.
  bool answerAwaited_ = false;
  uint64_t changesBeforeInput_ = 0;
  uint64_t pendingFrame_ = 0;
  uint64_t lastFrame_ = 0;  // the frame running now
  Nanos pendingSince_ = 0;

  SDL_Window* window_ = nullptr;
  std::unique_ptr<sdl::Presenter> presenter_;
  std::unique_ptr<sdl::EventWait> eventWait_;

  pc::ShownPicture picture_;  // the picture on the screen
  bool redraw_ = true;        // the whole window must be drawn again

  SDL_AudioDeviceID audioDevice_ = 0;
  std::unique_ptr<sdl::SpeakerAudio> audio_;
  std::unique_ptr<sdl::SoundDeviceRest> audioRest_;
  bool keepSpeakerChanges_ = false;
  std::vector<pc::SpeakerChange> speakerChanges_;

  bool leftAltHeld_ = false;
  bool mouseKnown_ = false;
  int mouseWindowX_ = 0, mouseWindowY_ = 0;
  uint16_t mouseButtons_ = 0;
  uint32_t heldButtons_ = 0;  // as SDL counts them (SDL_BUTTON_LMASK...)
  bool mouseOverPicture_ = false;
  bool cursorHidden_ = false;
  pc::VideoMode mouseMode_ = pc::VideoMode::Text80x25;

  std::unique_ptr<remote::SharedGame> shared_;
  std::vector<remote::GuestInput> guestInput_;
  int guestsShown_ = -1;  // the guest count the title shows
};

WindowHost::~WindowHost() {
  shared_.reset();  // the guests hear that the game has ended
  audioRest_.reset();  // a device held at rest could not be closed
  if (audioDevice_ != 0) SDL_CloseAudioDevice(audioDevice_);  // stops the callback first
  presenter_.reset();
  eventWait_.reset();
  if (window_ != nullptr) SDL_DestroyWindow(window_);
}

bool WindowHost::openWindow(std::string& error) {
  SDL_Rect desktop{0, 0, 1280, 1024};
  if (SDL_GetDisplayUsableBounds(0, &desktop) != 0) SDL_GetDisplayBounds(0, &desktop);
  int width = 0, height = 0;
  sdl::initialWindowSize(settings_.scale, desktop.w, desktop.h, width, height);
  if (settings_.scale == 0 && windowedWidth_ > 0 && windowedHeight_ > 0) {
    // The size the player left the window at, as far as this desktop holds it.
    width = std::clamp(windowedWidth_, kMinWindowWidth, std::max(kMinWindowWidth, desktop.w));
    height = std::clamp(windowedHeight_, kMinWindowHeight, std::max(kMinWindowHeight, desktop.h));
  }
  windowedWidth_ = width;
  windowedHeight_ = height;

  window_ = sdl::openHiddenWindow("DODEVOZ", width, height, settings_.fullscreen, error);
  if (window_ == nullptr) return false;
  SDL_SetWindowMinimumSize(window_, kMinWindowWidth, kMinWindowHeight);

  presenter_ = sdl::openPresenter(window_, settings_.integerScale, error);
  if (!presenter_) return false;
  SDL_ShowWindow(window_);
  eventWait_ = std::make_unique<sdl::EventWait>(window_);

  SDL_StartTextInput();
  return true;
}

void WindowHost::openAudio() {
  if (settings_.mute) return;
  // No sound device is no error: the game simply plays in silence.
  const sdl::SoundDevice device = sdl::openSoundDevice(&WindowHost::audioCallback, this);
  audioDevice_ = device.id;
  if (audioDevice_ == 0) return;
  audio_ = std::make_unique<sdl::SpeakerAudio>(
      device.sampleRate, std::max(kAudioLatency, device.blockNanos + kAudioLatencyMargin));
  audioRest_ = std::make_unique<sdl::SoundDeviceRest>(audioDevice_);
  SDL_PauseAudioDevice(audioDevice_, 0);
}

bool WindowHost::share(const Options& options, std::string& error) {
  remote::ShareSettings settings;
  settings.address = options.remoteAddress;
  settings.port = options.remotePort;
  settings.firstGuest = options.remoteGuestsWatch ? remote::Role::Watch : remote::Role::Play;
  settings.pageFolder = remote::guestPageFolder();
  for (int i = 0; i < 16; ++i) settings.palette.push_back(pc::paletteRgb(i));
  // A guest's key wakes the window from its sleep while the game waits, as the desktop's would.
  settings.wake = [] { sdl::wakeEventWait(); };
  shared_ = remote::SharedGame::open(settings, error);
  if (shared_) showGuestCount();
  return shared_ != nullptr;
}

// The title says that the game is shared, and with how many guests.
void WindowHost::showGuestCount() {
  const int guests = shared_->guestCount();
  if (guests == guestsShown_) return;
  guestsShown_ = guests;
  const std::string count = guests == 0   ? std::string("no guests")
                            : guests == 1 ? std::string("1 guest")
                                          : std::to_string(guests) + " guests";
  SDL_SetWindowTitle(window_, ("DODEVOZ (shared: " + count + ")").c_str());
}

// A playing guest's keys and mouse go in as the window's own do, at the end of the wait they came
// in and into the play log: one keyboard with two players at it.
void WindowHost::takeGuestInput() {
  guestInput_.clear();
  shared_->takeInput(guestInput_);
  for (const remote::GuestInput& in : guestInput_) {
    switch (in.type) {
      case remote::GuestInput::Type::Character:
        playerInput({ScriptStep::Kind::Character, 0, in.code, 0, 0, {}, 0, 0});
        break;
      case remote::GuestInput::Type::Extended:
        playerInput({ScriptStep::Kind::Extended, 0, in.code, 0, 0, {}, 0, 0});
        break;
      case remote::GuestInput::Type::Mouse: {
        const pc::MouseScreen screen = pc::mouseScreen();
        playerInput({ScriptStep::Kind::Mouse, 0, in.buttons,
                     std::clamp<int>(in.x, 0, screen.width - 1),
                     std::clamp<int>(in.y, 0, screen.height - 1), {}, 0, 0});
        break;
      }
    }
  }
  showGuestCount();
}

void WindowHost::audioCallback(void* self, Uint8* stream, int length) {
  auto* host = static_cast<WindowHost*>(self);
  host->audio_->fill(reinterpret_cast<int16_t*>(stream), static_cast<size_t>(length) / 2,
                     host->paced());
}

Nanos WindowHost::realElapsed() const {
  return static_cast<Nanos>(std::chrono::duration_cast<std::chrono::nanoseconds>(
                                std::chrono::steady_clock::now() - start_)
                                .count());
}

Nanos WindowHost::paced() const {
  const int64_t t = static_cast<int64_t>(realElapsed()) - slip_.load();
  return t > 0 ? static_cast<Nanos>(t) : 0;
}

void WindowHost::waitUntil(Nanos until) {
  if (replaying_) runReplaySteps(pc::framesBegun());
  // While the game only waits (idle_watch.h), the wait may run on to the tick count's next move,
  // in a replay to the log's next time, and ends at the player's next input (play_log.h).
  const Nanos runsOn = idleWaitRunsOnTo(until);
  Nanos end = replaying_ ? replayWaitEnd(until, machineNow_, replay_) : runsOn;
  const bool runOn = end > until;
  if (fast_) {
    if (realElapsed() - lastPump_ >= kFastPumpInterval) pumpEvents();
    if (closeAsked_ || terminateAsked != 0) endRun(end);
  } else {
    const Nanos late = paced() > end ? paced() - end : 0;
    if (late > kLongestLag) slip_ += static_cast<int64_t>(late);
    // Nothing of the log waits unwritten through a long sleep.
    if (runOn) recorder_.flush();
    for (;;) {
      pumpEventsIfDue();
      Nanos t = paced();
      // A wait that runs on ends when the close came; any other at its deadline.
      if (closeAsked_ || terminateAsked != 0) endRun(runOn ? std::clamp(t, until, end) : end);
      showAnswerIfDrawn();
      t = paced();
      if (framePending_ &&
          (t >= pendingSince_ + kDrawDelay || !picture_.mayChange(pendingFrame_))) {
        showPendingFrame();
        t = paced();
      }
      if (runOn) {
        // The player's input ends the wait where it came, or where it can go in.
        if (!queued_.empty())
          end = std::max(until, std::min(end, std::max(queuedAt_, queuedInputDue())));
        if (!framePending_) showSleepingFrame(t);
      }
      if (t >= end) break;
      Nanos wake = end;
      if (framePending_) wake = std::min(wake, pendingSince_ + kDrawDelay);
      // What the log holds back is written within a second, however long the sleep.
      recorder_.flushIfDue();
      if (const auto held = recorder_.heldDueIn())
        wake = std::min(wake, t + static_cast<Nanos>(held->count()));
      if (runOn && !framePending_)
        wake = std::min(wake, picture_.nextChangeAfter(std::max(lastFrame_, pc::frameRunningAt(t))));
      if (wake - t < kWatchedSleep) {
        std::this_thread::sleep_for(std::chrono::nanoseconds(std::min(wake - t, kLongestSleep)));
        continue;
      }
      // A longer sleep watches the window's events instead of waking to look; what comes goes
      // into the machine at the wait's end.
      if (runOn && audioRest_) audioRest_->restIfSilent(t);
      SDL_Event event;
      const auto length = wake == pc::kWaitForInput
                              ? sdl::EventWait::kForever
                              : std::chrono::nanoseconds(static_cast<int64_t>(wake - t));
      const bool woken = eventWait_->sleepOrEvent(length, event);
      lastPump_ = realElapsed();  // the window's events were looked at as it slept
      if (woken) {
        handleEvent(event);
        pumpEvents();
      } else if (shared_) {
        takeGuestInput();
      }
    }
  }
  // The wait ends at its deadline, however late the host woke, or where the player's input came;
  // what came in during it goes into the machine now.
  machineNow_ = end;
  recorder_.waitEnded(end, runsOn);
  applyQueuedInputs();
  if (replaying_) runReplaySteps(pc::framesBegun());
  recorder_.flushIfDue();
}

// The run ends at the deadline of the wait it was in when the window was closed or SIGTERM came:
// a replay of its log stops at that very point.
void WindowHost::endRun(Nanos at) {
  machineNow_ = at;
  recorder_.end(at, terminateAsked != 0 ? EndReason::Signal : EndReason::Closed);
  throw pc::MachineStop{0};
}

void WindowHost::speakerChanged(Nanos t, const pc::SpeakerState& state) {
  if (audio_ && !fast_) audio_->speakerChanged(t, state);
  if (shared_) shared_->speakerChanged(t, state);
  if (audioRest_ && !fast_) audioRest_->speakerChanged(t, state.sounding);
  if (keepSpeakerChanges_) speakerChanges_.push_back({t, state});
}

void WindowHost::frameStarted(uint64_t frameNumber) {
  if (replaying_) runReplaySteps(frameNumber);
  recorder_.frameStarted(frameNumber);
  lastFrame_ = frameNumber;
  if (fast_) return;
  framePending_ = true;
  pendingFrame_ = frameNumber;
  // The frame began at its own start, even when the host heard of it late.
  pendingSince_ = std::min(paced(), pc::frameStartOf(frameNumber));
}

void WindowHost::startReplay(std::vector<ScriptStep> steps, pc::DiskReplay& disk, bool fast) {
  replay_ = ScriptPlayer(std::move(steps));
  replaying_ = true;
  fast_ = fast;
  pc::setDiskReplay(&disk);
}

void WindowHost::runReplaySteps(uint64_t framesBegun) {
  replay_.runDue(framesBegun, machineNow_, *this);
  if (replaying_ && replay_.usedUp()) endReplay();
}

// The log's steps, as the headless host runs them; its end hands the game over.
void WindowHost::run(const ScriptStep& step) {
  using Kind = ScriptStep::Kind;
  std::string error;
  switch (step.kind) {
    case Kind::Character:
    case Kind::Extended:
    case Kind::Mouse:
      applyInput(step);
      return;
    case Kind::Check:
      if (checks_.matches(step)) return;
      std::cerr << "dodevoz: " << checks_.divergence() << "; the game is yours from here\n";
      takeOver();
      return;
    case Kind::End:
      if (step.value == static_cast<uint32_t>(EndReason::Exit)) {
        std::cerr << "dodevoz: " << checks_.divergence() << "; the game is yours from here\n";
      }
      takeOver();
      return;
    case Kind::PrintScreen:
      printTheScreen();
      return;
    case Kind::Shot:
      if (!writeScreenshot(step.file, error)) std::cerr << "dodevoz: " << error << '\n';
      return;
    case Kind::State:
      if (!writeStateFile(step.file, error)) std::cerr << "dodevoz: " << error << '\n';
      return;
    case Kind::Wait:
    case Kind::At:
      return;  // the player's own
  }
}

void WindowHost::takeOver() {
  replay_.stop();
  endReplay();
}

// The player has the game from here: the disk answers for itself again, and after a replay at
// full speed the paced clock goes on from where the machine is, and the picture is drawn.
void WindowHost::endReplay() {
  replaying_ = false;
  pc::setDiskReplay(nullptr);
  if (fast_) {
    fast_ = false;
    slip_ = static_cast<int64_t>(realElapsed()) - static_cast<int64_t>(machineNow_);
    framePending_ = true;
    pendingFrame_ = lastFrame_;
    pendingSince_ = paced();
    redraw_ = true;
  }
}

void WindowHost::applyInput(const ScriptStep& step) {
  using Kind = ScriptStep::Kind;
  switch (step.kind) {
    case Kind::Character:
      pc::keyboardPushCharacter(static_cast<uint8_t>(step.value));
      awaitAnswer();
      break;
    case Kind::Extended:
      pc::keyboardPushExtended(static_cast<uint8_t>(step.value));
      awaitAnswer();
      break;
    case Kind::Mouse:
      pc::mouseSetState(step.x, step.y, static_cast<uint16_t>(step.value));
      if (step.value != appliedButtons_) awaitAnswer();
      appliedButtons_ = static_cast<uint16_t>(step.value);
      updateCursor();
      break;
    default:
      return;
  }
  recorder_.input(machineNow_, step);
}

void WindowHost::queueInput(const ScriptStep& step) {
  if (queued_.empty()) queuedAt_ = paced();
  queued_.push_back(step);
}

// When the first input queued may go in (machine time): a release waits until the press has
// lasted kShortestPress; anything else at once.
Nanos WindowHost::queuedInputDue() const {
  const ScriptStep& step = queued_.front();
  const bool releases = step.kind == ScriptStep::Kind::Mouse &&
                        (appliedButtons_ & ~static_cast<uint16_t>(step.value)) != 0;
  return releases ? pressedAt_ + kShortestPress : 0;
}

// The inputs queued during the wait go in, up to a release of a button pressed less than
// kShortestPress of machine time ago: it waits (and what came after it) until the press has
// lasted that long, so that the game, which looks at the buttons between its other work, sees
// even the quickest click.
void WindowHost::applyQueuedInputs() {
  size_t done = 0;
  for (; done < queued_.size(); ++done) {
    const ScriptStep& step = queued_[done];
    if (step.kind == ScriptStep::Kind::Mouse) {
      const auto buttons = static_cast<uint16_t>(step.value);
      const bool releases = (appliedButtons_ & ~buttons) != 0;
      if (releases && machineNow_ < pressedAt_ + kShortestPress) break;
      if ((buttons & ~appliedButtons_) != 0) pressedAt_ = machineNow_;
    }
    applyInput(step);
  }
  queued_.erase(queued_.begin(), queued_.begin() + static_cast<std::ptrdiff_t>(done));
}

// A key or a click of the player's own takes a replay over (at full speed they wait for its end:
// only a close goes through); the player's pointer does not disturb a replay.
void WindowHost::playerInput(const ScriptStep& step) {
  if (replaying_) {
    const bool click = step.kind == ScriptStep::Kind::Mouse && (step.value & ~queuedButtons_) != 0;
    if (fast_ || (step.kind == ScriptStep::Kind::Mouse && !click)) return;
    takeOver();
  }
  if (step.kind == ScriptStep::Kind::Mouse) {
    if (step.x == queuedX_ && step.y == queuedY_ && step.value == queuedButtons_) return;
    queuedX_ = step.x;
    queuedY_ = step.y;
    queuedButtons_ = static_cast<uint16_t>(step.value);
  }
  queueInput(step);
}

void WindowHost::showPendingFrame() {
  framePending_ = false;
  showFrame(pendingFrame_);
}

// The machine asleep at paced time `t`: the frames go on all the same, and the one running now
// shows what video memory holds at its blink phase.
void WindowHost::showSleepingFrame(Nanos t) {
  const uint64_t frame = pc::frameRunningAt(t);
  if (frame > lastFrame_ && picture_.mayChange(frame)) showFrame(frame);
}

// The game waits again after taking a key or a button: what it drew in answer is shown now
// rather than at the next frame. The wait itself keeps its length.
void WindowHost::showAnswerIfDrawn() {
  if (!answerAwaited_ || pc::pictureChangeCount() == changesBeforeInput_) return;
  showFrame(lastFrame_);
}

void WindowHost::showFrame(uint64_t frameNumber) {
  // A picture from before the game's answer leaves the answer still awaited.
  if (pc::pictureChangeCount() != changesBeforeInput_) answerAwaited_ = false;
  if (pc::adapterMode() != mouseMode_) {  // the mouse's screen changed with the mode
    mouseMode_ = pc::adapterMode();
    sendMouse();
  }
  updateCursor();

  // A new picture is drawn as its changes from the one on the screen, unless all is drawn again.
  const bool changed = picture_.update(frameNumber);
  if (changed || redraw_) draw(changed);
  if (changed && shared_) {
    const pc::FrameSize size = picture_.size();
    const pc::MouseScreen screen = pc::mouseScreen();
    shared_->pictureShown({picture_.pixels(), size.width, size.height, screen.width, screen.height,
                           std::max(now(), pc::frameStartOf(frameNumber)),
                           screenName(activeScreen)});
  }
}

sdl::PictureLayout WindowHost::currentLayout() const {
  int outputWidth = 0, outputHeight = 0;
  presenter_->outputSize(outputWidth, outputHeight);
  const pc::FrameSize shown = picture_.size();
  const int frameWidth = shown.width > 0 ? shown.width : pc::kMaxFrameWidth;
  const int frameHeight = shown.height > 0 ? shown.height : pc::kMaxFrameHeight;
  return sdl::layoutPicture(outputWidth, outputHeight, frameWidth, frameHeight,
                            settings_.integerScale);
}

void WindowHost::draw(bool newPicture) {
  const pc::FrameSize size = picture_.size();
  if (size.width <= 0 || size.height <= 0) return;
  const pc::FrameSize before = picture_.previousSize();
  const bool changesOnly =
      newPicture && !redraw_ && before.width == size.width && before.height == size.height;
  presenter_->present(picture_.pixels(), size.width, size.height,
                      changesOnly ? picture_.previous() : nullptr, picture_.changedRows());
  redraw_ = false;
}

void WindowHost::pumpEventsIfDue() {
  if (realElapsed() - lastPump_ >= kPumpInterval) pumpEvents();
}

void WindowHost::pumpEvents() {
  lastPump_ = realElapsed();
  SDL_Event event;
  while (eventWait_->takeEvent(event)) handleEvent(event);
  if (shared_) takeGuestInput();
  if (redraw_) draw(false);
}

void WindowHost::handleEvent(const SDL_Event& event) {
  switch (event.type) {
    case SDL_QUIT:
      // Closing the window ends the program at once, wherever the game is: at the end of the
      // wait this is.
      closeAsked_ = true;
      break;
    case SDL_KEYDOWN:
      leftAltHeld_ = (event.key.keysym.mod & KMOD_LALT) != 0;
      handleKeyDown(event.key);
      break;
    case SDL_KEYUP:
      leftAltHeld_ = (event.key.keysym.mod & KMOD_LALT) != 0;
      break;
    case SDL_TEXTINPUT:
      handleText(event.text.text);
      break;
    case SDL_MOUSEMOTION:
      handleMouse(event.motion.x, event.motion.y, event.motion.state);
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      // The buttons as this event leaves them: SDL's own state is already that of the last
      // event taken from the desktop, which for a quick click is the release.
      const uint32_t bit = SDL_BUTTON(event.button.button);
      const uint32_t held = event.type == SDL_MOUSEBUTTONDOWN ? heldButtons_ | bit : heldButtons_ & ~bit;
      handleMouse(event.button.x, event.button.y, held);
      break;
    }
    case SDL_WINDOWEVENT:
      switch (event.window.event) {
        case SDL_WINDOWEVENT_SIZE_CHANGED:
          if (!fullscreen()) SDL_GetWindowSize(window_, &windowedWidth_, &windowedHeight_);
          presenter_->windowResized();
          redraw_ = true;
          sendMouse();
          break;
        case SDL_WINDOWEVENT_EXPOSED:
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_MAXIMIZED:
          redraw_ = true;
          break;
        case SDL_WINDOWEVENT_LEAVE:
          mouseOverPicture_ = false;
          updateCursor();
          break;
        default:
          break;
      }
      break;
    case SDL_RENDER_TARGETS_RESET:
    case SDL_RENDER_DEVICE_RESET:
      redraw_ = true;
      break;
    default:
      break;
  }
}

void WindowHost::handleKeyDown(const SDL_KeyboardEvent& key) {
  char letter = 0;
  const sdl::Key k = sdl::keyFromSdl(key.keysym, letter);
  const sdl::KeyResult result = sdl::mapKeyDown(k, letter, sdl::modifiersFromSdl(key.keysym.mod));
  switch (result.action) {
    case KeyAction::None:
      break;
    case KeyAction::Character:
      playerInput({ScriptStep::Kind::Character, 0, result.code, 0, 0, {}, 0, 0});
      break;
    case KeyAction::Extended:
      playerInput({ScriptStep::Kind::Extended, 0, result.code, 0, 0, {}, 0, 0});
      break;
    case KeyAction::ToggleFullscreen:
      if (key.repeat == 0) toggleFullscreen();
      break;
    case KeyAction::Screenshot:
      if (key.repeat == 0) saveScreenshot();
      break;
    case KeyAction::PrintScreen:
      if (key.repeat == 0) printTheScreen();
      break;
  }
}

void WindowHost::handleText(const char* text) {
  uint8_t codes[SDL_TEXTINPUTEVENT_TEXT_SIZE];
  const size_t count = sdl::textToCodes(text, leftAltHeld_, codes, sizeof codes);
  for (size_t i = 0; i < count; ++i)
    playerInput({ScriptStep::Kind::Character, 0, codes[i], 0, 0, {}, 0, 0});
}

void WindowHost::awaitAnswer() {
  if (answerAwaited_) return;
  answerAwaited_ = true;
  changesBeforeInput_ = pc::pictureChangeCount();
}

void WindowHost::handleMouse(int windowX, int windowY, uint32_t sdlButtons) {
  mouseKnown_ = true;
  mouseWindowX_ = windowX;
  mouseWindowY_ = windowY;
  heldButtons_ = sdlButtons;
  mouseButtons_ = static_cast<uint16_t>(((sdlButtons & SDL_BUTTON_LMASK) != 0 ? 1 : 0) |
                                        ((sdlButtons & SDL_BUTTON_RMASK) != 0 ? 2 : 0));
  sendMouse();
}

// The host's pointer position through the letterbox onto the emulated screen.
void WindowHost::sendMouse() {
  if (!mouseKnown_) return;
  int windowWidth = 0, windowHeight = 0;
  SDL_GetWindowSize(window_, &windowWidth, &windowHeight);
  int outputWidth = 0, outputHeight = 0;
  presenter_->outputSize(outputWidth, outputHeight);
  const sdl::PictureLayout layout = currentLayout();
  if (windowWidth <= 0 || windowHeight <= 0) return;
  // Window coordinates to drawing pixels (they differ on high-density displays).
  const double ox = (mouseWindowX_ + 0.5) * outputWidth / windowWidth;
  const double oy = (mouseWindowY_ + 0.5) * outputHeight / windowHeight;
  const sdl::Rect& p = layout.picture;
  mouseOverPicture_ = ox >= p.x && ox < p.x + p.w && oy >= p.y && oy < p.y + p.h;
  const pc::MouseScreen screen = pc::mouseScreen();
  int x = 0, y = 0;
  sdl::outputToScreen(p, screen.width, screen.height, ox, oy, x, y);
  playerInput({ScriptStep::Kind::Mouse, 0, mouseButtons_, x, y, {}, 0, 0});
  updateCursor();
}

// The desktop's pointer hides over the picture while the game shows its own.
void WindowHost::updateCursor() {
  const bool hide = pc::hostPointerHidden(mouseOverPicture_);
  if (hide == cursorHidden_) return;
  cursorHidden_ = hide;
  SDL_ShowCursor(hide ? SDL_DISABLE : SDL_ENABLE);
}

bool WindowHost::fullscreen() const {
  return (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) != 0;
}

void WindowHost::toggleFullscreen() {
  SDL_SetWindowFullscreen(window_, fullscreen() ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
  presenter_->windowResized();
  redraw_ = true;
}

void WindowHost::saveScreenshot() {
  const pc::FrameSize shown = picture_.size();
  if (shown.width <= 0 || shown.height <= 0) return;
  sdl::saveScreenshot(picture_.pixels(), shown.width, shown.height);
}

void WindowHost::printTheScreen() {
  std::string error;
  const std::string name = printScreen(error);
  if (name.empty()) {
    std::cerr << "dodevoz: " << error << '\n';
    return;
  }
  std::cout << "dodevoz: printed the screen to " << name << std::endl;
}

// Every file the run is to write at its end, checked before the window opens.
bool checkEndOfRunFiles(const Options& options, std::string& error) {
  return (options.screenshot.empty() ||
          checkOutputPath(options.screenshot, "--screenshot", error)) &&
         (options.state.empty() || checkOutputPath(options.state, "--state", error));
}

// The --screenshot and --state files, of the machine as the run left it: the game's own exit,
// the window closed, SIGTERM (which SDL turns into the same quit event) all come here.
bool writeEndOfRunFiles(const Options& options) {
  std::string error;
  bool written = true;
  if (!options.screenshot.empty() && !writeScreenshot(options.screenshot, error)) {
    std::cerr << "dodevoz: " << error << '\n';
    written = false;
  }
  if (!options.state.empty() && !writeStateFile(options.state, error)) {
    std::cerr << "dodevoz: " << error << '\n';
    written = false;
  }
  return written;
}

// The log a --replay or --resume run plays: false with a one-line message when there is none to
// play or it cannot be played (then a --resume run starts afresh, a --replay run ends).
bool loadReplay(const Options& options, const std::string& logFolder, Script& script,
                std::string& error) {
  std::string path = options.replay;
  if (options.resume) {
    if (logFolder.empty()) {
      error = "no game to resume (no home folder for the play logs); starting afresh";
      return false;
    }
    if (!findResumableLog(logFolder, path, error)) return false;
  }
  if (!loadScript(path, script, error) || !acceptLog(script, error)) {
    if (options.resume) error += "; starting afresh";
    return false;
  }
  if (options.resume && script.ended(EndReason::Exit)) {
    error = "no game to resume (the last one ended through the game's own exit); starting afresh";
    return false;
  }
  return true;
}

}  // namespace

int runWindow(const Options& given, Program program) {
  Options options = given;
  std::string outputError;
  // What the run is to write is refused before the window opens when it cannot be written.
  if (!checkEndOfRunFiles(options, outputError) ||
      (!options.record.empty() && !checkOutputPath(options.record, "--record", outputError)) ||
      (!options.audio.empty() && !checkOutputPath(options.audio, "--audio", outputError))) {
    std::cerr << "dodevoz: " << outputError << '\n';
    return 2;
  }
  const std::string logFolder = playLogFolder();
  Script replay;
  bool replaying = false;
  if (!options.replay.empty() || options.resume) {
    std::string error;
    replaying = loadReplay(options, logFolder, replay, error);
    if (!replaying) {
      std::cerr << "dodevoz: " << error << '\n';
      if (!options.replay.empty()) return 2;
    }
  }
  // A replay runs on the power-on tick count and retrace setting of its recording.
  if (replaying && logOptionsUnpaced(replay)) options.unpaced = true;
  const uint32_t ticks = replaying && replay.ticks
                             ? *replay.ticks
                             : pc::tickCountAtTimeOfDay(pc::localTimeOfDay());

  chooseDisplayDrivers();
  nameTheWindowForTheDesktop();
  // SIGTERM and Ctrl+C end the run at the next wait, as closing the window does (the signal
  // handlers of SDL would make them a close, which the log could not tell apart).
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    reportNoDisplay(SDL_GetError());
    return 1;
  }
  struct sigaction terminate {};
  terminate.sa_handler = askToTerminate;
  sigemptyset(&terminate.sa_mask);
  struct sigaction oldTerm {}, oldInt {};
  sigaction(SIGTERM, &terminate, &oldTerm);
  sigaction(SIGINT, &terminate, &oldInt);

  int status = 0;
  {
    // The log of the run: in the play log folder as play-PID.log while it runs, and in the
    // --record file.
    PlayRecorder recorder;
    const std::string running = logFolder.empty() ? std::string() : logFolder + "/" + runningLogName();
    if (running.empty()) {
      std::cerr << "dodevoz: no home folder for the play log; playing on without it\n";
    } else {
      recorder.addFile(running, std::cerr);
    }
    if (!options.record.empty()) recorder.addFile(options.record, std::cerr);

    // The window's own settings of the last run; the command line wins over them.
    SettingsFile settingsFile(settingsPath());
    const WindowSettings saved = settingsFile.load(std::cerr);
    WindowHost window(settingsAtStart(saved, options), recorder);
    if (!options.audio.empty()) window.keepSpeakerChanges();
    std::string error;
    if (!window.openWindow(error)) {
      reportNoDisplay(error);
      status = 1;
    } else {
      window.openAudio();
      if (options.remoteHost) {
        // A game that cannot be shared is still the game: it starts unshared.
        if (window.share(options, error)) {
          std::cout << "Invite: " << window.inviteLink() << std::endl;
        } else {
          std::cerr << "dodevoz: " << error << "; the game starts unshared" << std::endl;
        }
      }
      const pc::PoweredOn machine(
          window, {.retraceAvailable = !options.unpaced, .tickCountAtPowerOn = ticks});
      recorder.begin(logOptions(options), ticks);
      pc::setDiskListener(&recorder);
      DiskAnswers disk(replay.disk);
      if (replaying) window.startReplay(std::move(replay.steps), disk, options.resume);
      try {
        program();
        window.gameExited();
      } catch (const pc::MachineStop& stop) {
        status = stop.exitStatus;
      }
      pc::setDiskListener(nullptr);
      pc::setDiskReplay(nullptr);
      if (!writeEndOfRunFiles(options) && status == 0) status = 1;
      // The speaker as the machine played it, in machine time, whatever the sound device made
      // of it.
      if (!options.audio.empty() && !writeSpeakerRecording(options.audio, window.speakerChanges(),
                                                           window.now(), outputError)) {
        std::cerr << "dodevoz: " << outputError << '\n';
        if (status == 0) status = 1;
      }
      settingsFile.save(settingsAtExit(saved, window.fullscreen(), window.windowedWidth(),
                                       window.windowedHeight()),
                        std::cerr);
    }
    recorder.close();
    // The run's log becomes the last one; of two windows, the last to close.
    std::error_code ec;
    if (!running.empty() && std::filesystem::exists(running, ec))
      std::filesystem::rename(running, logFolder + "/" + kLastPlayLog, ec);
  }
  sigaction(SIGTERM, &oldTerm, nullptr);
  sigaction(SIGINT, &oldInt, nullptr);
  SDL_Quit();
  return status;
}

}  // namespace host

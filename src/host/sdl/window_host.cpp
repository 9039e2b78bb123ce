// The window host: the emulated PC in an SDL2 window, its speaker on the sound device, the
// desktop's keyboard and mouse as the PC's.
//
// Machine time is real time since the window opened. The game's waits come here as waitUntil:
// the host serves the window's events and sleeps, never spins. Each display frame of the
// emulated adapter is rendered just after its retrace pulse and, when it differs from the one on
// the screen, presented at once (no vsync: the adapter's own 70 or 60 Hz paces the game, not the
// monitor); presenter.h says how it reaches the window. The answer to a key or a mouse button
// does not wait for the next frame: the first picture that changed after one is presented at the
// game's next wait, as soon as the game has drawn its answer.
#include "host/sdl/window_host.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <iostream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "host/sdl/key_mapping.h"
#include "host/sdl/picture_layout.h"
#include "host/sdl/presenter.h"
#include "host/sdl/sdl_keys.h"
#include "host/sdl/speaker_audio.h"
#include "host/sdl/window_settings.h"
#include "host/support/png_writer.h"
#include "host/support/screen_capture.h"
#include "icon_table.h"
#include "pc/host_api.h"

namespace host {
namespace {

using pc::Nanos;
using sdl::KeyAction;

constexpr int kSampleRate = 48000;
constexpr int kAudioBlockSamples = 512;
// The speaker is heard this long after the machine switched it: about one frame of the 70 Hz
// adapter, and more than one audio block, so every change inside a block is known when the
// device asks for it.
constexpr Nanos kAudioLatency = 15'000'000;
constexpr Nanos kAudioLatencyMargin = 4'000'000;

// While waiting, the window's events are served at least this often, and no more often.
constexpr Nanos kPumpInterval = 1'000'000;
constexpr Nanos kLongestSleep = 1'000'000;
// A frame's picture is taken from video memory a little after the frame begins, in one of the
// game's next waits: a game that has just seen the vertical retrace begin may look at the
// retrace bit again at once (the start-up probe does), and must still find the pulse on, not
// over because the host spent that time drawing. The pulse lasts well under this.
constexpr Nanos kDrawDelay = 1'000'000;

constexpr int kShotWidth = 1280;  // F12 screenshots: the 4:3 picture at twice 640 x 480
constexpr int kShotHeight = 960;

constexpr int kMinWindowWidth = 320;
constexpr int kMinWindowHeight = 240;

// The seconds since midnight, local time.
double localTimeOfDay() {
  std::timespec ts{};
  std::timespec_get(&ts, TIME_UTC);
  std::tm local{};
  localtime_r(&ts.tv_sec, &local);
  return local.tm_hour * 3600.0 + local.tm_min * 60.0 + local.tm_sec +
         static_cast<double>(ts.tv_nsec) / 1e9;
}

// The first name of the pattern ("dodevoz-%03d.png") that is not taken, or "" when all are.
std::string firstFreeName(const char* pattern) {
  for (int n = 1; n <= 999; ++n) {
    char name[64];
    std::snprintf(name, sizeof name, pattern, n);
    std::error_code ec;
    if (!std::filesystem::exists(name, ec) && !ec) return name;
  }
  return {};
}

// The screen the mouse driver works in for the current mode. In text mode the driver, like the
// real one, counts a virtual 640 x 200 screen.
void mouseScreenSize(int& width, int& height) {
  width = 640;
  height = pc::adapterMode() == pc::VideoMode::Ega640x350 ? 350 : 200;
}

// The game's icon, the picture of the desktop's icons, for the window's title bar and task list.
void setWindowIcon(SDL_Window* window) {
  // SDL copies the pixels; it does not write to them.
  SDL_Surface* icon = SDL_CreateRGBSurfaceWithFormatFrom(
      const_cast<uint32_t*>(icon::kTablePixels), icon::kTableSize, icon::kTableSize, 32,
      icon::kTableSize * 4, SDL_PIXELFORMAT_RGB888);
  if (icon == nullptr) return;  // a window without its icon is still the game
  SDL_SetWindowIcon(window, icon);
  SDL_FreeSurface(icon);
}

class WindowHost final : public pc::Host {
 public:
  // `lastWidth` x `lastHeight`: the window's size when it was last closed, used when no scale is
  // asked for (0 when not known).
  WindowHost(const Options& options, int lastWidth, int lastHeight)
      : options_(options),
        windowedWidth_(lastWidth),
        windowedHeight_(lastHeight),
        start_(std::chrono::steady_clock::now()),
        shown_(static_cast<size_t>(pc::kMaxFrameWidth) * pc::kMaxFrameHeight, 0),
        next_(shown_.size(), 0) {}
  ~WindowHost() override;
  WindowHost(const WindowHost&) = delete;
  WindowHost& operator=(const WindowHost&) = delete;

  bool openWindow(std::string& error);
  void openAudio();

  bool fullscreen() const;
  // The window's size as it was last shown other than in full screen.
  int windowedWidth() const { return windowedWidth_; }
  int windowedHeight() const { return windowedHeight_; }

  Nanos now() override;
  void waitUntil(Nanos until) override;
  void frameStarted(uint64_t frameNumber) override;
  void speakerChanged(Nanos t, const pc::SpeakerState& state) override;

 private:
  void showPendingFrame();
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

  void draw();
  sdl::PictureLayout currentLayout() const;
  void sendMouse();
  void updateCursor();
  void toggleFullscreen();
  void saveScreenshot();
  void printTheScreen();

  Options options_;
  int windowedWidth_ = 0, windowedHeight_ = 0;
  std::chrono::steady_clock::time_point start_;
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

  std::vector<uint32_t> shown_;  // the picture on the screen
  std::vector<uint32_t> next_;
  pc::FrameSize shownSize_{0, 0};
  pc::FrameSize previousSize_{0, 0};
  bool redraw_ = true;  // the whole window must be drawn again
  // What the last rendered picture was made from: while both stay as they are, the picture does
  // too, and an idle screen costs neither rendering nor comparing.
  uint64_t renderedChanges_ = ~uint64_t{0};
  bool renderedBlinkOn_ = false;

  SDL_AudioDeviceID audioDevice_ = 0;
  std::unique_ptr<sdl::SpeakerAudio> audio_;

  bool leftAltHeld_ = false;
  bool mouseKnown_ = false;
  int mouseWindowX_ = 0, mouseWindowY_ = 0;
  uint16_t mouseButtons_ = 0;
  bool mouseOverPicture_ = false;
  bool cursorHidden_ = false;
  pc::VideoMode mouseMode_ = pc::VideoMode::Text80x25;
};

WindowHost::~WindowHost() {
  if (audioDevice_ != 0) SDL_CloseAudioDevice(audioDevice_);  // stops the callback first
  presenter_.reset();
  if (window_ != nullptr) SDL_DestroyWindow(window_);
}

bool WindowHost::openWindow(std::string& error) {
  SDL_Rect desktop{0, 0, 1280, 1024};
  if (SDL_GetDisplayUsableBounds(0, &desktop) != 0) SDL_GetDisplayBounds(0, &desktop);
  int width = 0, height = 0;
  sdl::initialWindowSize(options_.scale, desktop.w, desktop.h, width, height);
  if (options_.scale == 0 && windowedWidth_ > 0 && windowedHeight_ > 0) {
    // The size the player left the window at, as far as this desktop holds it.
    width = std::clamp(windowedWidth_, kMinWindowWidth, std::max(kMinWindowWidth, desktop.w));
    height = std::clamp(windowedHeight_, kMinWindowHeight, std::max(kMinWindowHeight, desktop.h));
  }
  windowedWidth_ = width;
  windowedHeight_ = height;

  // The window is shown only once its way of drawing is chosen, and it is made ready for the
  // OpenGL renderer tried first, so that SDL need not make it again for that renderer (a window
  // shown and then replaced would vanish with whatever the desktop had sent it: a close, the
  // first keys). Where SDL cannot make an OpenGL window at all (no OpenGL library), the window is
  // made without it: the other ways of drawing need none.
  Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_HIDDEN;
#ifdef __linux__
  flags |= SDL_WINDOW_OPENGL;
#endif
  if (options_.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  window_ = SDL_CreateWindow("DODEVOZ", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width,
                             height, flags);
  if (window_ == nullptr && (flags & SDL_WINDOW_OPENGL) != 0) {
    window_ = SDL_CreateWindow("DODEVOZ", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width,
                               height, flags & ~SDL_WINDOW_OPENGL);
  }
  if (window_ == nullptr) {
    error = std::string("cannot open a window: ") + SDL_GetError();
    return false;
  }
  SDL_SetWindowMinimumSize(window_, kMinWindowWidth, kMinWindowHeight);
  setWindowIcon(window_);

  presenter_ = sdl::openPresenter(window_, options_.integerScale, error);
  if (!presenter_) return false;
  SDL_ShowWindow(window_);

  SDL_StartTextInput();
  return true;
}

// Without sound hardware ALSA's library fills standard error with complaints before it fails;
// only the sound servers are tried then (a user's SDL_AUDIODRIVER is followed as given).
void chooseAudioDrivers() {
#ifdef __linux__
  const char* asked = std::getenv("SDL_AUDIODRIVER");
  if (asked != nullptr && *asked != 0) return;
  std::error_code ec;
  if (!std::filesystem::exists("/dev/snd", ec)) SDL_SetHint(SDL_HINT_AUDIODRIVER, "pipewire,pulseaudio");
#endif
}

void WindowHost::openAudio() {
  if (options_.mute) return;
  // No sound device is no error: the game simply plays in silence.
  chooseAudioDrivers();
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return;
  SDL_AudioSpec want{};
  want.freq = kSampleRate;
  want.format = AUDIO_S16SYS;
  want.channels = 1;
  want.samples = kAudioBlockSamples;
  want.callback = &WindowHost::audioCallback;
  want.userdata = this;
  SDL_AudioSpec have{};
  audioDevice_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have,
                                     SDL_AUDIO_ALLOW_FREQUENCY_CHANGE |
                                         SDL_AUDIO_ALLOW_SAMPLES_CHANGE);
  if (audioDevice_ == 0) return;
  const Nanos block = static_cast<Nanos>(have.samples) * 1'000'000'000 /
                      static_cast<Nanos>(have.freq);
  audio_ = std::make_unique<sdl::SpeakerAudio>(
      have.freq, std::max(kAudioLatency, block + kAudioLatencyMargin));
  SDL_PauseAudioDevice(audioDevice_, 0);
}

void WindowHost::audioCallback(void* self, Uint8* stream, int length) {
  auto* host = static_cast<WindowHost*>(self);
  host->audio_->fill(reinterpret_cast<int16_t*>(stream), static_cast<size_t>(length) / 2,
                     host->now());
}

Nanos WindowHost::now() {
  return static_cast<Nanos>(std::chrono::duration_cast<std::chrono::nanoseconds>(
                                std::chrono::steady_clock::now() - start_)
                                .count());
}

void WindowHost::waitUntil(Nanos until) {
  for (;;) {
    pumpEventsIfDue();
    showAnswerIfDrawn();
    Nanos t = now();
    if (framePending_ && t >= pendingSince_ + kDrawDelay) {
      showPendingFrame();
      t = now();
    }
    if (t >= until) return;
    Nanos sleep = std::min(until - t, kLongestSleep);
    if (framePending_) sleep = std::min(sleep, pendingSince_ + kDrawDelay - t);
    std::this_thread::sleep_for(std::chrono::nanoseconds(sleep));
  }
}

void WindowHost::speakerChanged(Nanos t, const pc::SpeakerState& state) {
  if (audio_) audio_->speakerChanged(t, state);
}

// Frames that begin one after another without a wait between (the machine ran late while the
// game computed) all show the same picture: only the last is drawn.
void WindowHost::frameStarted(uint64_t frameNumber) {
  framePending_ = true;
  pendingFrame_ = frameNumber;
  lastFrame_ = frameNumber;
  pendingSince_ = now();
}

void WindowHost::showPendingFrame() {
  framePending_ = false;
  showFrame(pendingFrame_);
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

  // The text cursor blinks at a sixteenth of the frame rate, as on the EGA and VGA.
  const bool blinkOn = ((frameNumber >> 3) & 1) == 0;
  const uint64_t changes = pc::pictureChangeCount();
  const bool blinkShows = pc::adapterMode() == pc::VideoMode::Text80x25;
  if (!redraw_ && changes == renderedChanges_ && (!blinkShows || blinkOn == renderedBlinkOn_))
    return;
  renderedChanges_ = changes;
  renderedBlinkOn_ = blinkOn;
  const pc::FrameSize size = pc::renderFrame(next_.data(), blinkOn);
  const size_t pixels = static_cast<size_t>(size.width) * static_cast<size_t>(size.height);
  const bool same = size.width == shownSize_.width && size.height == shownSize_.height &&
                    std::memcmp(next_.data(), shown_.data(), pixels * sizeof(uint32_t)) == 0;
  if (same && !redraw_) return;
  std::swap(next_, shown_);  // next_ now holds the frame on the screen until this one is drawn
  previousSize_ = shownSize_;
  shownSize_ = size;
  draw();
}

sdl::PictureLayout WindowHost::currentLayout() const {
  int outputWidth = 0, outputHeight = 0;
  presenter_->outputSize(outputWidth, outputHeight);
  const int frameWidth = shownSize_.width > 0 ? shownSize_.width : pc::kMaxFrameWidth;
  const int frameHeight = shownSize_.height > 0 ? shownSize_.height : pc::kMaxFrameHeight;
  return sdl::layoutPicture(outputWidth, outputHeight, frameWidth, frameHeight,
                            options_.integerScale);
}

void WindowHost::draw() {
  if (shownSize_.width <= 0 || shownSize_.height <= 0) return;
  const bool sameSize = previousSize_.width == shownSize_.width &&
                        previousSize_.height == shownSize_.height;
  presenter_->present(shown_.data(), shownSize_.width, shownSize_.height,
                      redraw_ || !sameSize ? nullptr : next_.data());
  redraw_ = false;
  previousSize_ = shownSize_;
}

void WindowHost::pumpEventsIfDue() {
  if (now() - lastPump_ >= kPumpInterval) pumpEvents();
}

void WindowHost::pumpEvents() {
  lastPump_ = now();
  SDL_Event event;
  while (SDL_PollEvent(&event) != 0) handleEvent(event);
  if (redraw_) draw();
}

void WindowHost::handleEvent(const SDL_Event& event) {
  switch (event.type) {
    case SDL_QUIT:
      // Closing the window ends the program at once, wherever the game is.
      throw pc::MachineStop{0};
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
    case SDL_MOUSEBUTTONUP:
      handleMouse(event.button.x, event.button.y, SDL_GetMouseState(nullptr, nullptr));
      awaitAnswer();
      break;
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
      pc::keyboardPushCharacter(result.code);
      awaitAnswer();
      break;
    case KeyAction::Extended:
      pc::keyboardPushExtended(result.code);
      awaitAnswer();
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
  for (size_t i = 0; i < count; ++i) pc::keyboardPushCharacter(codes[i]);
  if (count > 0) awaitAnswer();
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
  int screenWidth = 0, screenHeight = 0;
  mouseScreenSize(screenWidth, screenHeight);
  int x = 0, y = 0;
  sdl::outputToScreen(p, screenWidth, screenHeight, ox, oy, x, y);
  pc::mouseSetState(x, y, mouseButtons_);
  updateCursor();
}

// The game draws its own pointer; over the picture the desktop's pointer would be a second one,
// so it hides while the game shows its own.
void WindowHost::updateCursor() {
  const bool hide = mouseOverPicture_ && pc::mousePointerVisible();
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
  if (shownSize_.width <= 0 || shownSize_.height <= 0) return;
  const std::string name = firstFreeName("dodevoz-%03d.png");
  std::string error;
  if (name.empty()) {
    std::cerr << "dodevoz: no free screenshot name (dodevoz-001.png to dodevoz-999.png)\n";
    return;
  }
  std::vector<uint32_t> picture(static_cast<size_t>(kShotWidth) * kShotHeight);
  sdl::scaleFrame(shown_.data(), shownSize_.width, shownSize_.height, picture.data(), kShotWidth,
                  kShotHeight);
  if (!writePng(name, picture.data(), kShotWidth, kShotHeight, error)) {
    std::cerr << "dodevoz: " << error << '\n';
    return;
  }
  std::cout << "dodevoz: saved a screenshot to " << name << std::endl;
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

// The video drivers that show a picture to someone, in SDL's own order of preference. SDL would
// otherwise fall back to its invisible off-screen driver when there is no display. Wayland is
// asked only where a Wayland session can be (its library complains aloud otherwise).
void chooseDisplayDrivers() {
  const char* asked = std::getenv("SDL_VIDEODRIVER");
  if (asked != nullptr && *asked != 0) return;  // the user's choice stands
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  const bool waylandPossible = (wayland != nullptr && *wayland != 0) || (runtime != nullptr && *runtime != 0);
  SDL_SetHint(SDL_HINT_VIDEODRIVER, waylandPossible ? "x11,wayland,KMSDRM" : "x11,KMSDRM");
}

#ifndef DODEVOZ_APP_ID
#define DODEVOZ_APP_ID "dodevoz"
#endif

// The window's class on X11 and its application id on Wayland are the name of the game's desktop
// entry, so that the desktop shows the entry's name and icon for the window. SDL reads them from
// these variables; a user's own choice stands.
void nameTheWindowForTheDesktop() {
  ::setenv("SDL_VIDEO_X11_WMCLASS", DODEVOZ_APP_ID, 0);
  ::setenv("SDL_VIDEO_WAYLAND_WMCLASS", DODEVOZ_APP_ID, 0);
  SDL_SetHint(SDL_HINT_APP_NAME, "DODEVOZ");
}

void reportNoDisplay(const std::string& reason) {
  std::string line = reason;
  std::replace(line.begin(), line.end(), '\n', ' ');
  std::cerr << "dodevoz: no display available (" << line
            << "); run with --headless for a run without a window" << std::endl;
}

}  // namespace

int runWindow(const Options& options, Program program) {
  chooseDisplayDrivers();
  nameTheWindowForTheDesktop();
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    reportNoDisplay(SDL_GetError());
    return 1;
  }
  int status = 0;
  {
    // The window's own settings of the last run; the command line wins over them.
    SettingsFile settingsFile(settingsPath());
    const WindowSettings saved = settingsFile.load(std::cerr);
    const WindowSettings start = settingsAtStart(saved, options);
    Options windowOptions = options;
    windowOptions.scale = start.scale;
    windowOptions.fullscreen = start.fullscreen;
    windowOptions.integerScale = start.integerScale;
    windowOptions.mute = start.mute;
    WindowHost window(windowOptions, start.windowWidth, start.windowHeight);
    std::string error;
    if (!window.openWindow(error)) {
      reportNoDisplay(error);
      status = 1;
    } else {
      window.openAudio();
      const pc::PoweredOn machine(
          window, {.retraceAvailable = !options.unpaced,
                   .tickCountAtPowerOn = pc::tickCountAtTimeOfDay(localTimeOfDay())});
      try {
        program();
      } catch (const pc::MachineStop& stop) {
        status = stop.exitStatus;
      }
      settingsFile.save(settingsAtExit(saved, window.fullscreen(), window.windowedWidth(),
                                       window.windowedHeight()),
                        std::cerr);
    }
  }
  SDL_Quit();
  return status;
}

}  // namespace host

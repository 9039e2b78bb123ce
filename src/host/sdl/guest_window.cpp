// The native guest of a shared game: a window that shows the host's picture and plays its
// speaker, and sends this desktop's keys and mouse to the host, mapped to PC codes by the same
// key mapping as the game's own window. It runs no game. F11 and Alt+Enter toggle full screen and
// F12 saves a screenshot, as in the game's window. How the guest stands (connected or not,
// watching or playing, the round trip to the host) it shows in the window's margin, in the words
// of the browser's guest page, and in its title.
#include "host/sdl/guest_window.h"

#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "host/remote/guest_link.h"
#include "host/sdl/key_mapping.h"
#include "host/sdl/margin_text.h"
#include "host/sdl/picture_layout.h"
#include "host/sdl/presenter.h"
#include "host/sdl/sdl_keys.h"
#include "host/sdl/speaker_audio.h"
#include "host/sdl/window_settings.h"
#include "host/sdl/window_setup.h"
#include "pc/host_api.h"

namespace host {
namespace {

using sdl::KeyAction;

// The host's speaker is heard this long after it changed there: the network's jitter plus the
// sound device's own block.
constexpr remote::GuestNanos kAudioDelay = 60'000'000;
constexpr int kIdleWaitMs = 2;
// The window before the host's first picture: black, of the size of the game's VGA screen.
constexpr int kNoPictureWidth = 640;
constexpr int kNoPictureHeight = 480;
// The colours of the guest page's state: the link, the role, the rest.
constexpr uint32_t kLinkColour = 0xDDDDDD;
constexpr uint32_t kRoleColour = 0x99CCFF;
constexpr uint32_t kOtherColour = 0xAAAAAA;

// The state as the browser's guest page words it: the link, the role once the host has given
// one, and the round trip while connected. An ended game is only that. The page's ellipsis is
// three dots: code page 437 has none.
std::vector<sdl::TextPiece> stateText(const remote::LinkState& s) {
  using Stage = remote::LinkState::Stage;
  switch (s.stage) {
    case Stage::Ended:
      return {{"The game has ended", kLinkColour}};
    case Stage::Refused:
      return {{"Refused: " + s.reason, kLinkColour}};
    case Stage::Lost:
      return {{"Connection lost; joining again...", kLinkColour}};
    case Stage::Connecting:
      return {{"Connecting...", kLinkColour}};
    case Stage::Connected:
      break;
  }
  std::vector<sdl::TextPiece> text{{"Connected", kLinkColour}};
  if (s.welcomed) {
    text.push_back({s.role == remote::Role::Play ? "Playing" : "Watching", kRoleColour});
  }
  if (s.roundTripMs >= 0) {
    char rtt[48];
    std::snprintf(rtt, sizeof rtt, "Round trip %.1f ms", s.roundTripMs);
    text.push_back({rtt, kOtherColour});
  }
  return text;
}

class GuestWindow {
 public:
  explicit GuestWindow(const Options& options) : options_(options) {}
  ~GuestWindow() {
    if (audioDevice_ != 0) SDL_CloseAudioDevice(audioDevice_);
    presenter_.reset();
    if (window_ != nullptr) SDL_DestroyWindow(window_);
  }
  GuestWindow(const GuestWindow&) = delete;
  GuestWindow& operator=(const GuestWindow&) = delete;

  bool open(std::string& error);
  void openAudio();
  int run(const remote::Invitation& invitation);

 private:
  static void audioCallback(void* self, Uint8* stream, int length);
  bool handle(const SDL_Event& event);  // false: the window was closed
  void handleKey(const SDL_KeyboardEvent& key);
  void handleMouse(int windowX, int windowY, uint32_t sdlButtons);
  void showPicture();
  void draw();
  void showState();

  Options options_;
  SDL_Window* window_ = nullptr;
  std::unique_ptr<sdl::Presenter> presenter_;
  SDL_AudioDeviceID audioDevice_ = 0;
  std::unique_ptr<sdl::SpeakerAudio> audio_;
  std::unique_ptr<remote::GuestLink> link_;

  remote::PictureDecoder picture_;
  std::vector<uint32_t> frame_;
  std::vector<uint32_t> blank_ =
      std::vector<uint32_t>(static_cast<size_t>(kNoPictureWidth) * kNoPictureHeight, 0);
  std::vector<pc::SpeakerChange> speaker_;
  bool leftAltHeld_ = false;
  std::string title_;
  std::string said_;
  std::vector<sdl::TextPiece> stateText_;
  sdl::MarginPicture margin_;
};

bool GuestWindow::open(std::string& error) {
  SDL_Rect desktop{0, 0, 1280, 1024};
  if (SDL_GetDisplayUsableBounds(0, &desktop) != 0) SDL_GetDisplayBounds(0, &desktop);
  int width = 0, height = 0;
  sdl::initialWindowSize(options_.scale, desktop.w, desktop.h, width, height, sdl::kMarginTextRoom);
  window_ = sdl::openHiddenWindow("DODEVOZ (guest)", width, height, options_.fullscreen, error);
  if (window_ == nullptr) return false;
  presenter_ = sdl::openPresenter(window_, options_.integerScale, error);
  if (!presenter_) return false;
  SDL_ShowWindow(window_);
  SDL_StartTextInput();
  return true;
}

void GuestWindow::openAudio() {
  if (options_.mute) return;
  const sdl::SoundDevice device = sdl::openSoundDevice(&GuestWindow::audioCallback, this);
  audioDevice_ = device.id;
  if (audioDevice_ == 0) return;  // no sound device: a silent guest
  // The changes come already delayed to the guest's clock; the device needs only its block.
  audio_ = std::make_unique<sdl::SpeakerAudio>(device.sampleRate, device.blockNanos + 4'000'000);
}

void GuestWindow::audioCallback(void* self, Uint8* stream, int length) {
  auto* guest = static_cast<GuestWindow*>(self);
  // The changes carry their time of hearing; the device plays them `latency` behind.
  guest->audio_->fill(reinterpret_cast<int16_t*>(stream), static_cast<size_t>(length) / 2,
                      guest->link_ ? guest->link_->now() : 0);
}

int GuestWindow::run(const remote::Invitation& invitation) {
  link_ = remote::GuestLink::open(invitation, kAudioDelay);
  if (audioDevice_ != 0) SDL_PauseAudioDevice(audioDevice_, 0);
  showState();
  for (;;) {
    // Polled, with a short sleep between, as the game's window does: SDL's own waiting for
    // events wakes itself through the window, which races with the window's end.
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0) {
      if (!handle(event)) return 0;
    }
    SDL_Delay(kIdleWaitMs);
    if (link_->takePicture(picture_)) showPicture();
    speaker_.clear();
    link_->takeSpeaker(speaker_);
    if (audio_) {
      for (const pc::SpeakerChange& c : speaker_) audio_->speakerChanged(c.t, c.state);
    }
    showState();
  }
}

bool GuestWindow::handle(const SDL_Event& event) {
  switch (event.type) {
    case SDL_QUIT:
      return false;
    case SDL_KEYDOWN:
      leftAltHeld_ = (event.key.keysym.mod & KMOD_LALT) != 0;
      handleKey(event.key);
      break;
    case SDL_KEYUP:
      leftAltHeld_ = (event.key.keysym.mod & KMOD_LALT) != 0;
      break;
    case SDL_TEXTINPUT: {
      uint8_t codes[SDL_TEXTINPUTEVENT_TEXT_SIZE];
      const size_t count = sdl::textToCodes(event.text.text, leftAltHeld_, codes, sizeof codes);
      for (size_t i = 0; i < count; ++i) link_->sendKey(false, codes[i]);
      break;
    }
    case SDL_MOUSEMOTION:
      handleMouse(event.motion.x, event.motion.y, event.motion.state);
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      handleMouse(event.button.x, event.button.y, SDL_GetMouseState(nullptr, nullptr));
      break;
    case SDL_WINDOWEVENT:
      if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) presenter_->windowResized();
      if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
          event.window.event == SDL_WINDOWEVENT_EXPOSED ||
          event.window.event == SDL_WINDOWEVENT_RESTORED) {
        draw();
      }
      break;
    case SDL_RENDER_TARGETS_RESET:
    case SDL_RENDER_DEVICE_RESET:
      margin_ = {};  // its texture may be lost with the rest: given to the presenter again
      draw();
      break;
    default:
      break;
  }
  return true;
}

void GuestWindow::handleKey(const SDL_KeyboardEvent& key) {
  char letter = 0;
  const sdl::Key k = sdl::keyFromSdl(key.keysym, letter);
  const sdl::KeyResult result = sdl::mapKeyDown(k, letter, sdl::modifiersFromSdl(key.keysym.mod));
  switch (result.action) {
    case KeyAction::None:
    case KeyAction::PrintScreen:  // printing the screen is the host's business
      break;
    case KeyAction::Character:
      link_->sendKey(false, result.code);
      break;
    case KeyAction::Extended:
      link_->sendKey(true, result.code);
      break;
    case KeyAction::ToggleFullscreen:
      if (key.repeat == 0) {
        const bool full = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) != 0;
        SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
        presenter_->windowResized();
        draw();
      }
      break;
    case KeyAction::Screenshot:
      if (key.repeat == 0 && picture_.hasPicture()) {
        sdl::saveScreenshot(frame_.data(), picture_.picture().width, picture_.picture().height);
      }
      break;
  }
}

// The pointer through the letterbox onto the game's mouse screen, as the host's window does it.
void GuestWindow::handleMouse(int windowX, int windowY, uint32_t sdlButtons) {
  if (!picture_.hasPicture()) return;
  int windowWidth = 0, windowHeight = 0;
  SDL_GetWindowSize(window_, &windowWidth, &windowHeight);
  int outputWidth = 0, outputHeight = 0;
  presenter_->outputSize(outputWidth, outputHeight);
  if (windowWidth <= 0 || windowHeight <= 0) return;
  const double ox = (windowX + 0.5) * outputWidth / windowWidth;
  const double oy = (windowY + 0.5) * outputHeight / windowHeight;
  const sdl::PictureLayout layout =
      sdl::layoutPicture(outputWidth, outputHeight, picture_.picture().width,
                         picture_.picture().height, options_.integerScale);
  int x = 0, y = 0;
  sdl::outputToScreen(layout.picture, picture_.mouseWidth(), picture_.mouseHeight(), ox, oy, x, y);
  const auto buttons = static_cast<uint8_t>(((sdlButtons & SDL_BUTTON_LMASK) != 0 ? 1 : 0) |
                                            ((sdlButtons & SDL_BUTTON_RMASK) != 0 ? 2 : 0));
  link_->sendMouse(x, y, buttons);
}

void GuestWindow::showPicture() {
  const remote::IndexedPicture& p = picture_.picture();
  frame_.resize(static_cast<size_t>(p.width) * static_cast<size_t>(p.height));
  picture_.toRgb(frame_.data());
  draw();
}

// The picture (black until the host's first one comes), and the state in the margin beside it,
// laid out for the window's present size.
void GuestWindow::draw() {
  const bool has = picture_.hasPicture();
  const uint32_t* frame = has ? frame_.data() : blank_.data();
  const int width = has ? picture_.picture().width : kNoPictureWidth;
  const int height = has ? picture_.picture().height : kNoPictureHeight;
  int outputWidth = 0, outputHeight = 0;
  presenter_->outputSize(outputWidth, outputHeight);
  const sdl::PictureLayout layout =
      sdl::layoutPicture(outputWidth, outputHeight, width, height, options_.integerScale);
  sdl::MarginPicture margin =
      sdl::marginText(outputWidth, outputHeight, layout.picture, stateText_);
  if (margin != margin_) {
    margin_ = std::move(margin);
    presenter_->setMarginPicture(margin_);
  }
  presenter_->present(frame, width, height, nullptr);
}

// The state beside the picture, as it changes: in the window's margin, in its title, and on
// standard output (connected or not, watching or playing; the round trip in the margin and the
// title only).
void GuestWindow::showState() {
  const remote::LinkState s = link_->state();
  std::vector<sdl::TextPiece> text = stateText(s);
  if (text != stateText_) {
    stateText_ = std::move(text);
    draw();
  }
  std::string said;  // what the guest says of itself on standard output, as it changes
  switch (s.stage) {
    case remote::LinkState::Stage::Connecting:
      said = "connecting";
      break;
    case remote::LinkState::Stage::Connected:
      said = "connected";
      if (s.welcomed) said += s.role == remote::Role::Play ? ", playing" : ", watching";
      break;
    case remote::LinkState::Stage::Lost:
      said = "connection lost, joining again";
      break;
    case remote::LinkState::Stage::Refused:
      said = "refused: " + s.reason;
      break;
    case remote::LinkState::Stage::Ended:
      said = "The game has ended";
      break;
  }
  if (said != said_) {
    said_ = said;
    std::cout << "dodevoz: " << said << std::endl;
  }
  std::string title = "DODEVOZ (guest: " + said;
  if (s.stage == remote::LinkState::Stage::Connected && s.roundTripMs >= 0) {
    char rtt[32];
    std::snprintf(rtt, sizeof rtt, ", %.1f ms", s.roundTripMs);
    title += rtt;
  }
  title += ")";
  if (title == title_) return;
  title_ = title;
  SDL_SetWindowTitle(window_, title.c_str());
}

}  // namespace

int runGuestWindow(const Options& options) {
  remote::Invitation invitation;
  std::string error;
  if (!remote::parseInvitation(options.remoteJoin, invitation, error)) {
    std::cerr << "dodevoz: --remote-join: " << error << '\n';
    return 2;
  }
  sdl::chooseDisplayDrivers();
  sdl::nameTheWindowForTheDesktop();
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    sdl::reportNoDisplay(SDL_GetError());
    return 1;
  }
  // The window's settings (scale, full screen, integer scale, mute) hold for the guest's window
  // too, the command line winning; the guest leaves the file as it was: the size it would keep
  // is the guest's, with its margin, not the game's window's.
  Options settled = options;
  SettingsFile settingsFile(settingsPath());
  static_cast<WindowOptions&>(settled) = settingsAtStart(settingsFile.load(std::cerr), options);
  int status = 0;
  {
    GuestWindow window(settled);
    if (!window.open(error)) {
      sdl::reportNoDisplay(error);
      status = 1;
    } else {
      window.openAudio();
      status = window.run(invitation);
    }
  }
  SDL_Quit();
  return status;
}

}  // namespace host

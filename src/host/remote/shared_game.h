// The host's side of a shared game: a listener beside the window that serves the guest page and
// streams the machine to up to kMaxGuests guests over WebSocket (Boost.Beast on Boost.Asio), on
// a thread of its own. The game's thread hands it each new picture and every speaker change and
// takes the playing guest's input from it; it never waits for a guest.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "host/remote/protocol.h"

namespace host::remote {

constexpr int kMaxGuests = 8;

struct ShareSettings {
  std::string address;            // "" or "0.0.0.0": every address
  uint16_t port = 0;              // 0: a free port
  Role firstGuest = Role::Play;   // what the first guest may do; the others watch
  std::string pageFolder;         // the guest page's files
  std::vector<uint32_t> palette;  // the adapter's colours
  // Called from the listener's thread when a guest's input is waiting or a guest came or went:
  // the game's thread may be asleep while the game waits for a key, and must wake to take it.
  std::function<void()> wake;
};

// One input of a playing guest, in the order it came.
struct GuestInput {
  enum class Type { Character, Extended, Mouse } type = Type::Character;
  uint8_t code = 0;      // Character, Extended
  int16_t x = 0, y = 0;  // Mouse
  uint8_t buttons = 0;   // Mouse
};

class SharedGame {
 public:
  // Starts listening. Null, with the one-line reason, when the address cannot be had.
  static std::unique_ptr<SharedGame> open(const ShareSettings& settings, std::string& error);
  // Tells every guest "The game has ended", lets them have it for a short while, and stops.
  virtual ~SharedGame() = default;

  // The link a guest opens: http://ADDR:PORT/#TOKEN.
  virtual std::string inviteLink() const = 0;
  virtual uint16_t port() const = 0;
  // Guests connected now.
  virtual int guestCount() const = 0;

  // The game's thread, after presenting a frame that changed: the picture as rendered
  // (0x00RRGGBB), the mouse driver's screen, the machine time and the screen's name. Copies it
  // and returns at once.
  struct Shown {
    const uint32_t* rgb;
    int width, height;
    int mouseWidth, mouseHeight;
    uint64_t time;
    std::string screen;
  };
  virtual void pictureShown(const Shown& shown) = 0;
  virtual void speakerChanged(pc::Nanos t, const pc::SpeakerState& state) = 0;
  // The game's thread: the playing guest's input since the last call, appended to `input`.
  virtual void takeInput(std::vector<GuestInput>& input) = 0;
};

// The machine's first address that is not a loopback one (IPv4), or "127.0.0.1" when it has
// none: the address an invitation names when the host listens on every address.
std::string firstOutsideAddress();

}  // namespace host::remote

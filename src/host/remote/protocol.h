// The messages between the host of a shared game and its guests. Each is one binary WebSocket
// message: its kind (one byte), the length of what follows (four bytes, little-endian), then
// that many bytes. Numbers are little-endian; times are the host's machine time in nanoseconds.
//
//   host to guest
//     Welcome   role (0 watch, 1 play), the host's machine time now
//     Picture   the whole picture: time, width, height, the mouse driver's screen (width,
//               height: the game's own coordinates), palette (count, then R G B each), the
//               screen's name (length, bytes), then every pixel's palette index, zlib-compressed
//     Rows      what changed since the last picture: time, count of bands, each band's first
//               row and row count, then the pixels of all bands in order, each as its XOR with
//               the same pixel of the picture before, zlib-compressed
//     Screen    the screen's name, when it changed without a new picture
//     Speaker   count, then each change: time, sounding (0/1), the timer's divisor
//     Pong      the stamp of the guest's Ping, sent back at once
//     Ended     why the game is over for this guest, as text
//   guest to host
//     Key        a PC key: extended (0: a character code, 1: a scan code after 0), the code
//     BrowserKey a browser's key press, which the host maps as its own page does: modifiers
//                (shift 1, ctrl 2, alt 4, meta 8), the KeyboardEvent's key and code (length, bytes)
//     Mouse      x, y (signed, in pixels of the game's mouse screen), buttons (left 1, right 2)
//     Ping       a stamp of the guest's own clock, for the round-trip time
//
// A guest's message is read by readGuestMessage, which takes nothing on trust: a kind a guest
// may not send, a length that does not match, a message longer than any a guest sends, or a
// field out of range is refused with its reason, and the host closes that guest.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "pc/host_api.h"

namespace host::remote {

enum class Kind : uint8_t {
  Welcome = 1,
  Picture = 2,
  Rows = 3,
  Screen = 4,
  Speaker = 5,
  Pong = 6,
  Ended = 7,
  Key = 32,
  BrowserKey = 33,
  Mouse = 34,
  Ping = 35,
};

enum class Role : uint8_t { Watch = 0, Play = 1 };

constexpr size_t kHeaderSize = 5;
// The longest message a guest sends (a browser key with the longest names).
constexpr size_t kMaxKeyName = 32;
constexpr size_t kMaxGuestMessage = kHeaderSize + 3 + 2 * kMaxKeyName;
// The longest message a host sends: a whole picture that did not compress, with its palette.
constexpr size_t kMaxPictureWidth = 640, kMaxPictureHeight = 400;
constexpr size_t kMaxHostMessage = 1 << 20;
constexpr size_t kMaxScreenName = 32;
constexpr size_t kMaxPalette = 256;

namespace modifier {
constexpr uint8_t Shift = 1, Ctrl = 2, Alt = 4, Meta = 8;
}

struct GuestMessage {
  Kind kind = Kind::Ping;
  bool extended = false;  // Key
  uint8_t code = 0;       // Key
  uint8_t modifiers = 0;  // BrowserKey
  std::string keyName;    // BrowserKey: KeyboardEvent.key
  std::string codeName;   // BrowserKey: KeyboardEvent.code
  int16_t x = 0, y = 0;   // Mouse
  uint8_t buttons = 0;    // Mouse
  uint64_t stamp = 0;     // Ping
};

// Reads one whole message from a guest. False with the reason when it is not one a guest may send.
bool readGuestMessage(const uint8_t* data, size_t size, GuestMessage& message, std::string& reason);

// Writes messages. Each starts a message of its kind and fills in its length at finish().
class MessageWriter {
 public:
  explicit MessageWriter(Kind kind);
  void u8(uint8_t v) { out_.push_back(static_cast<char>(v)); }
  void u16(uint16_t v);
  void i16(int16_t v) { u16(static_cast<uint16_t>(v)); }
  void u64(uint64_t v);
  void text(const std::string& s);  // length (one byte), then the bytes; at most 255
  void bytes(const void* data, size_t size);
  std::string finish();

 private:
  std::string out_;
};

// Reads the fields of one message in order; any read past its end makes ok() false.
class MessageReader {
 public:
  MessageReader(const uint8_t* data, size_t size) : p_(data), end_(data + size) {}
  uint8_t u8();
  uint16_t u16();
  int16_t i16() { return static_cast<int16_t>(u16()); }
  uint64_t u64();
  std::string text(size_t limit);     // length (one byte), then the bytes
  const uint8_t* rest(size_t& size);  // everything not read yet
  bool ok() const { return ok_; }
  bool atEnd() const { return ok_ && p_ == end_; }

 private:
  bool take(size_t n);
  const uint8_t* p_;
  const uint8_t* end_;
  bool ok_ = true;
};

// The kind and payload of a whole message: false when the header is missing or its length is not
// what the message holds.
bool splitMessage(const uint8_t* data, size_t size, Kind& kind, const uint8_t*& payload,
                  size_t& payloadSize);

// The guest's messages, as the native guest writes them (the page writes the same bytes).
std::string keyMessage(bool extended, uint8_t code);
std::string browserKeyMessage(uint8_t modifiers, const std::string& key, const std::string& code);
std::string mouseMessage(int16_t x, int16_t y, uint8_t buttons);
std::string pingMessage(uint64_t stamp);

// Host messages that carry no picture.
std::string welcomeMessage(Role role, uint64_t now);
std::string screenMessage(const std::string& name);
std::string pongMessage(uint64_t stamp);
std::string endedMessage(const std::string& why);

// The speaker's changes as the machine gives them, each at its machine time.
std::string speakerMessage(const std::vector<pc::SpeakerChange>& changes);
// The most changes one Speaker message carries; more are sent in several.
constexpr size_t kMaxSpeakerChanges = 4096;

}  // namespace host::remote

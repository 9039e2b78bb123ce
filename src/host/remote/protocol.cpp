/*
 * Builds and reads the binary messages, field by field and independent of the machine's byte
 * order. A MessageWriter reserves the header, appends the fields and fills in the length in
 * finish. On the way in, splitMessage checks the header against the real size, and a MessageReader
 * walks the payload. A failed read makes the reader stay failed and return zeros or empty text, so
 * callers can read several fields and check once afterwards. Each message function and its reader
 * must agree on field order, as nothing in the bytes names a field.
 */
#include "host/remote/protocol.h"

#include <cstring>

namespace host::remote {

MessageWriter::MessageWriter(Kind kind) : out_(kHeaderSize, '\0') {
  out_[0] = static_cast<char>(kind);
}

// Low byte first: 400 (0x0190) is written as 0x90, 0x01.
void MessageWriter::u16(uint16_t v) {
  u8(static_cast<uint8_t>(v));
  u8(static_cast<uint8_t>(v >> 8));
}

void MessageWriter::u64(uint64_t v) {
  for (int i = 0; i < 8; ++i) u8(static_cast<uint8_t>(v >> (8 * i)));
}

void MessageWriter::text(const std::string& s) {
  const size_t n = s.size() < 255 ? s.size() : 255;
  u8(static_cast<uint8_t>(n));
  out_.append(s, 0, n);
}

void MessageWriter::bytes(const void* data, size_t size) {
  out_.append(static_cast<const char*>(data), size);
}

std::string MessageWriter::finish() {
  // The length leaves out the header: a ping's 8-byte stamp gives the length bytes 8, 0, 0, 0.
  const auto length = static_cast<uint32_t>(out_.size() - kHeaderSize);
  for (int i = 0; i < 4; ++i) out_[1 + i] = static_cast<char>(length >> (8 * i));
  // The buffer is moved out, so a writer makes one message and is finished with.
  return std::move(out_);
}

// Checks for n more bytes without moving on; the caller advances p_. Comparing with the bytes left
// avoids forming a pointer beyond the end.
bool MessageReader::take(size_t n) {
  if (!ok_ || static_cast<size_t>(end_ - p_) < n) {
    ok_ = false;
    return false;
  }
  return true;
}

uint8_t MessageReader::u8() {
  if (!take(1)) return 0;
  return *p_++;
}

uint16_t MessageReader::u16() {
  if (!take(2)) return 0;
  const auto v = static_cast<uint16_t>(p_[0] | (p_[1] << 8));
  p_ += 2;
  return v;
}

uint64_t MessageReader::u64() {
  if (!take(8)) return 0;
  uint64_t v = 0;
  // Starts at the highest byte, which comes last in the message, and shifts it up as the lower
  // ones join.
  for (int i = 7; i >= 0; --i) v = (v << 8) | p_[i];
  p_ += 8;
  return v;
}

std::string MessageReader::text(size_t limit) {
  const size_t n = u8();
  // Clearing ok_ makes the take below fail too, so an overlong name gives empty text and fails the
  // message.
  if (n > limit) ok_ = false;
  if (!take(n)) return {};
  std::string s(reinterpret_cast<const char*>(p_), n);
  p_ += n;
  return s;
}

// Points into the message itself, so the bytes last only as long as the caller's buffer. After a
// failed read the size is 0.
const uint8_t* MessageReader::rest(size_t& size) {
  size = ok_ ? static_cast<size_t>(end_ - p_) : 0;
  const uint8_t* at = p_;
  p_ = end_;
  return at;
}

bool splitMessage(const uint8_t* data, size_t size, Kind& kind, const uint8_t*& payload,
                  size_t& payloadSize) {
  if (size < kHeaderSize) return false;
  const uint32_t length = static_cast<uint32_t>(data[1]) | (static_cast<uint32_t>(data[2]) << 8) |
                          (static_cast<uint32_t>(data[3]) << 16) |
                          (static_cast<uint32_t>(data[4]) << 24);
  // The length must match exactly: both a message cut short and one with extra bytes are refused.
  if (length != size - kHeaderSize) return false;
  // Any byte value is accepted as a kind here; readGuestMessage sorts out the unknown ones in its
  // default case.
  kind = static_cast<Kind>(data[0]);
  payload = data + kHeaderSize;
  payloadSize = length;
  return true;
}

namespace {

bool refuse(std::string& reason, const char* why) {
  reason = why;
  return false;
}

bool isHostKind(uint8_t kind) {
  return kind >= static_cast<uint8_t>(Kind::Welcome) && kind <= static_cast<uint8_t>(Kind::Ended);
}

// A key's name as a browser gives it: printable ASCII or UTF-8, nothing below a space.
bool plainName(const std::string& name) {
  for (unsigned char c : name)
    if (c < 0x20 || c == 0x7F) return false;
  return true;
}

}  // namespace

// Range checks run only while in.ok() holds, so a message that ends early is reported by the final
// length check and not by a misleading field reason. On false, `message` may be partly filled and
// is not to be used.
bool readGuestMessage(const uint8_t* data, size_t size, GuestMessage& message,
                      std::string& reason) {
  // The limit is 5 + 3 + 2 x 32 = 72 bytes: the header, the modifiers with two length bytes, and
  // two full names.
  if (size > kMaxGuestMessage) return refuse(reason, "message too long");
  Kind kind;
  const uint8_t* payload = nullptr;
  size_t length = 0;
  if (!splitMessage(data, size, kind, payload, length)) {
    return refuse(reason, "message length does not match its header");
  }
  if (isHostKind(data[0])) return refuse(reason, "a message only the host sends");
  MessageReader in(payload, length);
  message = GuestMessage{};
  message.kind = kind;
  switch (kind) {
    case Kind::Key: {
      const uint8_t form = in.u8();
      message.code = in.u8();
      if (in.ok() && form > 1) return refuse(reason, "key form out of range");
      if (in.ok() && message.code == 0) return refuse(reason, "key code 0");
      message.extended = form == 1;
      break;
    }
    case Kind::BrowserKey:
      message.modifiers = in.u8();
      // 15 is all four modifier bits together (1 + 2 + 4 + 8).
      if (in.ok() && message.modifiers > 15) return refuse(reason, "unknown key modifiers");
      message.keyName = in.text(kMaxKeyName);
      message.codeName = in.text(kMaxKeyName);
      if (in.ok() && (!plainName(message.keyName) || !plainName(message.codeName))) {
        return refuse(reason, "control character in a key name");
      }
      break;
    case Kind::Mouse:
      message.x = in.i16();
      message.y = in.i16();
      message.buttons = in.u8();
      if (in.ok() && message.buttons > 3) return refuse(reason, "mouse buttons out of range");
      break;
    case Kind::Ping:
      message.stamp = in.u64();
      break;
    default:
      return refuse(reason, "unknown message kind");
  }
  // Catches both fields that ran past the end and bytes left over after the last field.
  if (!in.atEnd()) return refuse(reason, "message fields do not fill its length");
  return true;
}

std::string keyMessage(bool extended, uint8_t code) {
  MessageWriter w(Kind::Key);
  w.u8(extended ? 1 : 0);
  w.u8(code);
  return w.finish();
}

std::string browserKeyMessage(uint8_t modifiers, const std::string& key, const std::string& code) {
  MessageWriter w(Kind::BrowserKey);
  w.u8(modifiers);
  // Cut to the length readGuestMessage accepts; a longer name would get the message refused.
  w.text(key.substr(0, kMaxKeyName));
  w.text(code.substr(0, kMaxKeyName));
  return w.finish();
}

std::string mouseMessage(int16_t x, int16_t y, uint8_t buttons) {
  MessageWriter w(Kind::Mouse);
  w.i16(x);
  w.i16(y);
  w.u8(buttons);
  return w.finish();
}

std::string pingMessage(uint64_t stamp) {
  MessageWriter w(Kind::Ping);
  w.u64(stamp);
  return w.finish();
}

std::string welcomeMessage(Role role, uint64_t now) {
  MessageWriter w(Kind::Welcome);
  w.u8(static_cast<uint8_t>(role));
  w.u64(now);
  return w.finish();
}

std::string screenMessage(const std::string& name) {
  MessageWriter w(Kind::Screen);
  w.text(name.substr(0, kMaxScreenName));
  return w.finish();
}

std::string pongMessage(uint64_t stamp) {
  MessageWriter w(Kind::Pong);
  w.u64(stamp);
  return w.finish();
}

std::string endedMessage(const std::string& why) {
  MessageWriter w(Kind::Ended);
  // Written without a length byte, so the text may pass 255 bytes; the header's length marks its
  // end.
  w.bytes(why.data(), why.size());
  return w.finish();
}

std::string speakerMessage(const std::vector<pc::SpeakerChange>& changes) {
  MessageWriter w(Kind::Speaker);
  // Changes beyond the first 4096 are left out, so a caller with a longer list has to pass the
  // rest in further calls. A full message takes 5 + 2 + 4096 x 11 = 45063 bytes.
  const size_t n = changes.size() < kMaxSpeakerChanges ? changes.size() : kMaxSpeakerChanges;
  w.u16(static_cast<uint16_t>(n));
  for (size_t i = 0; i < n; ++i) {
    w.u64(changes[i].t);
    w.u8(changes[i].state.sounding ? 1 : 0);
    w.u16(changes[i].state.divisor);
  }
  return w.finish();
}

}  // namespace host::remote

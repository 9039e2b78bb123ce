// Fuzz target: the host's reader of what a guest of a shared game sends, fed any bytes.
//
// A message is either refused with a reason, or read into fields that are in range (key codes
// 1..255 in one of two forms, buttons 0..3, modifiers 0..15, key names of at most 32 bytes and
// no control characters) and that write back to exactly the bytes that were read.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "host/remote/protocol.h"

namespace {

using host::remote::Kind;

void fail(const char* what) {
  std::fprintf(stderr, "%s\n", what);
  std::abort();
}

std::string written(const host::remote::GuestMessage& m) {
  switch (m.kind) {
    case Kind::Key:
      return host::remote::keyMessage(m.extended, m.code);
    case Kind::BrowserKey:
      return host::remote::browserKeyMessage(m.modifiers, m.keyName, m.codeName);
    case Kind::Mouse:
      return host::remote::mouseMessage(m.x, m.y, m.buttons);
    case Kind::Ping:
      return host::remote::pingMessage(m.stamp);
    default:
      fail("a kind a guest does not send was read");
  }
  return {};
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  host::remote::GuestMessage m;
  std::string reason;
  if (!host::remote::readGuestMessage(data, size, m, reason)) {
    if (reason.empty()) fail("refused without a reason");
    return 0;
  }
  if (size > host::remote::kMaxGuestMessage) fail("a message longer than any guest sends was read");
  if (m.kind == Kind::Key && m.code == 0) fail("key code 0");
  if (m.buttons > 3 || m.modifiers > 15) fail("field out of range");
  if (m.keyName.size() > host::remote::kMaxKeyName || m.codeName.size() > host::remote::kMaxKeyName)
    fail("key name too long");
  for (unsigned char c : m.keyName + m.codeName)
    if (c < 0x20 || c == 0x7F) fail("control character in a key name");
  const std::string again = written(m);
  if (again.size() != size ||
      again.compare(0, size, reinterpret_cast<const char*>(data), size) != 0)
    fail("the message read does not write back to its bytes");
  return 0;
}

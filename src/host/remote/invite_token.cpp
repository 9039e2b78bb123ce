#include "host/remote/invite_token.h"

#include <sys/random.h>

#include <cstdint>

namespace host::remote {
namespace {

constexpr size_t kTokenBytes = 24;
constexpr char kBase64Url[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";

}  // namespace

std::string newInviteToken() {
  uint8_t bytes[kTokenBytes];
  size_t have = 0;
  while (have < kTokenBytes) {
    const ssize_t got = getrandom(bytes + have, kTokenBytes - have, 0);
    if (got <= 0) return {};
    have += static_cast<size_t>(got);
  }
  std::string token;
  for (size_t i = 0; i < kTokenBytes; i += 3) {  // 24 bytes: eight groups of three, no padding
    const uint32_t v = (uint32_t{bytes[i]} << 16) | (uint32_t{bytes[i + 1]} << 8) | bytes[i + 2];
    for (int shift = 18; shift >= 0; shift -= 6) token += kBase64Url[(v >> shift) & 63];
  }
  return token;
}

bool sameToken(const std::string& offered, const std::string& token) {
  // Every byte of the token is looked at whatever is offered; a length that differs only adds
  // to the difference.
  uint32_t difference = offered.size() == token.size() ? 0 : 1;
  for (size_t i = 0; i < token.size(); ++i) {
    const auto a = static_cast<uint8_t>(i < offered.size() ? offered[i] : 0);
    difference |= static_cast<uint32_t>(a ^ static_cast<uint8_t>(token[i]));
  }
  return difference == 0 && !token.empty();
}

}  // namespace host::remote

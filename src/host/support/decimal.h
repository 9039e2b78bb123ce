// Reading a plain decimal number from command-line and script text.
#pragma once
#include <cstdint>
#include <string_view>

namespace host {

// Decimal digits only (no sign, no spaces, no leading "+"); false when the text is empty, holds
// anything else, or its value is above `limit`.
inline bool parseDecimal(std::string_view text, uint64_t limit, uint64_t& value) {
  if (text.empty()) return false;
  uint64_t v = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
    uint64_t digit = static_cast<uint64_t>(c - '0');
    if (v > (limit - digit) / 10) return false;
    v = v * 10 + digit;
  }
  value = v;
  return true;
}

}  // namespace host

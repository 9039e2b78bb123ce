// Text from the command line or a script, made fit to be echoed in a one-line message.
#pragma once
#include <string>
#include <string_view>

namespace host {

// The text with every control character (and DEL) written as \xNN, so that a message naming it
// stays on one line and sends nothing but the text itself to the terminal. Other bytes, UTF-8
// included, stay as they are.
inline std::string printable(std::string_view text) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 32 || byte == 127) {
      out += "\\x";
      out += kHex[byte >> 4];
      out += kHex[byte & 15];
    } else {
      out += c;
    }
  }
  return out;
}

}  // namespace host

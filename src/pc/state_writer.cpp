#include "pc/state_writer.h"

#include <charconv>

#include "pc/text_grid.h"

namespace pc {
namespace {

// The numbers are written with std::to_chars straight into `out`: a replay's checks write the
// board's arrays every few seconds of play, and a string for each number was most of their cost.
template <typename Int>
void appendIntArray(std::string& out, const Int* values, int count) {
  out += '[';
  char digits[24];  // an int64_t: 19 digits and its sign
  for (int i = 0; i < count; ++i) {
    if (i > 0) out += ',';
    out.append(digits, std::to_chars(digits, digits + sizeof digits, values[i]).ptr);
  }
  out += ']';
}

// Printable ASCII other than the quote and the backslash: a string literal holds it as it is.
bool goesAsItIs(char c) { return c >= 0x20 && c < 0x7F && c != '"' && c != '\\'; }

// A JSON string literal of `text`: quotes, backslashes and control characters escaped; bytes
// that are not well-formed UTF-8 become U+FFFD, so the file is always valid JSON.
void appendJsonString(std::string& out, const std::string& text) {
  static const char kHex[] = "0123456789abcdef";
  out += '"';
  for (size_t i = 0; i < text.size();) {
    // A run of printable ASCII that needs no escape goes in whole: most of a state file's text.
    size_t plain = i;
    while (plain < text.size() && goesAsItIs(text[plain])) ++plain;
    if (plain > i) {
      out.append(text, i, plain - i);
      i = plain;
      continue;
    }
    const auto c = static_cast<unsigned char>(text[i]);
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\b': out += "\\b"; break;
      case '\f': out += "\\f"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      default:
        if (c < 0x20 || c == 0x7F) {
          out += "\\u00";
          out += kHex[c >> 4];
          out += kHex[c & 15];
        } else if (c < 0x80) {
          out += static_cast<char>(c);
        } else if (char32_t codePoint; const size_t n = decodeUtf8(text, i, codePoint)) {
          out.append(text, i, n);
          i += n;
          continue;
        } else {
          out += "\\ufffd";
        }
    }
    ++i;
  }
  out += '"';
}

}  // namespace

void StateWriter::key(const char* name) {
  if (!first_) out_ += ',';
  first_ = false;
  out_ += "\n  ";
  appendJsonString(out_, name);
  out_ += ": ";
}

void StateWriter::field(const char* name, int64_t value) {
  key(name);
  out_ += std::to_string(value);
}

void StateWriter::field(const char* name, const std::string& text) {
  key(name);
  appendJsonString(out_, text);
}

void StateWriter::intArray(const char* name, const int16_t* values, int count) {
  key(name);
  appendIntArray(out_, values, count);
}

void StateWriter::intArray(const char* name, const int64_t* values, int count) {
  key(name);
  appendIntArray(out_, values, count);
}

void StateWriter::intPair(const char* name, int a, int b) {
  key(name);
  out_ += '[' + std::to_string(a) + ", " + std::to_string(b) + ']';
}

void StateWriter::stringArray(const char* name, const std::string* texts, int count) {
  key(name);
  out_ += '[';
  for (int i = 0; i < count; ++i) {
    out_ += i > 0 ? ",\n    " : "\n    ";
    appendJsonString(out_, texts[i]);
  }
  out_ += count > 0 ? "\n  ]" : "]";
}

std::string StateWriter::finish() {
  std::string result = out_ + (first_ ? "}\n" : "\n}\n");
  out_.clear();
  out_ += '{';
  first_ = true;
  return result;
}

}  // namespace pc

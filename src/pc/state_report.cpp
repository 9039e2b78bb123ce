// The state file: the machine's own fields, then whatever the game reports.
#include "pc/state_report.h"

#include "pc/adapter.h"
#include "pc/bios_clock.h"
#include "pc/bios_video.h"
#include "pc/frame_clock.h"
#include "pc/text_grid.h"

namespace pc {
namespace {

template <typename Int>
void appendIntArray(std::string& out, const Int* values, int count) {
  out += '[';
  for (int i = 0; i < count; ++i) {
    if (i > 0) out += ',';
    out += std::to_string(values[i]);
  }
  out += ']';
}

GameStateReporter gameReporter = nullptr;

// Length of the well-formed UTF-8 sequence at s[i] (1..4), or 0 when it is not one: a stray
// continuation byte, a cut-off sequence, an overlong form, a surrogate or a code point past
// U+10FFFF.
size_t utf8SequenceLength(const std::string& s, size_t i) {
  const auto b0 = static_cast<unsigned char>(s[i]);
  size_t n;
  char32_t cp;
  if (b0 < 0x80) return 1;
  if (b0 >= 0xC2 && b0 <= 0xDF) {
    n = 2;
    cp = b0 & 0x1F;
  } else if (b0 >= 0xE0 && b0 <= 0xEF) {
    n = 3;
    cp = b0 & 0x0F;
  } else if (b0 >= 0xF0 && b0 <= 0xF4) {
    n = 4;
    cp = b0 & 0x07;
  } else {
    return 0;
  }
  if (i + n > s.size()) return 0;
  for (size_t k = 1; k < n; ++k) {
    const auto b = static_cast<unsigned char>(s[i + k]);
    if ((b & 0xC0) != 0x80) return 0;
    cp = cp << 6 | (b & 0x3F);
  }
  if ((n == 3 && cp < 0x800) || (n == 4 && (cp < 0x10000 || cp > 0x10FFFF))) return 0;
  if (cp >= 0xD800 && cp <= 0xDFFF) return 0;
  return n;
}

// A JSON string literal of `text`: quotes, backslashes and control characters escaped; bytes
// that are not well-formed UTF-8 become U+FFFD, so the file is always valid JSON.
void appendJsonString(std::string& out, const std::string& text) {
  static const char kHex[] = "0123456789abcdef";
  out += '"';
  for (size_t i = 0; i < text.size();) {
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
        } else if (const size_t n = utf8SequenceLength(text, i); n > 0) {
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

void setGameStateReporter(GameStateReporter reporter) { gameReporter = reporter; }

std::string machineStateJson() {
  StateWriter w;
  w.field("videoMode", static_cast<int64_t>(adapterMode()));
  w.field("frames", static_cast<int64_t>(framesBegun()));
  w.field("ticks", static_cast<int64_t>(tickCountNow()));
  uint8_t row = 0, column = 0;
  biosReadCursor(row, column);
  w.intPair("cursor", column + 1, row + 1);
  std::string rows[25];
  for (int r = 0; r < 25; ++r) rows[r] = textGridRowUtf8(r);
  w.stringArray("text", rows, 25);
  if (gameReporter != nullptr) gameReporter(w);
  return w.finish();
}

}  // namespace pc

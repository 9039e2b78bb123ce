/*
 * Parses JSON by recursive descent: value() picks the kind from the next character and calls
 * string() for text or itself for nested values, all advancing one shared position. A failure
 * returns false through every level and keeps the reason with its byte. parseJson() runs this once
 * over the text, and readJsonFile() turns a failure into a null value.
 */
#include "support/json.h"

#include "pc/text_grid.h"
#include "support/files.h"

namespace support {

namespace {

// The text is only viewed, so it must outlive the parser. pos never passes text.size(), beyond
// which substr() would throw.
struct Parser {
  std::string_view text;
  size_t pos = 0;
  std::string error;

  void skipBlanks() {
    while (pos < text.size() && (text[pos] == ' ' || text[pos] == '\n' || text[pos] == '\r' ||
                                 text[pos] == '\t'))
      ++pos;
  }
  // Returns false so that a caller can record the reason and give up in one statement.
  bool fail(const std::string& why) {
    if (error.empty()) error = why + " at byte " + std::to_string(pos);
    return false;
  }
  // Moves on only when the whole word matches, so a miss leaves pos where the next attempt needs
  // it.
  bool literal(std::string_view word) {
    if (text.substr(pos, word.size()) != word) return false;
    pos += word.size();
    return true;
  }

  // Builds the code high digit first: 00e9 gives 14 * 16 + 9 = 233.
  bool hex4(unsigned& cp) {
    if (pos + 4 > text.size()) return fail("short \\u escape");
    cp = 0;
    for (int i = 0; i < 4; ++i) {
      const char h = text[pos++];
      const int digit = h >= '0' && h <= '9'   ? h - '0'
                        : h >= 'a' && h <= 'f' ? h - 'a' + 10
                        : h >= 'A' && h <= 'F' ? h - 'A' + 10
                                               : -1;
      if (digit < 0) return fail("bad \\u escape");
      cp = cp * 16 + static_cast<unsigned>(digit);
    }
    return true;
  }

  // Starts on the opening quote and ends just past the closing one, appending to out as it goes.
  bool string(std::string& out) {
    if (pos >= text.size() || text[pos] != '"') return fail("expected a string");
    ++pos;
    while (pos < text.size() && text[pos] != '"') {
      char c = text[pos++];
      if (c != '\\') {
        out += c;
        continue;
      }
      if (pos >= text.size()) return fail("unfinished escape");
      const char e = text[pos++];
      switch (e) {
        case 'n': out += '\n'; break;
        case 't': out += '\t'; break;
        case 'r': out += '\r'; break;
        case 'b': out += '\b'; break;
        case 'f': out += '\f'; break;
        case 'u': {
          unsigned cp = 0;
          if (!hex4(cp)) return false;
          // A pair of surrogates is one character beyond the Basic Multilingual Plane.
          if (cp >= 0xD800 && cp < 0xDC00 && text.substr(pos, 2) == "\\u") {
            pos += 2;
            unsigned low = 0;
            if (!hex4(low)) return false;
            cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
          }
          pc::appendUtf8(out, cp);  // a lone surrogate becomes U+FFFD
          break;
        }
        // This is how an escaped quote, backslash or slash comes to stand for itself.
        default: out += e; break;
      }
    }
    if (pos >= text.size()) return fail("unfinished string");
    ++pos;
    return true;
  }

  // v must arrive fresh, because fields, items and text are appended to it. depth is 0 for the
  // outermost value and grows by one per container; refusing 33 bounds the recursion.
  bool value(Json& v, int depth) {
    if (depth > 32) return fail("nested too deeply");
    skipBlanks();
    if (pos >= text.size()) return fail("expected a value");
    const char c = text[pos];
    if (c == '{') {
      v.type = Json::Type::Object;
      ++pos;
      skipBlanks();
      // The empty object is settled here because the loop demands a name first, which also makes a
      // comma before the closing brace an error.
      if (pos < text.size() && text[pos] == '}') return ++pos, true;
      for (;;) {
        skipBlanks();
        std::string name;
        if (!string(name)) return false;
        skipBlanks();
        if (pos >= text.size() || text[pos] != ':') return fail("expected ':'");
        ++pos;
        Json field;
        if (!value(field, depth + 1)) return false;
        v.fields.push_back(JsonField{std::move(name), std::move(field)});
        skipBlanks();
        if (pos < text.size() && text[pos] == ',') { ++pos; continue; }
        if (pos < text.size() && text[pos] == '}') return ++pos, true;
        return fail("expected ',' or '}'");
      }
    }
    if (c == '[') {
      v.type = Json::Type::Array;
      ++pos;
      skipBlanks();
      if (pos < text.size() && text[pos] == ']') return ++pos, true;
      for (;;) {
        Json item;
        if (!value(item, depth + 1)) return false;
        v.items.push_back(std::move(item));
        skipBlanks();
        if (pos < text.size() && text[pos] == ',') { ++pos; continue; }
        if (pos < text.size() && text[pos] == ']') return ++pos, true;
        return fail("expected ',' or ']'");
      }
    }
    if (c == '"') {
      v.type = Json::Type::String;
      return string(v.text);
    }
    if (literal("true")) { v.type = Json::Type::Bool; v.number = 1; return true; }
    if (literal("false")) { v.type = Json::Type::Bool; v.number = 0; return true; }
    if (literal("null")) { v.type = Json::Type::Null; return true; }
    if (c == '-' || (c >= '0' && c <= '9')) {
      v.type = Json::Type::Number;
      const bool negative = c == '-';
      if (negative) ++pos;
      if (pos >= text.size() || text[pos] < '0' || text[pos] > '9') return fail("bad number");
      int64_t n = 0;
      while (pos < text.size() && text[pos] >= '0' && text[pos] <= '9') {
        // Leaves room for whatever digit follows: from 922337203685477579 a 9 gives
        // 9223372036854775799, still below INT64_MAX.
        if (n > (INT64_MAX - 9) / 10) return fail("number too big");
        n = n * 10 + (text[pos++] - '0');
      }
      // Without this, 1.5 would be taken as 1 and the error would come later, at the leftover
      // text.
      if (pos < text.size() && (text[pos] == '.' || text[pos] == 'e' || text[pos] == 'E'))
        return fail("not an integer");
      v.number = negative ? -n : n;
      return true;
    }
    return fail("unexpected character");
  }
};

}  // namespace

// Searches in file order, so the first of two equal names wins. The pointer leads into this
// value's own fields and lasts only while they stay unchanged.
const Json* Json::find(std::string_view name) const {
  for (const JsonField& f : fields)
    if (f.name == name) return &f.value;
  return nullptr;
}

const Json& Json::operator[](std::string_view name) const {
  // One static null serves every missing name, so lookups can be chained without checks and the
  // reference stays valid.
  static const Json kNull{};
  const Json* field = find(name);
  return field != nullptr ? *field : kNull;
}

// value is cleared first and may be partly filled after a failure; error is written only on
// failure.
bool parseJson(std::string_view text, Json& value, std::string& error) {
  Parser p{text, 0, {}};
  value = Json{};
  if (!p.value(value, 0)) {
    error = p.error;
    return false;
  }
  p.skipBlanks();
  if (p.pos != text.size()) {
    error = "text after the value at byte " + std::to_string(p.pos);
    return false;
  }
  return true;
}

Json readJsonFile(const std::string& path) {
  Json value;
  std::string error;
  // A failed parse can leave half a tree, so the value is reset.
  if (!parseJson(readFile(path), value, error)) value = Json{};
  return value;
}

}  // namespace support

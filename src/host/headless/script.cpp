/*
 * Turns the text of an input script into a list of steps. loadScript reads the file and hands its
 * text to parseScript, which cuts it into lines and gives them to parseLine; that picks a parser
 * by the first word and appends the steps. A failure travels up as false with a message, to which
 * parseScript adds the line number and loadScript the file name. The first bad line stops the
 * parse, and the caller's list is replaced only when the whole text is good.
 */
#include "host/headless/script.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "host/support/decimal.h"
#include "host/support/printable.h"
#include "pc/host_api.h"

namespace host {

namespace {

using Kind = ScriptStep::Kind;

// parseKey copies `kind` and `code` into the step unchanged, so another named key needs only a row
// in the table.
struct KeyName {
  const char* name;
  Kind kind;
  uint8_t code;
};

// The named keys and the codes they put into the keyboard buffer.
constexpr KeyName kKeyNames[] = {
    {"SPACE", Kind::Character, 32},      {"ENTER", Kind::Character, 13},
    {"ESC", Kind::Character, 27},        {"BACKSPACE", Kind::Character, 8},
    {"TAB", Kind::Character, 9},         {"CTRL-C", Kind::Character, 3},
    {"CTRL-F", Kind::Character, 6},      {"F1", Kind::Extended, pc::scan::F1},
    {"F2", Kind::Extended, pc::scan::F2}, {"F3", Kind::Extended, pc::scan::F3},
    {"F4", Kind::Extended, pc::scan::F4}, {"F5", Kind::Extended, pc::scan::F5},
    {"F6", Kind::Extended, pc::scan::F6}, {"F7", Kind::Extended, pc::scan::F7},
    {"F8", Kind::Extended, pc::scan::F8}, {"F9", Kind::Extended, pc::scan::F9},
    {"F10", Kind::Extended, pc::scan::F10}, {"UP", Kind::Extended, pc::scan::Up},
    {"DOWN", Kind::Extended, pc::scan::Down}, {"LEFT", Kind::Extended, pc::scan::Left},
    {"RIGHT", Kind::Extended, pc::scan::Right}, {"HOME", Kind::Extended, pc::scan::Home},
    {"END", Kind::Extended, pc::scan::End}, {"PGUP", Kind::Extended, pc::scan::PageUp},
    {"PGDN", Kind::Extended, pc::scan::PageDown}, {"PRTSC", Kind::PrintScreen, 0},
};

struct ButtonName {
  const char* name;
  uint8_t buttons;
};
// The values are button bits, so both is 1 | 2 = 3.
constexpr ButtonName kButtonNames[] = {{"none", 0}, {"left", 1}, {"right", 2}, {"both", 3}};

// Largest pointer coordinates a script may give. parseNumber accepts the limit itself, so X runs
// from 0 to 639 and Y from 0 to 349.
constexpr int kMouseMaxX = 639;
constexpr int kMouseMaxY = 349;

bool isBlank(char c) { return c == ' ' || c == '\t'; }

// Folds only the ASCII letters, whatever the locale; all other bytes must match exactly.
bool equalsIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    char x = a[i], y = b[i];
    if (x >= 'a' && x <= 'z') x = static_cast<char>(x - 'a' + 'A');
    if (y >= 'a' && y <= 'z') y = static_cast<char>(y - 'a' + 'A');
    if (x != y) return false;
  }
  return true;
}

// The words are views into `text`, not copies, so the text must outlive them. Text made of blanks
// alone gives no words.
std::vector<std::string_view> splitWords(std::string_view text) {
  std::vector<std::string_view> words;
  size_t i = 0;
  while (i < text.size()) {
    while (i < text.size() && isBlank(text[i])) ++i;
    size_t start = i;
    while (i < text.size() && !isBlank(text[i])) ++i;
    if (i > start) words.push_back(text.substr(start, i - start));
  }
  return words;
}

// Decodes UTF-8 text into the key codes that type it: printable ASCII and the tab as they are,
// other characters as their code page 437 codes. False with a message for anything else.
bool typedCodes(std::string_view text, std::vector<uint8_t>& codes, std::string& error) {
  size_t i = 0;
  while (i < text.size()) {
    unsigned char lead = static_cast<unsigned char>(text[i]);
    char32_t cp = 0;
    size_t length = 0;
    // The top bits of the lead byte give the length of the sequence and its low bits start the
    // code point. A continuation byte (10xxxxxx) in this place fits none of the patterns and is
    // refused.
    if (lead < 0x80) cp = lead, length = 1;
    else if ((lead & 0xE0) == 0xC0) cp = lead & 0x1Fu, length = 2;
    else if ((lead & 0xF0) == 0xE0) cp = lead & 0x0Fu, length = 3;
    else if ((lead & 0xF8) == 0xF0) cp = lead & 0x07u, length = 4;
    else {
      error = "the text is not valid UTF-8";
      return false;
    }
    // Must come before the loop below, which reads the following bytes without checking for the
    // end of the text.
    if (i + length > text.size()) {
      error = "the text is not valid UTF-8";
      return false;
    }
    for (size_t k = 1; k < length; ++k) {
      unsigned char c = static_cast<unsigned char>(text[i + k]);
      if ((c & 0xC0) != 0x80) {
        error = "the text is not valid UTF-8";
        return false;
      }
      // Each following byte adds six bits: é is C3 A9, so 3 becomes 3 * 64 + 41 = 233, which is
      // U+00E9.
      cp = (cp << 6) | (c & 0x3Fu);
    }
    i += length;
    if (cp == '\t' || (cp >= 32 && cp < 127)) {
      codes.push_back(static_cast<uint8_t>(cp));
      continue;
    }
    // Control characters other than the tab, and 127, get -1 without a lookup. Any result below
    // 128 is refused, so what passes is a code from 128 up: é gives 130.
    int code = cp >= 128 ? pc::unicodeToCp437(cp) : -1;
    if (code < 128) {
      char hex[16];
      std::snprintf(hex, sizeof hex, "U+%04X", static_cast<unsigned>(cp));
      error = std::string("character ") + hex + " cannot be typed (use code N for control codes)";
      return false;
    }
    codes.push_back(static_cast<uint8_t>(code));
  }
  return true;
}

// Removes a comment: everything from the first "#".
std::string_view withoutComment(std::string_view text) {
  size_t hash = text.find('#');
  return hash == std::string_view::npos ? text : text.substr(0, hash);
}

bool parseKey(std::string_view rest, int line, std::vector<ScriptStep>& steps, std::string& error) {
  // The key is the first word taken as it stands (so "#" is a key); a comment may follow it.
  std::vector<std::string_view> words = splitWords(rest);
  if (words.empty()) {
    error = "key needs a key name or a character";
    return false;
  }
  std::string_view name = words[0];
  // Found by pointer because `name` is a view into `rest`. If `rest` is " a #x", the word ends at
  // offset 2 and `after` is " #x", which holds only a comment.
  std::string_view after = rest.substr(static_cast<size_t>(name.data() + name.size() - rest.data()));
  std::vector<std::string_view> extra = splitWords(withoutComment(after));
  if (!extra.empty()) {
    error = "key takes one key, not \"" + printable(extra[0]) + "\" as well (use keys TEXT)";
    return false;
  }
  // The names all have two or more characters, so a single character never matches one and keeps
  // its case: `key a` types 97 and `key A` types 65.
  for (const KeyName& k : kKeyNames) {
    if (equalsIgnoringCase(name, k.name)) {
      steps.push_back({k.kind, line, k.code, 0, 0, {}});
      return true;
    }
  }
  std::vector<uint8_t> codes;
  std::string why;
  // `codes` counts characters, not bytes, so é passes with one code. `why` is dropped because the
  // message below covers both an untypable character and a word of several characters.
  if (!typedCodes(name, codes, why) || codes.size() != 1) {
    error = "unknown key \"" + printable(name) +
            "\" (a name such as ENTER, F1, UP or PRTSC, or one printable character)";
    return false;
  }
  steps.push_back({Kind::Character, line, codes[0], 0, 0, {}});
  return true;
}

bool parseKeys(std::string_view rest, int line, std::vector<ScriptStep>& steps, std::string& error) {
  // The text starts after the one blank that follows the word, so leading blanks can be typed.
  std::string_view text = rest.empty() ? rest : rest.substr(1);
  if (text.empty()) {
    error = "keys needs the text to type";
    return false;
  }
  std::vector<uint8_t> codes;
  if (!typedCodes(text, codes, error)) return false;
  // Steps are added only after the whole text has been decoded.
  for (uint8_t code : codes) steps.push_back({Kind::Character, line, code, 0, 0, {}});
  return true;
}

bool parseNumber(std::string_view word, uint64_t limit, const char* what, uint64_t& value,
                 std::string& error) {
  if (parseDecimal(word, limit, value)) return true;
  error = std::string(what) + " must be a whole number from 0 to " + std::to_string(limit) +
          ", not \"" + printable(word) + "\"";
  return false;
}

// `count` leaves out the step's own word, words[0], so `mouse` with its three values needs four
// words. Callers must check this before they index into `words`.
bool expectWords(const std::vector<std::string_view>& words, size_t count, const char* usage,
                 std::string& error) {
  if (words.size() == count + 1) return true;
  error = std::string(words.size() <= count ? "too few" : "too many") + " words: write " + usage;
  return false;
}

bool parseLine(std::string_view lineText, int line, std::vector<ScriptStep>& steps,
               std::string& error) {
  size_t start = 0;
  while (start < lineText.size() && isBlank(lineText[start])) ++start;
  if (start == lineText.size() || lineText[start] == '#') return true;
  size_t end = start;
  while (end < lineText.size() && !isBlank(lineText[end])) ++end;
  std::string_view command = lineText.substr(start, end - start);
  std::string_view rest = lineText.substr(end);

  // These two get the rest of the line untouched, since a "#" may be what they type. For the other
  // steps the comment is cut off before the line is split.
  if (equalsIgnoringCase(command, "key")) return parseKey(rest, line, steps, error);
  if (equalsIgnoringCase(command, "keys")) return parseKeys(rest, line, steps, error);

  std::vector<std::string_view> words = splitWords(withoutComment(lineText));
  uint64_t a = 0, b = 0;
  if (equalsIgnoringCase(command, "code")) {
    if (!expectWords(words, 1, "code N", error)) return false;
    if (!parseNumber(words[1], 255, "the key code", a, error)) return false;
    steps.push_back({Kind::Character, line, static_cast<uint32_t>(a), 0, 0, {}});
    return true;
  }
  if (equalsIgnoringCase(command, "wait")) {
    if (!expectWords(words, 1, "wait FRAMES", error)) return false;
    if (!parseNumber(words[1], kMaxWaitFrames, "the number of frames", a, error)) return false;
    // kMaxWaitFrames is the largest uint32_t, so the limit just checked keeps this cast from
    // losing bits.
    steps.push_back({Kind::Wait, line, static_cast<uint32_t>(a), 0, 0, {}});
    return true;
  }
  if (equalsIgnoringCase(command, "mouse")) {
    if (!expectWords(words, 3, "mouse X Y none|left|right|both", error)) return false;
    if (!parseNumber(words[1], kMouseMaxX, "X", a, error)) return false;
    if (!parseNumber(words[2], kMouseMaxY, "Y", b, error)) return false;
    for (const ButtonName& button : kButtonNames) {
      if (equalsIgnoringCase(words[3], button.name)) {
        steps.push_back({Kind::Mouse, line, button.buttons, static_cast<int>(a),
                         static_cast<int>(b), {}});
        return true;
      }
    }
    error = "unknown buttons \"" + printable(words[3]) + "\" (none, left, right or both)";
    return false;
  }
  bool shot = equalsIgnoringCase(command, "shot");
  if (shot || equalsIgnoringCase(command, "state")) {
    if (!expectWords(words, 1, shot ? "shot FILE.png" : "state FILE.json", error)) return false;
    // The file name is stored without a look at the file system. A "#" in it has already cut it
    // short as a comment.
    steps.push_back({shot ? Kind::Shot : Kind::State, line, 0, 0, 0, std::string(words[1])});
    return true;
  }
  error = "unknown step \"" + printable(command) +
          "\" (key, keys, code, wait, mouse, shot or state)";
  return false;
}

}  // namespace

bool parseScript(std::string_view text, std::vector<ScriptStep>& steps, std::string& error) {
  std::vector<ScriptStep> parsed;
  int line = 0;
  size_t pos = 0;
  // `pos` may equal the size: after a final newline one more, empty line is parsed, and the loop
  // leaves at the break. Empty text is thus a good script without steps.
  while (pos <= text.size()) {
    size_t newline = text.find('\n', pos);
    size_t end = newline == std::string_view::npos ? text.size() : newline;
    std::string_view lineText = text.substr(pos, end - pos);
    // A Windows line end leaves a carriage return, which isBlank does not count as a blank. Left
    // in place, it would join the last word or make `keys` refuse its text.
    if (!lineText.empty() && lineText.back() == '\r') lineText.remove_suffix(1);
    ++line;
    std::string why;
    if (!parseLine(lineText, line, parsed, why)) {
      error = "line " + std::to_string(line) + ": " + why;
      return false;
    }
    if (newline == std::string_view::npos) break;
    pos = newline + 1;
  }
  steps = std::move(parsed);
  return true;
}

bool loadScript(const std::string& path, std::vector<ScriptStep>& steps, std::string& error) {
  std::error_code ec;
  // Tested first because on Linux opening a folder for reading can succeed, with the failure
  // coming only at the read.
  if (std::filesystem::is_directory(path, ec)) {
    error = "cannot read script " + printable(path) + ": it is a folder";
    return false;
  }
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    error = "cannot read script " + printable(path) + ": " + std::strerror(errno);
    return false;
  }
  std::ostringstream text;
  // An empty file sets the fail bit on `text`, not on `in`, so it goes on as a script without
  // steps.
  text << in.rdbuf();
  if (in.bad()) {
    error = "cannot read script " + printable(path);
    return false;
  }
  if (!parseScript(text.str(), steps, error)) {
    error = printable(path) + ": " + error;
    return false;
  }
  return true;
}

}  // namespace host

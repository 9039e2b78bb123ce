/*
 * Turns the text of a script or play log into a Script, and turns single events of a run back into
 * lines that the same parser reads. loadScript takes in a whole file, parseScript cuts it into
 * lines, and parseLine handles the script commands itself and passes other words to parseLogLine.
 * Inputs, times, checks and the end become steps in the order of their lines, while disk answers
 * go to a list of their own. The writing half shares the key, button, end reason and base64 tables
 * with the parser, so a change to the format has to be made on both sides.
 */
#include "host/support/script.h"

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

// A key's script name with the kind and code of the step it makes. parseKey searches by name and
// keyName by kind and code; the first row that fits wins.
struct KeyName {
  const char* name;
  Kind kind;
  uint8_t code;
};

// The named keys and the codes they put into the keyboard buffer.
constexpr KeyName kKeyNames[] = {
    {"SPACE", Kind::Character, kSpace},  {"ENTER", Kind::Character, kEnter},
    {"ESC", Kind::Character, kEscape},   {"BACKSPACE", Kind::Character, kBackspace},
    {"TAB", Kind::Character, kTab},      {"CTRL-C", Kind::Character, kCtrlC},
    {"CTRL-F", Kind::Character, kCtrlF}, {"F1", Kind::Extended, kF1},
    {"F2", Kind::Extended, kF2},         {"F3", Kind::Extended, kF3},
    {"F4", Kind::Extended, kF4},         {"F5", Kind::Extended, kF5},
    {"F6", Kind::Extended, kF6},         {"F7", Kind::Extended, kF7},
    {"F8", Kind::Extended, kF8},         {"F9", Kind::Extended, kF9},
    {"F10", Kind::Extended, kF10},       {"UP", Kind::Extended, kUp},
    {"DOWN", Kind::Extended, kDown},     {"LEFT", Kind::Extended, kLeft},
    {"RIGHT", Kind::Extended, kRight},   {"HOME", Kind::Extended, kHome},
    {"END", Kind::Extended, kEnd},       {"PGUP", Kind::Extended, kPageUp},
    {"PGDN", Kind::Extended, kPageDown}, {"PRTSC", Kind::PrintScreen, 0},
};

struct ButtonName {
  const char* name;
  uint8_t buttons;
};
// The values are bits: 1 is left, 2 is right, and 3 is both. inputStepText uses them as the index
// into this table, so each row has to stand at the index equal to its value.
constexpr ButtonName kButtonNames[] = {{"none", 0}, {"left", 1}, {"right", 2}, {"both", 3}};

// The last column and row of a 640 x 350 picture; a mouse line may name them but nothing beyond.
constexpr int kMouseMaxX = 639;
constexpr int kMouseMaxY = 349;

bool isBlank(char c) { return c == ' ' || c == '\t'; }

// Folds just the ASCII letters, by hand, so that the result does not depend on the locale.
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

// The words are views into `text`, not copies, so they must not outlive it. parseKey relies on
// this to find where in the line its key ended.
std::vector<std::string_view> splitWords(std::string_view text) {
  std::vector<std::string_view> words;
  size_t i = 0;
  while (i < text.size()) {
    while (i < text.size() && isBlank(text[i])) ++i;
    size_t start = i;
    while (i < text.size() && !isBlank(text[i])) ++i;
    // Trailing blanks bring `start` to the end of the text; without this test they would add an
    // empty word.
    if (i > start) words.push_back(text.substr(start, i - start));
  }
  return words;
}

// Decodes UTF-8 text into the key codes that type it: printable ASCII and the tab as they are,
// other characters as their code page 437 codes. False with a message for anything else.
bool typedCodes(std::string_view text, std::vector<uint8_t>& codes, std::string& error) {
  // Codes are added as the text is read, so after a failure `codes` holds those of the characters
  // before the bad one. Both callers ignore it then.
  size_t i = 0;
  while (i < text.size()) {
    char32_t cp = 0;
    const size_t length = pc::decodeUtf8(text, i, cp);
    // A length of 0 has to end the loop, since adding it to `i` would go round for ever.
    if (length == 0) {
      error = "the text is not valid UTF-8";
      return false;
    }
    i += length;
    if (cp == '\t' || (cp >= 32 && cp < 127)) {
      codes.push_back(static_cast<uint8_t>(cp));
      continue;
    }
    // An é (U+00E9) is 130 in code page 437 and passes. Control characters and DEL get -1 here,
    // and every result below 128 is refused with them, so that what is added from here on is 128
    // or more.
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

// Names are tried before characters: "f1" is the key F1, "f" types a small f, and "ff" is refused
// because it makes two codes.
bool parseKey(std::string_view rest, int line, std::vector<ScriptStep>& steps, std::string& error) {
  // The key is the first word taken as it stands (so "#" is a key); a comment may follow it.
  std::vector<std::string_view> words = splitWords(rest);
  if (words.empty()) {
    error = "key needs a key name or a character";
    return false;
  }
  std::string_view name = words[0];
  // Both views lie in the same memory, so the difference of the pointers is the offset just past
  // the key. For " A # x" that is 2, and just " # x" is searched for more words.
  std::string_view after = rest.substr(static_cast<size_t>(name.data() + name.size() - rest.data()));
  std::vector<std::string_view> extra = splitWords(withoutComment(after));
  if (!extra.empty()) {
    error = "key takes one key, not \"" + printable(extra[0]) + "\" as well (use keys TEXT)";
    return false;
  }
  for (const KeyName& k : kKeyNames) {
    if (equalsIgnoringCase(name, k.name)) {
      steps.push_back({k.kind, line, k.code, 0, 0, {}});
      return true;
    }
  }
  std::vector<uint8_t> codes;
  std::string why;
  if (!typedCodes(name, codes, why) || codes.size() != 1) {
    error = "unknown key \"" + printable(name) +
            "\" (a name such as ENTER, F1, UP or PRTSC, or one printable character)";
    return false;
  }
  steps.push_back({Kind::Character, line, codes[0], 0, 0, {}});
  return true;
}

// Each character becomes a step of its own, all with the same line number. A "#" is typed like the
// rest, so such a line cannot carry a comment. No step is added unless the whole text can be
// typed.
bool parseKeys(std::string_view rest, int line, std::vector<ScriptStep>& steps, std::string& error) {
  // The text starts after the one blank that follows the word, so leading blanks can be typed.
  std::string_view text = rest.empty() ? rest : rest.substr(1);
  if (text.empty()) {
    error = "keys needs the text to type";
    return false;
  }
  std::vector<uint8_t> codes;
  if (!typedCodes(text, codes, error)) return false;
  for (uint8_t code : codes) steps.push_back({Kind::Character, line, code, 0, 0, {}});
  return true;
}

// The limit has to fit the type the caller narrows the value to, as the ticks line sees to by
// passing UINT32_MAX.
bool parseNumber(std::string_view word, uint64_t limit, const char* what, uint64_t& value,
                 std::string& error) {
  if (parseDecimal(word, limit, value)) return true;
  error = std::string(what) + " must be a whole number from 0 to " + std::to_string(limit) +
          ", not \"" + printable(word) + "\"";
  return false;
}

// `words` begins with the command and `count` leaves it out: "wait 5" is two words for a count of
// 1. Once this is true, the caller may read words[1] to words[count] without another test.
bool expectWords(const std::vector<std::string_view>& words, size_t count, const char* usage,
                 std::string& error) {
  if (words.size() == count + 1) return true;
  error = std::string(words.size() <= count ? "too few" : "too many") + " words: write " + usage;
  return false;
}

// Declared ahead because parseLine ends in it, while its body comes after the helpers that decode
// its words.
bool parseLogLine(std::string_view command, const std::vector<std::string_view>& words,
                  std::string_view rest, int line, Script& script, std::string& error);

// Adds what one line says to `script`. A reason in `error` has no line number yet; parseScript
// puts it in front.
bool parseLine(std::string_view lineText, int line, Script& script, std::string& error) {
  std::vector<ScriptStep>& steps = script.steps;
  size_t start = 0;
  while (start < lineText.size() && isBlank(lineText[start])) ++start;
  if (start == lineText.size() || lineText[start] == '#') return true;
  size_t end = start;
  while (end < lineText.size() && !isBlank(lineText[end])) ++end;
  std::string_view command = lineText.substr(start, end - start);
  // `rest` still begins with the blank after the command. keys and options each drop just that
  // one, so that further blanks belong to their text.
  std::string_view rest = lineText.substr(end);

  if (equalsIgnoringCase(command, "key")) return parseKey(rest, line, steps, error);
  if (equalsIgnoringCase(command, "keys")) return parseKeys(rest, line, steps, error);

  // key and keys are dealt with above because "#" can be a key there. The lines below may end in a
  // comment, except options, which reads `rest` instead of these words.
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
    // The file name is a single word, so it can hold neither blanks nor "#".
    steps.push_back({shot ? Kind::Shot : Kind::State, line, 0, 0, 0, std::string(words[1])});
    return true;
  }
  return parseLogLine(command, words, rest, line, script, error);
}

constexpr char kBase64[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Each group of three bytes gives four characters of six bits, and "=" stands for those a short
// last group lacks. The single byte 0x4D gives n = 0x4D0000, so the indexes are 19 and 16 and the
// text is "TQ==".
std::string base64(const std::vector<uint8_t>& bytes) {
  std::string out;
  for (size_t i = 0; i < bytes.size(); i += 3) {
    const uint32_t n = (uint32_t{bytes[i]} << 16) |
                       (i + 1 < bytes.size() ? uint32_t{bytes[i + 1]} << 8 : 0) |
                       (i + 2 < bytes.size() ? uint32_t{bytes[i + 2]} : 0);
    out += kBase64[(n >> 18) & 63];
    out += kBase64[(n >> 12) & 63];
    out += i + 1 < bytes.size() ? kBase64[(n >> 6) & 63] : '=';
    out += i + 2 < bytes.size() ? kBase64[n & 63] : '=';
  }
  return out;
}

// The reverse of base64, strict about length and padding. Bytes are added group by group, so after
// a failure `bytes` may hold the groups before the bad one.
bool fromBase64(std::string_view text, std::vector<uint8_t>& bytes) {
  if (text.size() % 4 != 0) return false;
  for (size_t i = 0; i < text.size(); i += 4) {
    uint32_t n = 0;
    int padding = 0;
    for (size_t k = 0; k < 4; ++k) {
      const char c = text[i + k];
      // strchr also finds the zero that ends kBase64, so without this test a zero byte in the text
      // would pass as index 64.
      const char* at = c == 0 ? nullptr : std::strchr(kBase64, c);
      // Padding counts only in the last two places of the last group. Elsewhere "=" is not in the
      // table and fails below, as does a normal character after padding, such as in "TQ=A".
      if (c == '=' && k >= 2 && i + 4 == text.size()) {
        ++padding;
        n <<= 6;
        continue;
      }
      if (at == nullptr || padding > 0) return false;
      n = (n << 6) | static_cast<uint32_t>(at - kBase64);
    }
    bytes.push_back(static_cast<uint8_t>(n >> 16));
    // For "TQ==" n is 0x4D0000 with a padding of 2, so the first byte, 0x4D, is all that is kept.
    if (padding < 2) bytes.push_back(static_cast<uint8_t>(n >> 8));
    if (padding < 1) bytes.push_back(static_cast<uint8_t>(n));
  }
  return true;
}

// The bytes a name may show as they are in a log. A blank would split the word, "#" would begin a
// comment and "%" begins an escape.
bool plainNameByte(unsigned char c) { return c > ' ' && c < 127 && c != '#' && c != '%'; }

// Keeps a name to one word of printable ASCII: "A B" becomes "A%20B". decodedName turns it back.
std::string encodedName(const std::string& name) {
  std::string out;
  for (char ch : name) {
    const auto c = static_cast<unsigned char>(ch);
    if (plainNameByte(c)) {
      out += ch;
    } else {
      char hex[4];
      std::snprintf(hex, sizeof hex, "%%%02X", c);
      out += hex;
    }
  }
  return out;
}

int hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

bool decodedName(std::string_view word, std::string& name, std::string& error) {
  name.clear();
  for (size_t i = 0; i < word.size(); ++i) {
    if (word[i] != '%') {
      name += word[i];
      continue;
    }
    // Both digits must lie inside the word, so "%4" at its end is refused. The second is looked at
    // only when the first is good, which keeps the read within bounds.
    const int high = i + 2 < word.size() ? hexDigit(word[i + 1]) : -1;
    const int low = high >= 0 ? hexDigit(word[i + 2]) : -1;
    if (low < 0) {
      error = "bad %XX in the file name \"" + printable(word) + "\"";
      return false;
    }
    name += static_cast<char>(high * 16 + low);
    i += 2;
  }
  if (name.empty()) error = "the file name is empty";
  return !name.empty();
}

// SECONDS with up to nine decimals, as nanoseconds.
bool parseSeconds(std::string_view word, uint64_t& nanos) {
  const size_t dot = word.find('.');
  uint64_t whole = 0, fraction = 0;
  // Without a dot, substr takes the whole word. The limit keeps the result near 4 x 10^18
  // nanoseconds at most, which fits in 64 bits.
  if (!parseDecimal(word.substr(0, dot), 4'000'000'000ull, whole)) return false;
  if (dot != std::string_view::npos) {
    std::string_view digits = word.substr(dot + 1);
    if (digits.empty() || digits.size() > 9 || !parseDecimal(digits, 999'999'999, fraction))
      return false;
    // Scales the digits to nanoseconds: "1.5" has one digit, so 5 is multiplied by ten eight times
    // and gives 500,000,000. In "1.05" the leading zero counts as a digit, so seven times gives
    // 50,000,000.
    for (size_t i = digits.size(); i < 9; ++i) fraction *= 10;
  }
  nanos = whole * 1'000'000'000ull + fraction;
  return true;
}

struct Choice {
  const char* word;
  bool yes;
};

// Sets `yes` only when a word fits; otherwise the error names the words allowed, from `usage`.
bool parseChoice(std::string_view word, const Choice (&choices)[2], bool& yes, const char* usage,
                 std::string& error) {
  for (const Choice& c : choices) {
    if (equalsIgnoringCase(word, c.word)) {
      yes = c.yes;
      return true;
    }
  }
  error = "write " + std::string(usage) + ", not \"" + printable(word) + "\"";
  return false;
}

// The order has to be that of EndReason: endText uses the reason as the index, and an end line
// stores the index that Script::ended compares with the reason.
constexpr const char* kEndReasons[] = {"closed", "signal", "exit"};

bool parseLogLine(std::string_view command, const std::vector<std::string_view>& words,
                  std::string_view rest, int line, Script& script, std::string& error) {
  uint64_t a = 0;
  if (equalsIgnoringCase(command, "version")) {
    if (!expectWords(words, 1, "version V", error)) return false;
    // A version is what makes the text a log to parseScript, which then forgives a last line cut
    // short. It is refused after any step or a second time.
    if (!script.steps.empty() || !script.version.empty()) {
      error = "version must come first";
      return false;
    }
    script.version = std::string(words[1]);
    return true;
  }
  if (equalsIgnoringCase(command, "options")) {
    // Kept exactly as written after one blank, "#" included; nothing is checked here.
    std::string_view text = rest.empty() ? rest : rest.substr(1);
    script.options = std::string(text);
    return true;
  }
  if (equalsIgnoringCase(command, "ticks")) {
    if (!expectWords(words, 1, "ticks N", error)) return false;
    if (!parseNumber(words[1], UINT32_MAX, "the tick count", a, error)) return false;
    script.ticks = static_cast<uint32_t>(a);
    return true;
  }
  if (equalsIgnoringCase(command, "at")) {
    if (!expectWords(words, 1, "at SECONDS", error)) return false;
    if (!parseSeconds(words[1], a)) {
      error = "the time must be seconds with up to nine decimals, not \"" + printable(words[1]) + "\"";
      return false;
    }
    ScriptStep step{Kind::At, line, 0, 0, 0, {}, 0, 0};
    step.number = a;
    script.steps.push_back(step);
    return true;
  }
  if (equalsIgnoringCase(command, "check")) {
    if (!expectWords(words, 2, "check FRAME DIGEST", error)) return false;
    if (!parseNumber(words[1], UINT64_MAX / 2, "the frame", a, error)) return false;
    uint64_t digest = 0;
    // Sixteen digits of four bits fill the 64 bits exactly. A bad digit is shifted in as 0 so that
    // the loop can go on, and `good` remembers to refuse the line.
    bool good = words[2].size() == 16;
    for (char c : words[2]) {
      const int d = hexDigit(c);
      good = good && d >= 0;
      digest = (digest << 4) | static_cast<uint64_t>(d < 0 ? 0 : d);
    }
    if (!good) {
      error = "the digest must be 16 hex digits, not \"" + printable(words[2]) + "\"";
      return false;
    }
    ScriptStep step{Kind::Check, line, 0, 0, 0, {}, 0, 0};
    step.number = a;
    step.digest = digest;
    script.steps.push_back(step);
    return true;
  }
  if (equalsIgnoringCase(command, "end")) {
    if (!expectWords(words, 1, "end closed|signal|exit", error)) return false;
    for (uint32_t r = 0; r < 3; ++r) {
      if (equalsIgnoringCase(words[1], kEndReasons[r])) {
        script.steps.push_back({Kind::End, line, r, 0, 0, {}, 0, 0});
        return true;
      }
    }
    error = "unknown end \"" + printable(words[1]) + "\" (closed, signal or exit)";
    return false;
  }
  using pc::DiskAnswer;
  pc::DiskAnswer answer;
  if (equalsIgnoringCase(command, "load")) {
    // "load NAME found" without a fourth word is an empty file, which is how diskAnswerText writes
    // one.
    if (words.size() < 3 || words.size() > 4) {
      error = "write load NAME missing, or load NAME found BASE64";
      return false;
    }
    answer.kind = DiskAnswer::Kind::Load;
    if (!decodedName(words[1], answer.name, error)) return false;
    constexpr Choice kFound[] = {{"found", true}, {"missing", false}};
    if (!parseChoice(words[2], kFound, answer.yes, "found or missing", error)) return false;
    // The bytes are decoded only for a file that was found; any fourth word after "missing" is an
    // error.
    if (words.size() == 4 && (!answer.yes || !fromBase64(words[3], answer.bytes))) {
      error = answer.yes ? "the bytes must be base64" : "a missing file has no bytes";
      return false;
    }
    // Disk answers carry no place among the steps: what is kept is their order among themselves.
    script.disk.push_back(answer);
    return true;
  }
  const bool has = equalsIgnoringCase(command, "has");
  if (has || equalsIgnoringCase(command, "save")) {
    if (!expectWords(words, 2, has ? "has NAME yes|no" : "save NAME ok|failed", error)) return false;
    answer.kind = has ? DiskAnswer::Kind::Has : DiskAnswer::Kind::Save;
    if (!decodedName(words[1], answer.name, error)) return false;
    constexpr Choice kHas[] = {{"yes", true}, {"no", false}};
    constexpr Choice kSaved[] = {{"ok", true}, {"failed", false}};
    if (!parseChoice(words[2], has ? kHas : kSaved, answer.yes, has ? "yes or no" : "ok or failed",
                     error))
      return false;
    script.disk.push_back(answer);
    return true;
  }
  error = "unknown step \"" + printable(command) +
          "\" (key, keys, code, wait, mouse, shot, state, or a play log's version, options, "
          "ticks, at, check, end, load, has, save)";
  return false;
}

// The name a step can be written with, or null when it has none. The kind is compared as well as
// the code, so that a character and an extended key with the same number are not taken for each
// other.
const char* keyName(ScriptStep::Kind kind, uint32_t code) {
  for (const KeyName& k : kKeyNames)
    if (k.kind == kind && k.code == code && kind != Kind::PrintScreen) return k.name;
  return nullptr;
}

}  // namespace

// Only the last step counts, so a log that stops without an end line has not ended for any reason.
bool Script::ended(EndReason reason) const {
  return !steps.empty() && steps.back().kind == Kind::End &&
         steps.back().value == static_cast<uint32_t>(reason);
}

// The line or lines that parse back into this input, each with its newline. Names come first, then
// a printable character as itself, then the number: 200 is written "code 200".
std::string inputStepText(const ScriptStep& step) {
  switch (step.kind) {
    case Kind::Character: {
      if (const char* name = keyName(step.kind, step.value)) return std::string("key ") + name + "\n";
      // This holds for "#" too, as parseKey takes its first word before it looks for a comment. A
      // blank could not be read back this way and is left out of the range.
      if (step.value > ' ' && step.value < 127) return "key " + std::string(1, static_cast<char>(step.value)) + "\n";
      return "code " + std::to_string(step.value) + "\n";
    }
    case Kind::Extended:
      if (const char* name = keyName(step.kind, step.value)) return std::string("key ") + name + "\n";
      // An extended key without a name becomes two codes, 0 first, and is read back as two
      // Character steps.
      return "code 0\ncode " + std::to_string(step.value) + "\n";
    case Kind::Mouse:
      // The mask keeps the index inside the four rows of the table.
      return "mouse " + std::to_string(step.x) + " " + std::to_string(step.y) + " " +
             kButtonNames[step.value & 3].name + "\n";
    default:
      return {};
  }
}

// Drops the zeros a fraction ends in, and the dot when there is no fraction: 1,500,000,000 gives
// "at 1.5" and 2,000,000,000 gives "at 2". parseSeconds gets back the same nanoseconds.
std::string atText(pc::Nanos t) {
  std::string text = "at " + std::to_string(t / 1'000'000'000ull);
  uint64_t fraction = t % 1'000'000'000ull;
  if (fraction != 0) {
    char digits[16];
    std::snprintf(digits, sizeof digits, ".%09llu", static_cast<unsigned long long>(fraction));
    // The fraction is not zero here, so stripping zeros stops at a digit before it can reach the
    // dot.
    std::string f = digits;
    while (f.back() == '0') f.pop_back();
    text += f;
  }
  return text + "\n";
}

// The digest is padded with zeros to 16 digits, because the parser refuses any other length.
std::string checkText(uint64_t frame, uint64_t digest) {
  char hex[24];
  std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(digest));
  return "check " + std::to_string(frame) + " " + hex + "\n";
}

std::string endText(EndReason reason) {
  return std::string("end ") + kEndReasons[static_cast<int>(reason)] + "\n";
}

// The name is encoded first, so that blanks in it cannot shift the words after it. Each line ends
// in a newline, which parseScript needs to tell a whole line from one cut short.
std::string diskAnswerText(const pc::DiskAnswer& answer) {
  using pc::DiskAnswer;
  const std::string name = encodedName(answer.name);
  switch (answer.kind) {
    case DiskAnswer::Kind::Load:
      if (!answer.yes) return "load " + name + " missing\n";
      return "load " + name + " found" + (answer.bytes.empty() ? "" : " " + base64(answer.bytes)) + "\n";
    case DiskAnswer::Kind::Has:
      return "has " + name + (answer.yes ? " yes\n" : " no\n");
    case DiskAnswer::Kind::Save:
      return "save " + name + (answer.yes ? " ok\n" : " failed\n");
  }
  return {};
}

bool parseScript(std::string_view text, Script& script, std::string& error) {
  Script parsed;
  int line = 0;
  size_t pos = 0;
  // `pos` may equal the size: a text that ends in a newline has one more, empty line, which adds
  // nothing. An empty text is thus a valid script without steps.
  while (pos <= text.size()) {
    size_t newline = text.find('\n', pos);
    size_t end = newline == std::string_view::npos ? text.size() : newline;
    std::string_view lineText = text.substr(pos, end - pos);
    // Lines may end in CR LF; left in place, the CR would count as part of the last word or as
    // text to type.
    if (!lineText.empty() && lineText.back() == '\r') lineText.remove_suffix(1);
    ++line;
    // A play log is written a whole line at a time: a last line without its newline, or one
    // that does not parse, is what a crash or a kill cut short.
    const bool last = newline == std::string_view::npos || newline + 1 == text.size();
    const bool cutShort = newline == std::string_view::npos && !lineText.empty();
    // The line is dropped even if it would parse, since "at 12" may be the beginning of "at 12.5",
    // a different time.
    if (!parsed.version.empty() && cutShort) break;
    std::string why;
    Script before;
    // Only the last line of a log can be forgiven, so the copy is made for that one alone; a copy
    // for every line would grow costly with the log's length.
    if (!parsed.version.empty() && last) before = parsed;
    if (!parseLine(lineText, line, parsed, why)) {
      if (!parsed.version.empty() && last) {
        // Goes back to the script as it stood before the bad line, whatever that line had already
        // added.
        parsed = std::move(before);
        break;
      }
      error = "line " + std::to_string(line) + ": " + why;
      return false;
    }
    if (newline == std::string_view::npos) break;
    pos = newline + 1;
  }
  // Handed over only after the whole text has parsed, so a failure leaves the caller's script as
  // it was.
  script = std::move(parsed);
  return true;
}

// For callers that want the steps alone: the version, options, ticks and disk answers are dropped.
bool parseScript(std::string_view text, std::vector<ScriptStep>& steps, std::string& error) {
  Script script;
  if (!parseScript(text, script, error)) return false;
  steps = std::move(script.steps);
  return true;
}

bool loadScript(const std::string& path, std::vector<ScriptStep>& steps, std::string& error) {
  Script script;
  if (!loadScript(path, script, error)) return false;
  steps = std::move(script.steps);
  return true;
}

bool loadScript(const std::string& path, Script& script, std::string& error) {
  std::error_code ec;
  // Asked first because on some systems a folder can be opened like a file and fails only when
  // read.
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
  // An empty file makes this set the fail bit of `text`, not the bad bit of `in`, so it goes on as
  // an empty script.
  text << in.rdbuf();
  if (in.bad()) {
    error = "cannot read script " + printable(path);
    return false;
  }
  if (!parseScript(text.str(), script, error)) {
    error = printable(path) + ": " + error;
    return false;
  }
  return true;
}

}  // namespace host

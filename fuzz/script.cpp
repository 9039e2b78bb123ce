// Fuzz target: the headless host's input script parser, fed any bytes.
//
// A script either parses into steps that the host can carry out as they stand (key codes 0..255,
// scan codes of real keys, pointer positions on a 640 x 350 screen, buttons 0..3, file names
// without blanks, line numbers in order and within the text) or is refused with a message that
// names its line, on one line and without control characters. Parsing is also repeatable: the
// same text gives the same steps.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "host/support/script.h"

namespace {

using Kind = host::ScriptStep::Kind;

void fail(const char* what, int line) {
  std::fprintf(stderr, "%s (line %d)\n", what, line);
  std::abort();
}

int lineCount(std::string_view text) {
  int lines = 1;
  for (char c : text) lines += c == '\n';
  return lines;
}

void checkStep(const host::ScriptStep& s, int previousLine, int lines) {
  if (s.line < 1 || s.line > lines || s.line < previousLine) fail("line number", s.line);
  switch (s.kind) {
    case Kind::Character:
      if (s.value > 255) fail("key code above 255", s.line);
      break;
    case Kind::Extended:
      if (s.value == 0 || s.value > 255) fail("scan code", s.line);
      break;
    case Kind::PrintScreen:
      break;
    case Kind::Wait:
      break;
    case Kind::Mouse:
      if (s.x < 0 || s.x > 639 || s.y < 0 || s.y > 349 || s.value > 3) fail("mouse", s.line);
      break;
    case Kind::Shot:
    case Kind::State:
      if (s.file.empty()) fail("empty file name", s.line);
      for (char c : s.file)
        if (c == ' ' || c == '\t' || c == '\n') fail("blank in a file name", s.line);
      break;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  std::vector<host::ScriptStep> steps;
  std::string error;
  if (!host::parseScript(text, steps, error)) {
    if (error.compare(0, 5, "line ") != 0) fail("error without its line", 0);
    for (char c : error)
      if (static_cast<unsigned char>(c) < 32 || c == 127) fail("control character in the error", 0);
    if (!steps.empty()) fail("steps left by a refused script", 0);
    return 0;
  }
  const int lines = lineCount(text);
  int previous = 1;
  for (const host::ScriptStep& s : steps) {
    checkStep(s, previous, lines);
    previous = s.line;
  }
  std::vector<host::ScriptStep> again;
  if (!host::parseScript(text, again, error) || again != steps) fail("not repeatable", 0);
  return 0;
}

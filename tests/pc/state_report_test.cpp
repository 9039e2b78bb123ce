// The state file.
#include <gtest/gtest.h>

#include <string>

#include "pc/bios_video.h"
#include "pc/state_report.h"
#include "recording_host.h"

namespace {

// Checks the JSON text that the state writer and the machine report built on it produce, byte for
// byte, including indentation and the final newline. The writer cases feed values straight in and
// compare what finish() returns. The machine case drives the BIOS calls and the clock first, then
// takes one report in which the machine's own fields come before those added by the registered
// game callback.
TEST(StateWriterTest, StringsAreEscapedForJson) {
  struct Case {
    // A std::string rather than a C string, so that a case can hold a NUL: "nul\0in" is built with
    // its length of 6 and would otherwise end after "nul".
    std::string text;
    const char* json;
  };
  const Case cases[] = {
      {"plain text", R"("plain text")"},
      {"say \"hi\"", R"("say \"hi\"")"},
      {"back\\slash", R"("back\\slash")"},
      {"a\nb\tc\rd\be\ff", R"("a\nb\tc\rd\be\ff")"},
      {std::string("\x01\x1f\x7f", 3), R"("\u0001\u001f\u007f")"},
      {std::string("nul\0in", 6), R"("nul\u0000in")"},
      {"\xE2\x95\x94\xC3\xA9 \xF0\x9F\x98\x80", "\"\xE2\x95\x94\xC3\xA9 \xF0\x9F\x98\x80\""},  // kept
      {"\xFF", R"("\ufffd")"},                      // not UTF-8 at all
      {"ab\xC3", R"("ab\ufffd")"},                  // cut off
      {"\xC0\xAF", R"("\ufffd\ufffd")"},            // overlong
      {"\xED\xA0\x80", R"("\ufffd\ufffd\ufffd")"},  // a surrogate
      {"\x80x", R"("\ufffdx")"},                    // a stray continuation byte
      {"", R"("")"},
  };
  for (const Case& c : cases) {
    pc::StateWriter w;
    w.field("s", c.text);
    EXPECT_EQ(w.finish(), std::string("{\n  \"s\": ") + c.json + "\n}\n") << c.json;
  }
}

TEST(StateWriterTest, FieldsComeInTheOrderGiven) {
  pc::StateWriter w;
  const int16_t cells[] = {0, -1, 29, 32767};
  const std::string texts[] = {"a", "b"};
  w.field("n", -5);
  // 4294967295 is 2^32 - 1, too large for a signed 32-bit integer, so the value must stay 64 bits
  // wide all the way to the text.
  w.field("big", int64_t{4294967295});
  w.intArray("cells", cells, 4);
  w.intPair("cursor", 3, 18);
  w.stringArray("text", texts, 2);
  w.field("screen", "title");
  EXPECT_EQ(w.finish(),
            "{\n"
            "  \"n\": -5,\n"
            "  \"big\": 4294967295,\n"
            "  \"cells\": [0,-1,29,32767],\n"
            "  \"cursor\": [3, 18],\n"
            "  \"text\": [\n"
            "    \"a\",\n"
            "    \"b\"\n"
            "  ],\n"
            "  \"screen\": \"title\"\n"
            "}\n");
  EXPECT_EQ(w.finish(), "{}\n");  // the writer starts afresh
}

void reportGame(pc::StateWriter& w) {
  w.field("screen", "notice");
  w.field("leftScore", 100);
}

using MachineStateTest = pctest::MachineTest;

TEST_F(MachineStateTest, MachineFieldsThenTheGamesFields) {
  pc::setTickCountAtPowerOn(1000);
  pc::biosSetVideoMode(0x03);
  pc::biosSetCursor(4, 9);
  for (const char c : std::string("Hi \"you\"")) pc::biosTeletype(static_cast<uint8_t>(c), 7);
  // One second in nanoseconds. The 70 frames are those of a 70 Hz display, and 18 whole timer
  // ticks at about 18.2 Hz take the count from 1000 to 1018.
  pc::advanceTime(1'000'000'000);
  pc::setGameStateReporter(reportGame);
  const std::string json = pc::machineStateJson();
  // The reporter stays registered until replaced, so it is cleared before the checks and cannot
  // add its fields to a later test's report.
  pc::setGameStateReporter(nullptr);

  const std::string blank(80, ' ');
  std::string expected =
      "{\n"
      "  \"videoMode\": 3,\n"
      "  \"frames\": 70,\n"
      "  \"ticks\": 1018,\n"
      "  \"cursor\": [18, 5],\n"
      "  \"text\": [\n";
  for (int r = 0; r < 25; ++r) {
    std::string row = blank;
    // The eight typed characters fill columns 9 to 16, and each quote gains a backslash in JSON,
    // so ten characters replace eight blanks. The cursor ends at zero-based row 4, column 17,
    // which the report gives column first and counted from 1: [18, 5].
    if (r == 4) row.replace(9, 8, "Hi \\\"you\\\"");
    expected += "    \"" + row + (r < 24 ? "\",\n" : "\"\n");
  }
  expected +=
      "  ],\n"
      "  \"screen\": \"notice\",\n"
      "  \"leftScore\": 100\n"
      "}\n";
  EXPECT_EQ(json, expected);
}

}  // namespace

// The headless input script: what every step puts into the run, and the errors of bad lines.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "host/support/script.h"
#include "pc/keyboard.h"

namespace {

using host::ScriptStep;
using Kind = ScriptStep::Kind;

// The braces give kind, line, value, x, y and file in that order; members left out take their
// defaults. The line defaults to 1 because most cases are a single line.
ScriptStep character(uint32_t code, int line = 1) { return {Kind::Character, line, code, 0, 0, {}}; }
// Differs from character() only in the kind: the value is then a scan code, so 65 is F7 here and
// 'A' there.
ScriptStep extended(uint32_t scan, int line = 1) { return {Kind::Extended, line, scan, 0, 0, {}}; }

// Spells the steps out for a failure's message, with the kind as its number.
std::string describe(const std::vector<ScriptStep>& steps) {
  std::ostringstream s;
  for (const ScriptStep& st : steps)
    s << "{kind " << static_cast<int>(st.kind) << " line " << st.line << " value " << st.value
      << " at " << st.x << "," << st.y << " '" << st.file << "'} ";
  return s.str();
}

struct GoodCase {
  std::string text;
  std::vector<ScriptStep> steps;
};

TEST(Script, EveryStepAndKeyName) {
  const std::vector<GoodCase> cases = {
      {"key SPACE", {character(32)}},
      {"key ENTER", {character(13)}},
      {"key ESC", {character(27)}},
      {"key BACKSPACE", {character(8)}},
      {"key TAB", {character(9)}},
      {"key CTRL-C", {character(3)}},
      {"key CTRL-F", {character(6)}},
      {"key F1", {extended(59)}},
      {"key F7", {extended(65)}},
      {"key F10", {extended(68)}},
      {"key UP", {extended(72)}},
      {"key DOWN", {extended(80)}},
      {"key LEFT", {extended(75)}},
      {"key RIGHT", {extended(77)}},
      {"key HOME", {extended(71)}},
      {"key END", {extended(79)}},
      {"key PGUP", {extended(73)}},
      {"key PGDN", {extended(81)}},
      {"key PRTSC", {{Kind::PrintScreen, 1, 0, 0, 0, {}}}},
      {"key enter", {character(13)}},  // names in either case
      {"KEY f2", {extended(60)}},
      {"key a", {character('a')}},  // a single character as it stands
      {"key A", {character('A')}},
      {"key ;", {character(';')}},
      {"key #", {character('#')}},
      {"key x   # a comment after the key", {character('x')}},
      {"key \xC3\xA9", {character(0x82)}},  // é in code page 437
      {"keys ab", {character('a'), character('b')}},
      {"keys  two words # typed", [] {
         // One space ends the word "keys"; the second is already text, and so is the #, which
         // starts no comment here.
         std::vector<ScriptStep> v;
         // Without the cast to uint8_t, a char above 127 could be negative and turn into a huge
         // code.
         for (char c : std::string(" two words # typed")) v.push_back(character(uint8_t(c)));
         return v;
       }()},
      {"keys \xC3\xBC!", {character(0x81), character('!')}},  // ü
      {"code 0", {character(0)}},
      {"code 255", {character(255)}},
      {"code 65 # raw", {character(65)}},
      {"wait 0", {{Kind::Wait, 1, 0, 0, 0, {}}}},
      {"wait 70", {{Kind::Wait, 1, 70, 0, 0, {}}}},
      {"wait 4294967295", {{Kind::Wait, 1, 4294967295u, 0, 0, {}}}},
      {"mouse 0 0 none", {{Kind::Mouse, 1, 0, 0, 0, {}}}},
      {"mouse 639 349 left", {{Kind::Mouse, 1, 1, 639, 349, {}}}},
      {"mouse 10 20 right", {{Kind::Mouse, 1, 2, 10, 20, {}}}},
      {"mouse 10 20 BOTH", {{Kind::Mouse, 1, 3, 10, 20, {}}}},
      {"shot out/title.png", {{Kind::Shot, 1, 0, 0, 0, "out/title.png"}}},
      {"state s.json  # after the move", {{Kind::State, 1, 0, 0, 0, "s.json"}}},
      {"", {}},
      {"   \t ", {}},
      {"# only a comment", {}},
      {"  # indented comment", {}},
      {"\tkey ESC", {character(27)}},
      {"key F1\r\nwait 2\r\n", {extended(59, 1), {Kind::Wait, 2, 2, 0, 0, {}}}},
      {"# header\n\nkeys hi\n\nkey ENTER\n",
       {character('h', 3), character('i', 3), character(13, 5)}},
  };
  for (const GoodCase& c : cases) {
    SCOPED_TRACE(c.text);
    std::vector<ScriptStep> steps;
    std::string error;
    // Stops at the first script that fails to parse, as its steps would have nothing to say.
    ASSERT_TRUE(host::parseScript(c.text, steps, error)) << error;
    // Compares whole steps, the line numbers among them.
    EXPECT_EQ(steps, c.steps) << describe(steps);
  }
}

struct BadCase {
  std::string text;
  std::string error;  // the whole message starts with this
};

TEST(Script, BadLinesNameTheirLine) {
  // The numbers sit just past their limits: 256 for a code, 4294967296 for a wait, 640 and 350 for
  // the mouse. "key ab" is one unknown name, while "key a b" is two words and gets a different
  // error. The last two cases show that lines before the bad one are counted, whether blank,
  // comment or ended by \r\n.
  const std::vector<BadCase> cases = {
      {"jump 3", "line 1: unknown step \"jump\""},
      {"key", "line 1: key needs a key name"},
      {"key F11", "line 1: unknown key \"F11\""},
      {"key ab", "line 1: unknown key \"ab\""},
      {"key a b", "line 1: key takes one key"},
      {"key \x01", "line 1: unknown key"},
      {"keys", "line 1: keys needs the text"},
      {"keys ", "line 1: keys needs the text"},
      {"keys \xE2\x82\xAC", "line 1: character U+20AC cannot be typed"},  // no € in the code page
      {"keys \xC3", "line 1: the text is not valid UTF-8"},
      {"code", "line 1: too few words"},
      {"code 256", "line 1: the key code must be a whole number from 0 to 255"},
      {"code -1", "line 1: the key code must be"},
      {"code 1 2", "line 1: too many words"},
      {"wait", "line 1: too few words"},
      {"wait 1.5", "line 1: the number of frames must be a whole number"},
      {"wait 4294967296", "line 1: the number of frames must be"},
      {"mouse 1 2", "line 1: too few words: write mouse X Y"},
      {"mouse 640 0 none", "line 1: X must be a whole number from 0 to 639"},
      {"mouse 0 350 none", "line 1: Y must be a whole number from 0 to 349"},
      {"mouse 0 0 middle", "line 1: unknown buttons \"middle\""},
      {"shot", "line 1: too few words: write shot FILE.png"},
      {"shot a b.png", "line 1: too many words"},
      {"state", "line 1: too few words: write state FILE.json"},
      {"key ENTER\n\n# fine so far\nwait x\nkey ESC", "line 4: "},
      {"key ESC\r\nbad\r\n", "line 2: unknown step \"bad\""},
  };
  for (const BadCase& c : cases) {
    SCOPED_TRACE(c.text);
    std::vector<ScriptStep> steps;
    std::string error;
    EXPECT_FALSE(host::parseScript(c.text, steps, error));
    // substr stops at the end of a shorter message, so an error that is too short fails the
    // comparison and does not throw.
    EXPECT_EQ(error.substr(0, c.error.size()), c.error) << error;
    EXPECT_EQ(error.find('\n'), std::string::npos) << "one line: " << error;
    // Steps read before the bad line are not handed out: "key ENTER" ahead of "wait x" leaves
    // nothing behind.
    EXPECT_TRUE(steps.empty());
  }
}

TEST(Script, LoadingNamesTheFile) {
  std::vector<ScriptStep> steps;
  std::string error;
  EXPECT_FALSE(host::loadScript("no-such-script.txt", steps, error));
  // rfind with position 0 can match only at the start, so this tests the beginning of the message;
  // the system's reason may follow.
  EXPECT_EQ(error.rfind("cannot read script no-such-script.txt: ", 0), 0u) << error;
  // A folder exists under its name but is no script, so it has its own wording.
  EXPECT_FALSE(host::loadScript(".", steps, error));
  EXPECT_NE(error.find("it is a folder"), std::string::npos) << error;
}

}  // namespace

// A play log's own steps: what each line gives, and that every line the recorder writes reads
// back as the step or answer it was written from.
TEST(PlayLogScript, HeaderTimesChecksEndsAndDiskAnswers) {
  host::Script script;
  std::string error;
  const std::string text =
      "version 1.0.0\n"
      "options --maze-dir my%20mazes --mute\n"
      "ticks 4660\n"
      "at 0.0001\n"
      "at 12.5\n"
      "at 3\n"
      "check 210 0123456789abcdef\n"
      "end closed\n"
      "end signal\n"
      "END exit\n"
      "load sml1 found AQID\n"
      "load a%23b missing\n"
      "has mine yes\n"
      "save mine failed\n";
  // The three header lines and the disk answers go into fields of their own; only at, check and
  // end become steps.
  ASSERT_TRUE(host::parseScript(text, script, error)) << error;
  EXPECT_EQ(script.version, "1.0.0");
  // The options stay as they were written, escapes included, unlike the names in disk answers.
  EXPECT_EQ(script.options, "--maze-dir my%20mazes --mute");
  ASSERT_TRUE(script.ticks.has_value());
  EXPECT_EQ(*script.ticks, 4660u);
  // Three times, one check and three ends. Asserted because the lines below index all seven.
  ASSERT_EQ(script.steps.size(), 7u);
  EXPECT_EQ(script.steps[0].kind, Kind::At);
  // Times are kept in whole nanoseconds: 0.0001 s is 100,000. The 12.5 s below is 12,500,000,000,
  // more than 32 bits can hold.
  EXPECT_EQ(script.steps[0].number, 100'000u);
  EXPECT_EQ(script.steps[1].number, 12'500'000'000u);
  EXPECT_EQ(script.steps[2].number, 3'000'000'000u);
  EXPECT_EQ(script.steps[3].kind, Kind::Check);
  EXPECT_EQ(script.steps[3].number, 210u);
  EXPECT_EQ(script.steps[3].digest, 0x0123456789abcdefu);
  // The ends are numbered 0 closed, 1 signal and 2 exit, the order in which the text above has
  // them.
  for (uint32_t r = 0; r < 3; ++r) {
    EXPECT_EQ(script.steps[4 + r].kind, Kind::End);
    EXPECT_EQ(script.steps[4 + r].value, r);
  }
  EXPECT_TRUE(script.ended(host::EndReason::Exit));
  using pc::DiskAnswer;
  // Answers keep the order of their lines. The bytes come from base64, %23 in a name is read as #,
  // and "missing" and "failed" both give false.
  const std::vector<DiskAnswer> disk = {
      {DiskAnswer::Kind::Load, "sml1", true, {1, 2, 3}},
      {DiskAnswer::Kind::Load, "a#b", false, {}},
      {DiskAnswer::Kind::Has, "mine", true, {}},
      {DiskAnswer::Kind::Save, "mine", false, {}},
  };
  EXPECT_EQ(script.disk, disk);

  // What the recorder writes reads back the same.
  std::string written;
  for (const DiskAnswer& a : disk) written += host::diskAnswerText(a);
  written += host::atText(12'345'678'901) + host::checkText(420, 0xfedcba9876543210u) +
             host::endText(host::EndReason::Signal);
  // Covers a plain character, a control code, a code above 127, an extended key with a name, one
  // without, and the mouse.
  const std::vector<ScriptStep> inputs = {character('a'), character(13), character(200),
                                          extended(59), extended(84),
                                          {Kind::Mouse, 1, 2, 639, 349, {}}};
  for (const ScriptStep& s : inputs) written += host::inputStepText(s);
  host::Script back;
  // The version line goes in front because it must come first and makes the text a play log. An
  // error prints the text that was written, to show the line at fault.
  ASSERT_TRUE(host::parseScript("version 1.0.0\n" + written, back, error)) << error << "\n" << written;
  EXPECT_EQ(back.disk, disk);
  ASSERT_GE(back.steps.size(), 3u);
  EXPECT_EQ(back.steps[0].number, 12'345'678'901u);
  // A digest with its top bit set, so it must be read as unsigned over all 64 bits.
  EXPECT_EQ(back.steps[1].digest, 0xfedcba9876543210u);
  EXPECT_TRUE(back.steps[2].kind == Kind::End && back.steps[2].value == 1);
  std::vector<std::pair<Kind, uint32_t>> keys;
  // Starts at 3, after the time, the check and the end that were written ahead of the inputs. Disk
  // answers take no place among the steps.
  for (size_t i = 3; i < back.steps.size(); ++i) keys.emplace_back(back.steps[i].kind, back.steps[i].value);
  // Shift+F1 has no name: it is written as its two codes.
  const std::vector<std::pair<Kind, uint32_t>> expected = {
      {Kind::Character, 'a'}, {Kind::Character, 13}, {Kind::Character, 200}, {Kind::Extended, 59},
      {Kind::Character, 0},   {Kind::Character, 84}, {Kind::Mouse, 2}};
  // Six inputs come back as seven steps, since the extended 84 returns as the characters 0 and 84.
  EXPECT_EQ(keys, expected);
  EXPECT_EQ(back.steps.back().x, 639);
  EXPECT_EQ(back.steps.back().y, 349);
}

TEST(PlayLogScript, ADamagedLastLineIsIgnoredAndAnyOtherIsAnError) {
  struct Case {
    std::string text;
    bool ok;
    size_t steps;
    std::string error;  // part of the message
  };
  // The first log's "at 2.2" parses, yet it is dropped: without its newline it may be the start of
  // a longer number. Each of the first four logs therefore keeps two steps, the time and the key.
  // The error cases put a good line after the damaged one, so that it is not the last. Without a
  // version line the text is a plain script, whose last line counts even without a newline.
  const std::vector<Case> cases = {
      // Cut short by a crash: the last line without its newline, parsing or not.
      {"version 1.0.0\nat 1.5\nkey a\nat 2.2", true, 2, ""},
      {"version 1.0.0\nat 1.5\nkey a\nche", true, 2, ""},
      {"version 1.0.0\nat 1.5\nkey a\nload sml1 found AQ", true, 2, ""},
      // A whole last line that does not parse is what a kill cut short too.
      {"version 1.0.0\nat 1.5\nkey a\ncheck 210 01234\n", true, 2, ""},
      // Anywhere else a damaged line is an error naming it.
      {"version 1.0.0\ncheck 210 01234\nkey a\n", false, 0, "line 2: the digest must be 16 hex digits"},
      {"version 1.0.0\nat 1.5.2\nkey a\n", false, 0, "line 2: the time must be seconds"},
      {"version 1.0.0\nat 1.0000000001\nkey a\n", false, 0, "line 2: the time must be seconds"},
      {"version 1.0.0\nload x found !!!!\nkey a\n", false, 0, "line 2: the bytes must be base64"},
      {"version 1.0.0\nhas x maybe\nkey a\n", false, 0, "line 2: write yes or no"},
      {"version 1.0.0\nend later\nkey a\n", false, 0, "line 2: unknown end"},
      {"key a\nversion 1.0.0\n", false, 0, "line 2: version must come first"},
      // A plain script keeps its last line as it always did.
      {"key a\nkey b", true, 2, ""},
      {"key a\nkey NOPE", false, 0, "line 2: unknown key"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    host::Script script;
    std::string error;
    EXPECT_EQ(host::parseScript(c.text, script, error), c.ok) << error;
    // Steps are counted only for a text that is accepted, and the error is looked at only for one
    // that is refused.
    if (c.ok) {
      EXPECT_EQ(script.steps.size(), c.steps);
    } else {
      EXPECT_NE(error.find(c.error), std::string::npos) << error;
    }
  }
}

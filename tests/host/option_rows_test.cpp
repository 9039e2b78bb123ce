// The option table: each row's limits, host and help reach the parser, --help and the window's
// settings file alike.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/sdl/window_settings.h"
#include "host/support/options.h"
#include "host/support/play_log.h"

namespace {

// Parses a command line of four words with the row's option last. The pointers refer into the
// strings of args, so args must be complete before they are collected and must outlive the parse.
// No null pointer ends the array; the count alone bounds it.
bool parseOne(const host::OptionRow& row, const std::string& value, std::string& error) {
  std::vector<std::string> args = {"dodevoz", "--headless", row.name, value};
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  host::Options options;
  return host::parseOptions(static_cast<int>(args.size()), argv.data(), options, error);
}

// For limits of 1 and 20, say, this accepts 1 and 20 and refuses 21 and 0.
TEST(OptionRows, ANumberIsTakenWithinItsLimitsAndRefusedJustOutside) {
  for (const host::OptionRow& row : host::optionRows()) {
    if (row.kind != host::OptionKind::Number) continue;
    std::string error;
    EXPECT_TRUE(parseOne(row, std::to_string(row.min), error)) << row.name << ": " << error;
    EXPECT_TRUE(parseOne(row, std::to_string(row.max), error)) << row.name << ": " << error;
    EXPECT_FALSE(parseOne(row, std::to_string(row.max + 1), error)) << row.name;
    // Searching backwards from position 0 can match only at the start, so the message must begin
    // with the option's name.
    EXPECT_EQ(error.rfind(row.name, 0), 0u) << error;
    // A row whose lower limit is zero gets no try below it, which would be a negative number.
    if (row.min > 0) {
      EXPECT_FALSE(parseOne(row, std::to_string(row.min - 1), error)) << row.name;
    }
  }
}

TEST(OptionRows, HelpShowsEveryRowWithItsValueAndHost) {
  const std::string usage = host::usageText();
  for (const host::OptionRow& row : host::optionRows()) {
    // The two blanks before and the one after pin down the whole name, so an option whose name
    // merely begins the same way is not found instead.
    std::string shown = std::string("  ") + row.name;
    if (row.valueName != nullptr) shown += std::string(" ") + row.valueName;
    const size_t at = usage.find(shown + " ");
    ASSERT_NE(at, std::string::npos) << shown;
    const std::string line = usage.substr(at, usage.find('\n', at) - at);
    // Comparing two truth values checks both directions: the mark must stand on the rows of that
    // host and be absent from the others.
    EXPECT_EQ(line.find("(headless)") != std::string::npos, row.host == host::OptionHost::Headless)
        << line;
    EXPECT_EQ(line.find("(window)") != std::string::npos, row.host == host::OptionHost::Window)
        << line;
    EXPECT_EQ(line.find('{'), std::string::npos) << "limits are filled in: " << line;
  }
}

TEST(OptionRows, TheWindowKeepsItsOptionsUnderTheirNamesWithTheSameLargestScale) {
  const std::string text = host::formatSettings(host::WindowSettings{});
  for (const host::OptionRow& row : host::optionRows()) {
    // Drops the two dashes, so --scale is looked up as the key scale.
    const std::string name = std::string(row.name).substr(2);
    // The leading line break makes the key start its line, which keeps the commented header from
    // counting as a setting. Rows that are not window settings must not appear this way.
    EXPECT_EQ(text.find("\n" + name + " = ") != std::string::npos, row.windowSetting) << row.name;
    if (!row.windowSetting) continue;
    // The header's line of the key ends with the option's help, as --help gives it.
    const size_t at = text.find("#   " + name + " ");
    ASSERT_NE(at, std::string::npos) << text;
    const std::string line = text.substr(at, text.find('\n', at) - at);
    const std::string help = host::optionHelp(row);
    EXPECT_EQ(line.substr(line.size() - help.size()), help) << line;
    EXPECT_NE(host::usageText().find(help), std::string::npos) << help;
  }
  const host::OptionRow* scale = host::findOptionRow("--scale");
  ASSERT_NE(scale, nullptr);
  host::WindowSettings s;
  std::string error;
  // The limit comes from the option's row, so the settings file and the command line cannot drift
  // apart: the largest scale is taken, one more is refused.
  EXPECT_TRUE(host::parseSettings("scale = " + std::to_string(scale->max), s, error)) << error;
  EXPECT_EQ(s.scale, static_cast<int>(scale->max));
  EXPECT_FALSE(host::parseSettings("scale = " + std::to_string(scale->max + 1), s, error));
}

// The play log's options line names the options it keeps as the command line gives them: read
// back, they are the same options; the others (outputs, the headless host's) are not named.
TEST(OptionRows, ThePlayLogNamesItsOptionsAsTheCommandLineGivesThem) {
  // No options at all, then many together with a folder name that contains a blank, then a mix
  // with output files.
  const std::vector<std::vector<std::string>> commandLines = {
      {},
      {"--unpaced", "--maze-dir", "my mazes", "--scale", "3", "--fullscreen", "--integer-scale",
       "--mute", "--replay", "old.log"},
      {"--resume", "--mute", "--record", "copy.log", "--state", "end.json"},
  };
  for (const std::vector<std::string>& words : commandLines) {
    std::vector<std::string> args = {"dodevoz"};
    args.insert(args.end(), words.begin(), words.end());
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    host::Options given;
    std::string error;
    ASSERT_TRUE(host::parseOptions(static_cast<int>(argv.size()), argv.data(), given, error)) << error;
    const std::string line = host::logOptions(given);

    host::Options logged;
    // Builds the expected result from defaults, copying just the fields of rows marked for the
    // play log. Each row points at its field through a member pointer, and the null ones are
    // passed over.
    for (const host::OptionRow& row : host::optionRows()) {
      if (!row.inPlayLog) continue;
      if (row.flag != nullptr) logged.*row.flag = given.*row.flag;
      if (row.text != nullptr) logged.*row.text = given.*row.text;
      if (row.count != nullptr) logged.*row.count = given.*row.count;
    }
    // The line split at the options' names reads back as the logged fields.
    std::vector<std::string> back = {"dodevoz"};
    // An option runs up to the next blank followed by two dashes. In \"--maze-dir my mazes --scale
    // 3\" the first ends at 19, and the search goes on from 20, past the blank. An empty line
    // skips the loop and leaves only the program's name. Values in the command lines above must
    // not contain that separator themselves.
    for (size_t at = 0; at < line.size();) {
      size_t next = line.find(" --", at);
      if (next == std::string::npos) next = line.size();
      const std::string option = line.substr(at, next - at);
      // Only the first blank separates name from value, so \"my mazes\" stays one argument.
      const size_t blank = option.find(' ');
      back.push_back(option.substr(0, blank));
      if (blank != std::string::npos) back.push_back(option.substr(blank + 1));
      at = next == line.size() ? next : next + 1;
    }
    // Collected only now, since adding to back could move its strings and leave earlier pointers
    // dangling.
    std::vector<char*> backArgv;
    for (std::string& a : back) backArgv.push_back(a.data());
    host::Options read;
    ASSERT_TRUE(host::parseOptions(static_cast<int>(backArgv.size()), backArgv.data(), read, error))
        << line << ": " << error;
    // Compares whole option sets, so an option wrongly named in the line shows up as well as one
    // left out.
    EXPECT_EQ(read, logged) << line;
  }
  host::Options none;
  EXPECT_EQ(host::logOptions(none), "");
}

}  // namespace

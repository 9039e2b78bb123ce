// The dodevoz command line: every option in both spellings, and the one-line errors.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "host/support/options.h"

namespace {

// One row of the table. An empty error means the line must parse and expect is then applied to a
// default Options. A non-empty error means the line must be refused and expect is not called,
// which is why those rows can pass nullptr.
struct OptionCase {
  std::vector<std::string> args;
  std::function<void(host::Options&)> expect;  // what the defaults become; unused for errors
  std::string error;                           // part of the message, empty when parsing works
};

// Builds what main would receive, with the program name at index 0, and hands it to the real
// parser. args comes by value, so the insertion and the writable char pointers work on a private
// copy and the table's row stays as it is.
bool parse(std::vector<std::string> args, host::Options& options, std::string& error) {
  args.insert(args.begin(), "dodevoz");
  std::vector<char*> argv;
  // The pointers refer to the strings inside args, so the program name has to be inserted before
  // this loop: a later insert could move the strings and leave the pointers dangling.
  for (std::string& a : args) argv.push_back(a.data());
  // As in main, argv[argc] is null. The count passed on comes from args.size(), so this extra
  // entry is not counted as an argument.
  argv.push_back(nullptr);
  return host::parseOptions(static_cast<int>(args.size()), argv.data(), options, error);
}

// Labels a row for SCOPED_TRACE. A space follows each argument, the last one too, and the row
// without arguments gives an empty string.
std::string joined(const std::vector<std::string>& args) {
  std::string s;
  for (const std::string& a : args) s.append(a).append(" ");
  return s;
}

// Accepted rows compare the whole Options with an expected one, so an option that also disturbs a
// field it has no business with fails its row as well.
TEST(Options, TableOfCommandLines) {
  // A headless run's script and the files it writes, in either spelling.
  const auto headlessRunFiles = [](host::Options& o) {
    // Two rows share this lambda, one with values as separate arguments and one with the =
    // spelling, so both have to end in equal options.
    o.headless = true;
    o.script = std::string("in.txt");
    o.screenshot = std::string("a.png");
    o.state = std::string("s.json");
    o.audio = std::string("a.wav");
  };
  // Number limits are tried from both sides: --start-ticks takes 4294967295, the largest 32-bit
  // value, and refuses 4294967296; --scale takes 16 and refuses 0 and 17. Where an option is
  // repeated the last one counts, so --scale 2 --scale 4 gives 4. A value is not taken from a
  // following option: --script --state reports that --script needs a value.
  const std::vector<OptionCase> cases = {
      {{}, [](host::Options&) {}, ""},
      {{"--headless"}, [](host::Options& o) { o.headless = true; }, ""},
      {{"--headless", "--script", "in.txt", "--screenshot", "a.png", "--state", "s.json", "--audio",
        "a.wav"},
       headlessRunFiles,
       ""},
      {{"--headless", "--script=in.txt", "--screenshot=a.png", "--state=s.json", "--audio=a.wav"},
       headlessRunFiles,
       ""},
      // The speaker's record is kept in a window run as well.
      {{"--audio", "a.wav"}, [](host::Options& o) { o.audio = std::string("a.wav"); }, ""},
      {{"--headless", "--start-ticks", "0"},
       [](host::Options& o) { o.headless = true, o.startTicks = 0; },
       ""},
      {{"--headless", "--start-ticks=4294967295"},
       [](host::Options& o) { o.headless = true, o.startTicks = 4294967295u; },
       ""},
      {{"--headless", "--max-frames", "12"},
       [](host::Options& o) { o.headless = true, o.maxFrames = 12; },
       ""},
      {{"--headless", "--max-frames=0"},
       [](host::Options& o) { o.headless = true, o.maxFrames = 0; },
       ""},
      {{"--unpaced", "--maze-dir", "m", "--scale", "3", "--fullscreen", "--integer-scale",
        "--mute"},
       [](host::Options& o) {
         o.unpaced = true;
         o.mazeDir = std::string("m");
         o.scale = 3;
         // The three switches take no value, so being named is enough to turn each one on.
         o.fullscreen = o.integerScale = o.mute = true;
       },
       ""},
      {{"--maze-dir=my mazes", "--scale=16"},
       [](host::Options& o) { o.mazeDir = std::string("my mazes"), o.scale = 16; },
       ""},
      {{"--help"}, [](host::Options& o) { o.help = true; }, ""},
      {{"--version"}, [](host::Options& o) { o.version = true; }, ""},
      // --help needs no --headless to explain the headless options.
      {{"--script", "x", "--help"},
       [](host::Options& o) { o.script = std::string("x"), o.help = true; },
       ""},
      {{"--headless", "--scale", "2", "--scale", "4"},
       [](host::Options& o) { o.headless = true, o.scale = 4; },
       ""},

      {{"--bogus"}, nullptr, "unknown option --bogus"},
      {{"--bogus=1"}, nullptr, "unknown option --bogus"},
      {{"-h"}, nullptr, "unknown option -h"},
      {{"game.maz"}, nullptr, "unexpected argument \"game.maz\""},
      {{"--headless", "--script"}, nullptr, "--script needs a value"},
      {{"--headless", "--script", "--state", "s.json"}, nullptr, "--script needs a value"},
      {{"--headless", "--script="}, nullptr, "--script needs a non-empty value"},
      {{"--headless=yes"}, nullptr, "--headless takes no value"},
      {{"--mute=1"}, nullptr, "--mute takes no value"},
      {{"--headless", "--start-ticks", "4294967296"}, nullptr, "--start-ticks needs a tick count"},
      {{"--headless", "--start-ticks", "-1"}, nullptr, "--start-ticks needs a tick count"},
      {{"--headless", "--start-ticks", "12x"}, nullptr, "not \"12x\""},
      {{"--headless", "--start-ticks", " 12"}, nullptr, "--start-ticks needs a tick count"},
      {{"--headless", "--max-frames", "ten"}, nullptr, "--max-frames needs a number of frames"},
      {{"--headless", "--max-frames", "99999999999999999999999"},
       nullptr,
       "--max-frames needs a number of frames"},
      {{"--remote-host", "8000"},
       [](host::Options& o) { o.remoteHost = true, o.remotePort = 8000; },
       ""},
      {{"--remote-host=127.0.0.1:0", "--remote-guests", "watch"},
       [](host::Options& o) {
         // The row gives port 0 and leaves remotePort untouched here, so it expects 0 to be the
         // same as the field's default.
         o.remoteHost = true;
         o.remoteAddress = std::string("127.0.0.1");
         o.remoteGuestsWatch = true;
       },
       ""},
      {{"--remote-host", "[::1]:9000", "--remote-guests=play"},
       [](host::Options& o) {
         // The brackets keep the colons of an IPv6 address apart from the one before the port:
         // [::1]:9000 becomes the address ::1 and port 9000. --remote-guests=play changes nothing
         // in the expected options, so play has to equal the default.
         o.remoteHost = true;
         o.remoteAddress = std::string("::1");
         o.remotePort = 9000;
       },
       ""},
      {{"--remote-join", "http://10.0.0.2:8000/#abc"},
       [](host::Options& o) { o.remoteJoin = std::string("http://10.0.0.2:8000/#abc"); },
       ""},
      {{"--remote-host", "65536"}, nullptr, "--remote-host needs [ADDR:]PORT"},
      {{"--remote-host", ":80"}, nullptr, "--remote-host needs [ADDR:]PORT"},
      {{"--remote-host", "host:port"}, nullptr, "--remote-host needs [ADDR:]PORT"},
      {{"--remote-guests", "both"}, nullptr, "--remote-guests needs play or watch"},
      {{"--headless", "--remote-host", "8000"}, nullptr, "--remote-host needs the window"},
      {{"--headless", "--remote-join", "http://a:1/#t"}, nullptr, "--remote-join needs the window"},
      {{"--remote-host", "8000", "--remote-join", "http://a:1/#t"}, nullptr, "do not go together"},
      {{"--scale", "0"}, nullptr, "--scale needs a whole factor from 1 to 16"},
      {{"--scale=17"}, nullptr, "--scale needs a whole factor from 1 to 16"},
      {{"--maze-dir"}, nullptr, "--maze-dir needs a value"},
      // The script is the headless host's input alone.
      {{"--script", "a.txt"}, nullptr, "--script works only with --headless"},
      {{"--max-frames", "5"}, nullptr, "--max-frames works only with --headless"},
  };
  for (const OptionCase& c : cases) {
    // Adds the command line to each failure message in this round, since the assertions below are
    // the same for every row.
    SCOPED_TRACE(joined(c.args));
    // Fresh for each row, so that nothing set by one command line can carry over into the next.
    host::Options options;
    std::string error;
    bool ok = parse(c.args, options, error);
    if (c.error.empty()) {
      // An ASSERT leaves the whole test, so the rows after the first wrong verdict are not run.
      // The EXPECT checks below let the loop go on.
      ASSERT_TRUE(ok) << error;
      // The expectation starts from the defaults and expect changes just what the row names, so a
      // changed default does not have to be repeated in the table.
      host::Options expected;
      c.expect(expected);
      EXPECT_EQ(options, expected);
    } else {
      ASSERT_FALSE(ok);
      // The row holds a part of the message, so the wording around it can change without touching
      // the table.
      EXPECT_NE(error.find(c.error), std::string::npos) << error;
      EXPECT_EQ(error.find('\n'), std::string::npos) << "one line: " << error;
    }
  }
}

// Parses a line with nothing but the program name and pins the values a run gets when no option is
// given.
TEST(Options, DefaultsAreTheDocumentedOnes) {
  host::Options options;
  std::string error;
  ASSERT_TRUE(parse({}, options, error));
  EXPECT_FALSE(options.headless);
  EXPECT_EQ(options.maxFrames, 60000u);
  // An empty optional tells a run without --start-ticks from one with --start-ticks 0, which the
  // table expects to store 0.
  EXPECT_FALSE(options.startTicks.has_value());
  // The table has --scale 0 refused, so a scale of 0 can only mean that the option was not given.
  EXPECT_EQ(options.scale, 0);
}

// Looks for each name as plain text in the usage. The list is kept by hand, so a new option has to
// be added here to be covered.
TEST(Options, UsageNamesEveryOption) {
  const std::string usage = host::usageText();
  for (const char* name :
       {"--headless", "--script", "--screenshot", "--state", "--audio", "--start-ticks",
        "--max-frames", "--unpaced", "--maze-dir", "--scale", "--fullscreen", "--integer-scale",
        "--mute", "--help", "--version", "--remote-host", "--remote-guests", "--remote-join"})
    EXPECT_NE(usage.find(name), std::string::npos) << name;
}

}  // namespace

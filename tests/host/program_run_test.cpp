// The dodevoz program itself, run as a player or a test script runs it: the command line, the
// exit statuses and the files of a headless run.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "host_test_support.h"
#include "support/process.h"

namespace {

using hosttest::ScratchFolder;

struct Result {
  int status = -1;
  std::string out, err;
};

// Runs the program with `args` in `folder`, collecting its standard output and error.
Result runDodevoz(const std::vector<std::string>& args, const ScratchFolder& folder) {
  const std::string outPath = folder.path("stdout.txt"), errPath = folder.path("stderr.txt");
  Result r;
  r.status =
      support::runProcess({DODEVOZ_BINARY, args, folder.folder(), {}, outPath, errPath}).status;
  r.out = hosttest::readFile(outPath);
  r.err = hosttest::readFile(errPath);
  return r;
}

TEST(Program, HelpAndVersion) {
  ScratchFolder dir;
  Result help = runDodevoz({"--help"}, dir);
  EXPECT_EQ(help.status, 0);
  EXPECT_NE(help.out.find("--headless"), std::string::npos) << help.out;
  EXPECT_EQ(help.err, "");
  Result version = runDodevoz({"--version"}, dir);
  EXPECT_EQ(version.status, 0);
  EXPECT_EQ(version.out.rfind("dodevoz ", 0), 0u) << version.out;
}

TEST(Program, ExitStatuses) {
  struct Case {
    const char* what;
    std::vector<std::string> args;
    std::string script;  // written to script.txt when not empty
    int status;
    std::string message;  // part of standard error; "" for none
  };
  const std::vector<Case> cases = {
      {"bad option", {"--headless", "--frobnicate"}, "", 2, "unknown option --frobnicate"},
      {"bad script line",
       {"--headless", "--script", "script.txt"},
       "wait 1\nkey NOPE\n",
       2,
       "script.txt: line 2: unknown key \"NOPE\""},
      {"missing script",
       {"--headless", "--script", "absent.txt"},
       "",
       2,
       "cannot read script absent.txt"},
      {"unwritable output",
       {"--headless", "--state", "gone/state.json"},
       "",
       2,
       "folder gone does not exist"},
#ifdef DODEVOZ_HAVE_WINDOW
      // The window checks its end-of-run files before it opens, display or not.
      {"unwritable window output",
       {"--screenshot", "gone/end.png"},
       "",
       2,
       "folder gone does not exist"},
      // The play log file named on the command line likewise (not the log folder, whose fault
      // the window plays on through).
      {"unwritable play log file",
       {"--record", "/proc/play.log"},
       "",
       2,
       "cannot write /proc/play.log (--record): folder /proc is not writable"},
#endif
      {"missing maze folder",
       {"--headless", "--maze-dir", "nowhere"},
       "",
       2,
       "--maze-dir nowhere is not a folder"},
      {"end of script", {"--headless", "--script", "script.txt"}, "wait 3\n", 0, ""},
      {"frame limit",
       {"--headless", "--script", "script.txt", "--max-frames", "10"},
       "wait 1000\n",
       3,
       "stopped after 10 display frames"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ScratchFolder dir;
    if (!c.script.empty()) dir.write("script.txt", c.script);
    Result r = runDodevoz(c.args, dir);
    EXPECT_EQ(r.status, c.status) << r.err;
    if (c.message.empty()) EXPECT_EQ(r.err, "");
    else EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
  }
}

#ifndef DODEVOZ_HAVE_WINDOW
TEST(Program, WithoutWindowHostAPlainRunNamesHeadless) {
  ScratchFolder dir;
  Result r = runDodevoz({}, dir);
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("--headless"), std::string::npos) << r.err;
}
#endif

TEST(Program, HeadlessRunWritesItsFiles) {
  // The notice page waits for the adapter; SPACE picks VGA and the title screen comes up in
  // mode 10h with its sweep.
  ScratchFolder dir;
  dir.write("script.txt", "wait 5\nshot first.png\nkey SPACE\nwait 300\n");
  Result r = runDodevoz({"--headless", "--script", "script.txt", "--screenshot", "end.png",
                         "--state", "end.json", "--audio", "end.wav", "--start-ticks=500"},
                        dir);
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.err, "");
  hosttest::Picture first, end;
  ASSERT_TRUE(hosttest::readPng(dir.path("first.png"), first));
  ASSERT_TRUE(hosttest::readPng(dir.path("end.png"), end));
  EXPECT_EQ(first.width, 640);  // text mode
  EXPECT_EQ(end.width, 640);    // mode 10h
  EXPECT_EQ(end.height, 350);
  const hosttest::Json json = hosttest::readJsonFile(dir.path("end.json"));
  EXPECT_EQ(json["videoMode"].asInt(), 16) << hosttest::readFile(dir.path("end.json"));
  EXPECT_EQ(json["screen"].asString(), "title");
  // 305 frames at 70 Hz are 4.36 s, or 79 ticks.
  EXPECT_EQ(json["frames"].asInt(), 305);
  EXPECT_EQ(json["ticks"].asInt(), 579);
  hosttest::Sound s;
  ASSERT_TRUE(hosttest::readWav(dir.path("end.wav"), s));
  EXPECT_EQ(s.sampleRate, 48000);
  // The whole run, 305 frames, and in it the tone.
  EXPECT_NEAR(static_cast<double>(s.samples.size()), 305.0 * 48000 / 70, 48.0);
  int peak = 0;
  for (int16_t v : s.samples) peak = std::max(peak, std::abs(static_cast<int>(v)));
  EXPECT_GT(peak, 1000);
}

TEST(Program, UnpacedRunsStillEnd) {
  ScratchFolder dir;
  dir.write("script.txt", "key SPACE\nwait 2\nkey a\nkey ESC\n");
  Result r = runDodevoz({"--headless", "--unpaced", "--script", "script.txt", "--state", "s.json"},
                        dir);
  EXPECT_EQ(r.status, 0) << r.err;
  // ESC on the title screen leads to the closing pages, in text mode.
  EXPECT_EQ(hosttest::readJsonFile(dir.path("s.json"))["videoMode"].asInt(), 3);
}

}  // namespace

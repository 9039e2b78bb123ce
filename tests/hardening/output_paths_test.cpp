// Files a headless run is to write, in places where they cannot be written: the run refuses
// with one line naming the option and the reason, exit status 2, before the game starts.
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "run_support.h"

namespace {

using hardening::ScratchFolder;

TEST(OutputPaths, UnwritablePlacesAreRefusedBeforeTheGameStarts) {
  ScratchFolder dir;
  dir.write("file", "a plain file");
  std::filesystem::create_directory(dir.path("folder"));
  ASSERT_EQ(::mkfifo(dir.path("fifo").c_str(), 0644), 0);
  // The script's first step saves a state: if the game had started, the file would be there.
  dir.write("script.txt", "state started.json\nkey SPACE\nwait 5\n");
  struct Place {
    const char* path;
    const char* reason;
  };
  const Place places[] = {
      {"gone/out", "folder gone does not exist"},
      {"file/out", "file is not a folder"},
      {"/proc/dodevoz-out", "folder /proc is not writable"},  // even for the superuser
      {"folder", "it is a folder"},
      // A FIFO nobody reads: a run that opened it to write would block there until the test
      // run's hang guard ends the test.
      {"fifo", "the file exists and is not writable"},
  };
  for (const char* option : {"--screenshot", "--state", "--audio"}) {
    for (const Place& p : places) {
      const hardening::Result r = hardening::run(
          hardening::dodevozBinary(), {"--headless", "--script", "script.txt", option, p.path}, dir);
      const std::string what = std::string(option) + " " + p.path;
      EXPECT_EQ(r.status, 2) << what << ": " << r.err;
      EXPECT_NE(r.err.find(option), std::string::npos) << what << ": " << r.err;
      EXPECT_NE(r.err.find(p.reason), std::string::npos) << what << ": " << r.err;
      EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << "one line: " << r.err;
      EXPECT_FALSE(std::filesystem::exists(dir.path("started.json"))) << what;
    }
  }
}

TEST(OutputPaths, ScriptStepsIntoUnwritablePlacesNameTheirLine) {
  ScratchFolder dir;
  dir.write("script.txt", "key SPACE\nwait 5\nshot /proc/dodevoz.png\n");
  const hardening::Result r =
      hardening::run(hardening::dodevozBinary(), {"--headless", "--script", "script.txt"}, dir);
  EXPECT_EQ(r.status, 2) << r.err;
  EXPECT_NE(r.err.find("script line 3"), std::string::npos) << r.err;
}

}  // namespace

// Opening maze files by the typed name.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "pc/dos_files.h"

namespace {

namespace fs = std::filesystem;

// The stream is a temporary, so the file is flushed and closed when the statement ends, before a
// test can open it by name. An existing file of that name is replaced.
void writeFile(const fs::path& p, const std::string& content) {
  std::ofstream(p, std::ios::binary) << content;
}

// Two maze folders in a fresh temporary folder, with a file outside both.
class DosFilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "dosfiles-XXXXXX").string();
    // mkdtemp writes the real name over the six X's in place, so it needs a writable buffer, and
    // pattern holds the folder's path only after this call.
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    root_ = pattern;
    first_ = root_ / "first";
    second_ = root_ / "second";
    fs::create_directories(first_ / "sub");
    fs::create_directories(second_);
    writeFile(first_ / "MAZE1", "first maze1");
    writeFile(first_ / "Lower.mz", "lower");
    writeFile(first_ / "conx", "not a device");
    writeFile(first_ / "sub" / "x", "inside sub");
    writeFile(root_ / "secret", "outside");
    fs::create_symlink(root_ / "secret", first_ / "outlink");
    // A relative target is resolved from the folder holding the link, so this one reaches the same
    // file as the absolute link above.
    fs::create_symlink("../secret", first_ / "outrel");
    fs::create_symlink("MAZE1", first_ / "inlink");
    fs::create_symlink("sub", first_ / "dirlink");
    fs::create_symlink("nowhere", first_ / "dangling");
    // The exact spelling of "maze1" exists only here, yet that name must open MAZE1 of the first
    // folder: folder order counts before matching case.
    writeFile(second_ / "maze1", "second maze1");
    writeFile(second_ / "other", "other");
    writeFile(second_ / "sub", "a file in the second folder");
    pc::setMazeFolders({first_.string(), second_.string()});
  }
  void TearDown() override {
    // Some tests leave handles open, one of them every handle there is. Without this reset the
    // next test would not get 5 for its first open.
    pc::resetDosFiles();
    fs::remove_all(root_);
  }

  // The whole content of the file the name opens, or "(refused)".
  static std::string contentOf(const char* name) {
    const int h = pc::dosOpenForReading(name);
    if (h < 0) return "(refused)";
    char buffer[100];
    // One read is enough because each file read through this helper is shorter than the buffer;
    // longer content would come back cut off.
    const int n = pc::dosRead(h, buffer, sizeof buffer);
    pc::dosClose(h);
    // A failed read gives -1, which as a size_t would be a huge length, so it becomes an empty
    // string, still distinct from "(refused)".
    return std::string(buffer, static_cast<size_t>(n < 0 ? 0 : n));
  }

  fs::path root_, first_, second_;
};

TEST_F(DosFilesTest, NamesAreLookedUpAsDosWould) {
  struct Case {
    const char* name;
    const char* content;
  };
  const Case cases[] = {
      {"MAZE1", "first maze1"},          // the first folder first
      {"maze1", "first maze1"},          // case does not matter
      {"lower.MZ", "lower"},
      {"other", "other"},                // found in the second folder
      {"conx", "not a device"},          // only the device names themselves are devices
      {"inlink", "first maze1"},         // a link within the folder
      {"sub", "a file in the second folder"},  // the first folder's "sub" is a folder
      {"missing", "(refused)"},
      {"", "(refused)"},
      {".", "(refused)"},
      {"..", "(refused)"},
      {"sub/x", "(refused)"},
      {"a/b", "(refused)"},
      {"sub\\x", "(refused)"},
      {"C:MAZE1", "(refused)"},
      {"MAZ*", "(refused)"},
      {"MAZE?", "(refused)"},
      {"CON", "(refused)"},
      {"nul.txt", "(refused)"},
      {"Com1", "(refused)"},
      {"LPT9.MAZ", "(refused)"},
      {"aux", "(refused)"},
      {"prn.", "(refused)"},
      {"dirlink", "(refused)"},          // a link to a folder
      {"outlink", "(refused)"},          // links leading out of the folder
      {"outrel", "(refused)"},
      {"dangling", "(refused)"},
  };
  for (const Case& c : cases) EXPECT_EQ(contentOf(c.name), c.content) << '"' << c.name << '"';
}

TEST_F(DosFilesTest, ExactCaseWinsOverAnotherCaseInTheSameFolder) {
  // This needs a file system that tells case apart, where lower.mz and Lower.mz are two files;
  // otherwise the write would replace the content "lower".
  writeFile(first_ / "lower.mz", "exact");
  EXPECT_EQ(contentOf("lower.mz"), "exact");
  EXPECT_EQ(contentOf("Lower.mz"), "lower");
}

TEST_F(DosFilesTest, ReadsGiveTheBytesReadThenZeroAtTheEnd) {
  writeFile(first_ / "big", std::string(3000, 'b'));
  writeFile(first_ / "short", std::string(100, 's'));
  writeFile(first_ / "empty", "");
  char buffer[2200];
  struct Case {
    const char* name;
    int first, second;
  };
  // The big file's 3000 bytes come as 2200 and then the remaining 800. The third read checks that
  // the end stays the end.
  for (const Case c : {Case{"big", 2200, 800}, Case{"short", 100, 0}, Case{"empty", 0, 0}}) {
    const int h = pc::dosOpenForReading(c.name);
    ASSERT_GE(h, 5) << c.name;
    EXPECT_EQ(pc::dosRead(h, buffer, 2200), c.first) << c.name;
    EXPECT_EQ(pc::dosRead(h, buffer, 2200), c.second) << c.name;
    EXPECT_EQ(pc::dosRead(h, buffer, 2200), 0) << c.name;
    pc::dosClose(h);
  }
}

TEST_F(DosFilesTest, HandlesStartAtFiveAndAreCheckedOnEveryCall) {
  char buffer[4];
  EXPECT_EQ(pc::dosRead(5, buffer, 4), -1);  // nothing open yet
  const int a = pc::dosOpenForReading("MAZE1");
  const int b = pc::dosOpenForReading("other");
  EXPECT_EQ(a, 5);
  EXPECT_EQ(b, 6);
  pc::dosClose(a);
  EXPECT_EQ(pc::dosRead(a, buffer, 4), -1);
  pc::dosClose(a);  // closing twice does no harm
  // These lie below the first handle, 5, or far above the few in use.
  for (const int bad : {-1, 0, 4, 1000}) EXPECT_EQ(pc::dosRead(bad, buffer, 4), -1) << bad;
  // Handle 6 is still open here, so getting 5 shows that the lowest free number is taken, not the
  // next higher one.
  EXPECT_EQ(pc::dosOpenForReading("MAZE1"), 5);  // the freed handle is used again
}

TEST_F(DosFilesTest, RunningOutOfHandlesFailsTheOpenUntilOneIsClosed) {
  std::vector<int> handles;
  for (int h; (h = pc::dosOpenForReading("MAZE1")) >= 0;) {
    handles.push_back(h);
    // Stops the loop if opens never fail, which would otherwise go on without end.
    ASSERT_LT(handles.size(), 100u);
  }
  EXPECT_GE(handles.size(), 2u);
  pc::dosClose(handles[0]);
  EXPECT_EQ(pc::dosOpenForReading("MAZE1"), handles[0]);
  // All handles are in use again at this point, so the open below can succeed only if the reset
  // has freed them.
  pc::resetDosFiles();
  EXPECT_EQ(pc::dosOpenForReading("MAZE1"), 5);
}

TEST_F(DosFilesTest, MissingFolderIsPassedOver) {
  pc::setMazeFolders({(root_ / "gone").string(), second_.string()});
  EXPECT_EQ(contentOf("OTHER"), "other");
}

}  // namespace

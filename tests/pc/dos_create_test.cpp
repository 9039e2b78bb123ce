// Creating files through the DOS file services: the name rules, the save folder, and files that
// take their name only once they are wholly on disk.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>

#include "pc/dos_files.h"
#include "pc/dos_names.h"

namespace {

namespace fs = std::filesystem;

// A missing or unreadable file gives an empty string rather than an error, so a match with
// non-empty text also proves that the file is there.
std::string contentOf(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Lists folders and links as well as files, without going into subfolders. Comparing the whole set
// shows up a leftover working file whatever its name.
std::set<std::string> entriesOf(const fs::path& folder) {
  std::set<std::string> names;
  for (const auto& e : fs::directory_iterator(folder)) names.insert(e.path().filename().string());
  return names;
}

// Gives each test a new root folder with the save folder inside it, so that a test can put things
// outside the save folder and see whether they are touched. The DOS file services keep their
// folders, handles and listener between tests, so TearDown has to put them all back.
class DosCreateTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "doscreate-XXXXXX").string();
    // mkdtemp writes the chosen name over the X's in the string itself, so root_ can be taken from
    // it only after this call.
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    root_ = pattern;
    saves_ = root_ / "saves";
    fs::create_directories(saves_);
    pc::setSaveFolder(saves_.string(), false);
    // The save folder is searched for reading too, which lets a test open by its DOS name a file
    // it placed there.
    pc::setMazeFolders({saves_.string()});
  }
  void TearDown() override {
    // Comes before the folders are removed, as it gives up created files that a test left open.
    pc::resetDosFiles();
    pc::setSaveFolder("", false);
    pc::setSavedFileListener(nullptr);
    pc::setMazeFolders({"."});
    fs::remove_all(root_);
  }

  // Creates `name`, writes `text` and closes: the close's result, or -2 when the create failed.
  static int save(const char* name, const std::string& text) {
    const int h = pc::dosCreate(name);
    if (h < 0) return -2;
    // The count is 16 bits wide, so the text must stay below 65536 bytes. A short write is noted
    // without stopping, and the handle is still closed.
    EXPECT_EQ(pc::dosWrite(h, text.data(), static_cast<uint16_t>(text.size())),
              static_cast<int>(text.size()));
    return pc::dosClose(h);
  }

  fs::path root_, saves_;
};

TEST(DosNames, CreatedNamesKeepToTheDosRules) {
  struct Case {
    const char* name;
    bool created;
  };
  // The limits are 8 characters, then at most one dot with 1 to 3 more. Device names are refused
  // in any case and with an extension (Aux.x), but only as the whole base name: conx and com0
  // pass.
  const Case cases[] = {
      {"a", true},      {"mine1", true},  {"A-B_C", true}, {"x.y", true},   {"ab.cde", true},
      {"!#$%&", true},  {"'()@^", true},  {"`{}~", true},  {"abcdefgh", true},
      {"abcdefghi", false},  // base name longer than 8
      {"a.bcde", false},     // extension longer than 3
      {"", false},     {".", false},     {"..", false},   {".ab", false},   {"ab.", false},
      {"a.b.c", false}, {"a b", false},  {"a+b", false},  {"a,b", false},   {"a;b", false},
      {"a=b", false},   {"a[b", false},  {"a]b", false},  {"a|b", false},   {"a\"b", false},
      {"a<b", false},   {"a>b", false},  {"a*b", false},  {"a?b", false},   {"a/b", false},
      {"a\\b", false},  {"c:ab", false}, {"a\x7f", false}, {"a\tb", false},
      {"CON", false},   {"nul", false},  {"Aux.x", false}, {"com1", false}, {"LPT9", false},
      {"com0", true},   {"conx", true},
  };
  for (const Case& c : cases) EXPECT_EQ(pc::isDosCreateName(c.name), c.created) << '"' << c.name << '"';
}

TEST_F(DosCreateTest, ClosingPutsTheWholeFileInPlaceAndNothingElse) {
  // The log goes to the folder the listener is told, and is appended to: finding exactly one line
  // in saves_ proves both the right folder and a single call.
  pc::setSavedFileListener([](const std::string& folder, const std::string& name) {
    std::ofstream(fs::path(folder) / "told.log", std::ios::app) << name << '\n';
  });
  const int h = pc::dosCreate("mine");
  // Handles 0 to 4 are DOS's standard devices, so a file's handle is 5 or more.
  ASSERT_GE(h, 5);
  EXPECT_EQ(pc::dosWrite(h, "first ", 6), 6);
  EXPECT_EQ(pc::dosWrite(h, "second", 6), 6);
  EXPECT_FALSE(fs::exists(saves_ / "mine")) << "the name appears only at the close";
  EXPECT_EQ(pc::dosClose(h), 0);
  EXPECT_EQ(contentOf(saves_ / "mine"), "first second");
  EXPECT_EQ(entriesOf(saves_), (std::set<std::string>{"mine", "told.log"}));
  EXPECT_EQ(contentOf(saves_ / "told.log"), "mine\n");
  // The file is an ordinary one, readable as the user's umask allows.
  const mode_t mask = umask(0);
  // umask can be read only by setting it, so the old value is put back at once. With a mask of 022
  // the file should have mode 0644.
  umask(mask);
  EXPECT_EQ(fs::status(saves_ / "mine").permissions(),
            static_cast<fs::perms>(0666 & ~mask));
  EXPECT_EQ(pc::dosClose(h), -1) << "closed already";
}

// The host may tell Mine from MINE, while DOS does not: the replaced file keeps the spelling it
// already had on disk.
TEST_F(DosCreateTest, AnExistingNameInAnyCaseIsThatFileAndIsReplacedWhole) {
  std::ofstream(saves_ / "Mine") << "old";
  EXPECT_EQ(pc::dosSaveFolderHas("mine"), 1);
  EXPECT_EQ(pc::dosSaveFolderHas("MINE"), 1);
  EXPECT_EQ(pc::dosSaveFolderHas("other"), 0);
  EXPECT_EQ(save("MINE", "new"), 0);
  EXPECT_EQ(entriesOf(saves_), (std::set<std::string>{"Mine"})) << "no second file in another case";
  EXPECT_EQ(contentOf(saves_ / "Mine"), "new");
}

TEST_F(DosCreateTest, ALinkOfThatNameIsReplacedNotFollowed) {
  std::ofstream(root_ / "outside") << "keep";
  fs::create_symlink(root_ / "outside", saves_ / "link");
  EXPECT_EQ(pc::dosSaveFolderHas("link"), 1);
  EXPECT_EQ(save("link", "new"), 0);
  // Checked by itself because reading through a link left in place would also give "new".
  EXPECT_FALSE(fs::is_symlink(saves_ / "link"));
  EXPECT_EQ(contentOf(saves_ / "link"), "new");
  EXPECT_EQ(contentOf(root_ / "outside"), "keep");
}

TEST_F(DosCreateTest, CreatingFailsWhereNothingMayBeCreated) {
  fs::create_directory(saves_ / "sub");
  std::ofstream(root_ / "plain") << "a file";
  EXPECT_EQ(pc::dosSaveFolderHas("sub"), 0);
  EXPECT_EQ(pc::dosCreate("sub"), -1) << "a folder of that name is not replaced";
  EXPECT_EQ(pc::dosCreate("a b"), -1) << "a name DOS refuses";
  EXPECT_EQ(pc::dosCreate("con"), -1);
  // As root a folder's permissions stop nothing, so the folders here are ones no user can
  // write: a file in place of the folder or above it, a folder under /proc, and no folder.
  for (const std::string& folder :
       {(root_ / "plain").string(), (root_ / "plain" / "below").string(), std::string("/proc"),
        std::string("/proc/dodevoz-no-such"), std::string()}) {
    // Being allowed to make the folder must not help where it cannot be made.
    for (const bool make : {false, true}) {
      pc::setSaveFolder(folder, make);
      EXPECT_EQ(pc::dosCreate("mine"), -1) << '"' << folder << "\" to be made: " << make;
    }
  }
  pc::setSaveFolder((root_ / "missing").string(), false);
  EXPECT_EQ(pc::dosCreate("mine"), -1) << "a missing folder not to be made";
  EXPECT_FALSE(fs::exists(root_ / "missing"));
  EXPECT_EQ(entriesOf(saves_), (std::set<std::string>{"sub"}));
}

TEST_F(DosCreateTest, AMissingSaveFolderIsMadeAtTheFirstCreate) {
  const fs::path deep = root_ / "data" / "dodevoz" / "mazes";
  pc::setSaveFolder(deep.string(), true);
  EXPECT_EQ(pc::dosSaveFolderHas("mine"), 0);
  EXPECT_FALSE(fs::exists(root_ / "data")) << "asking does not make it";
  EXPECT_EQ(save("mine", "made"), 0);
  EXPECT_EQ(contentOf(deep / "mine"), "made");
  // Made folders are for their owner alone (0700), checked at the topmost and at the deepest of
  // the three.
  EXPECT_EQ(fs::status(root_ / "data").permissions(), fs::perms::owner_all);
  EXPECT_EQ(fs::status(deep).permissions(), fs::perms::owner_all);
}

TEST_F(DosCreateTest, AFailedWriteLeavesTheOldFileAndNoTrace) {
  std::ofstream(saves_ / "mine") << "old bytes";
  // Files may grow to 1 KiB only: the second write of 2200 bytes fails part way, as on a full
  // disk. The signal such a write raises is ignored, as a failed write is all it should be.
  struct rlimit saved;
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
  struct rlimit small = saved;
  // Only the soft limit is lowered, since an unprivileged process can raise that again up to the
  // hard limit.
  small.rlim_cur = 1024;
  const auto oldHandler = signal(SIGXFSZ, SIG_IGN);
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  const std::string bytes(2200, 'x');
  // Until the limit and the signal handler are restored, results are only collected: a fatal check
  // here would return early and leave both changed for the tests that follow. Should the create
  // fail, the later calls just get -1 as their handle.
  const int h = pc::dosCreate("mine");
  const int written = pc::dosWrite(h, bytes.data(), 2200);
  const int again = pc::dosWrite(h, bytes.data(), 10);
  const int closed = pc::dosClose(h);
  setrlimit(RLIMIT_FSIZE, &saved);
  signal(SIGXFSZ, oldHandler);
  ASSERT_GE(h, 5);
  EXPECT_EQ(written, -1);
  EXPECT_EQ(again, -1) << "a failed file takes no more";
  // The close must report the loss, and must not put the partial file in place of the old one.
  EXPECT_EQ(closed, -1);
  EXPECT_EQ(contentOf(saves_ / "mine"), "old bytes");
  EXPECT_EQ(entriesOf(saves_), (std::set<std::string>{"mine"}));
}

TEST_F(DosCreateTest, HandlesOfBothSidesServeTheirOwnCallsOnly) {
  std::ofstream(saves_ / "old") << "old";
  const int reading = pc::dosOpenForReading("old");
  const int writing = pc::dosCreate("new");
  ASSERT_GE(reading, 5);
  ASSERT_GE(writing, 5);
  EXPECT_NE(reading, writing);
  char buffer[4];
  EXPECT_EQ(pc::dosWrite(reading, "x", 1), -1);
  EXPECT_EQ(pc::dosRead(writing, buffer, 4), -1);
  // Below the first file handle, and far above those opened here.
  for (const int bad : {-1, 0, 4, 1000}) EXPECT_EQ(pc::dosWrite(bad, "x", 1), -1) << bad;
  EXPECT_EQ(pc::dosClose(reading), 0);
  // A reset gives up a created file that was never closed.
  pc::resetDosFiles();
  // Neither the name "new" nor a working file remains, though its handle was still open at the
  // reset.
  EXPECT_EQ(entriesOf(saves_), (std::set<std::string>{"old"}));
  EXPECT_EQ(contentOf(saves_ / "old"), "old");
}

}  // namespace

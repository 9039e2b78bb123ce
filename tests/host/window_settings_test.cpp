// The window's settings file: what it reads and writes, the command line winning over it, and a
// damaged or unreadable file reported in one line and ignored, never fatal, never overwritten
// without a backup.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "host/sdl/window_settings.h"
#include "host_test_support.h"

namespace {

using host::SettingsFile;
using host::WindowSettings;
using hosttest::ScratchFolder;

// Six values that other tests depend on: the text in ReadsAFileOfTheEarlierHeader spells out the
// same ones, so a change here needs the same change there.
WindowSettings someSettings() {
  WindowSettings s;
  s.scale = 3;
  s.fullscreen = true;
  s.integerScale = true;
  s.mute = true;
  s.windowWidth = 1024;
  s.windowHeight = 768;
  return s;
}

// Counts newline characters, not pieces of text, so a message without its closing newline counts
// as 0. The "one line" checks therefore also demand that the message is ended.
size_t lineCount(const std::string& text) {
  return size_t(std::count(text.begin(), text.end(), '\n'));
}

TEST(WindowSettingsText, RoundTripsEveryField) {
  WindowSettings none;
  WindowSettings onlySize;
  onlySize.windowWidth = 800;
  onlySize.windowHeight = 600;
  // Three shapes go through the pair of functions: untouched defaults, every field set, and a size
  // with nothing else.
  for (const WindowSettings& s : {none, someSettings(), onlySize}) {
    const std::string text = host::formatSettings(s);
    // rfind with position 0 can only match at the very start, so this is a "starts with" test; the
    // same idiom is used on the messages further down.
    EXPECT_EQ(text.rfind("# ", 0), 0u) << "a comment header first:\n" << text;
    WindowSettings back;
    std::string error;
    ASSERT_TRUE(host::parseSettings(text, back, error)) << error << "\n" << text;
    EXPECT_EQ(back, s) << text;
  }
}

// A file as the window wrote it before its header came from the option rows: it still loads, and
// a rewrite keeps its lines.
TEST(WindowSettingsText, ReadsAFileOfTheEarlierHeader) {
  const std::string earlier =
      "# DODEVOZ window settings, read when the game starts and written when it ends.\n"
      "# One \"key = value\" a line; a line starting with # is a comment. An option given on the\n"
      "# command line wins over its line here for that run.\n"
      "#   scale          0 fits the desktop; 1 to 16 opens the window at that many times 640 x 480\n"
      "#   fullscreen     true or false (Alt+Enter or F11 switches it while playing)\n"
      "#   integer-scale  true or false: whole scale factors only, with black borders\n"
      "#   mute           true or false\n"
      "#   window-width, window-height: the window's last size; 0 when not known\n"
      "\n"
      "scale = 3\n"
      "fullscreen = true\n"
      "integer-scale = true\n"
      "mute = true\n"
      "window-width = 1024\n"
      "window-height = 768\n";
  WindowSettings s;
  std::string error;
  ASSERT_TRUE(host::parseSettings(earlier, s, error)) << error;
  EXPECT_EQ(s, someSettings());
  // The old text is passed as the one to rewrite. Comparing the whole string shows that no second
  // header is added, no line moves and no value changes its spelling.
  EXPECT_EQ(host::formatSettings(s, earlier), earlier);
}

TEST(WindowSettingsText, ReadsWhatAPlayerWrites) {
  WindowSettings s;
  std::string error;
  // One text mixes the forms a hand-edited file may have: CRLF endings, a blank line, a comment
  // behind leading spaces, an equals sign with no or many spaces, and yes and off as flags. A size
  // of 0 has to pass, although 3 is refused in the test below.
  ASSERT_TRUE(
      host::parseSettings("# mine\r\n\n  ; old style comment\nmute=yes\r\n"
                          "  scale   =  2  \nfullscreen = off\nwindow-width = 0\n",
                          s, error))
      << error;
  EXPECT_TRUE(s.mute);
  EXPECT_EQ(s.scale, 2);
  EXPECT_FALSE(s.fullscreen);
  EXPECT_FALSE(s.integerScale);  // not given: the default
  EXPECT_EQ(s.windowWidth, 0);
}

TEST(WindowSettingsText, RejectsDamageWithTheLineAndTheReason) {
  const struct {
    const char* what;
    // A std::string and not a plain pointer, because one case holds a NUL byte and needs its
    // length given. Its 24 is 12 for the first line, 9 for "scale = 1", the NUL, the newline and
    // the literal's own terminator.
    std::string text;
    // Searched for anywhere in the error, so a case may give just a part of the message, as the
    // last two do.
    const char* reason;
  } cases[] = {
      {"garbage",
       "\x7f"
       "ELF\x02\x01\x01 garbage \xff\xfe",
       "line 1: not \"key = value\""},
      {"a NUL byte", std::string("mute = true\nscale = 1\0\n", 24), "line 2: not text"},
      {"no equals sign", "# fine\nfullscreen\n", "line 2: not \"key = value\""},
      {"unknown key", "mute = true\nfulscreen = true\n", "line 2: unknown key \"fulscreen\""},
      {"bad flag", "mute = maybe\n", "line 1: mute is true or false, not \"maybe\""},
      {"scale too big", "scale = 17\n", "line 1: scale is a whole number from 0 to 16"},
      {"negative size", "window-width = -5\n", "line 1: window-width is 0 or a number of pixels"},
      {"tiny size", "window-height = 3\n", "line 1: window-height is 0 or a number of pixels"},
      {"twice", "scale = 1\nscale = 2\n", "line 2: scale is given twice"},
      {"a huge line", "scale = 1\nmute = " + std::string(200000, 'x') + "\n", "larger than 64 KiB"},
      {"a long bad value", "mute = " + std::string(5000, 'y') + "\n", "not \"yyyyyyyy"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    WindowSettings s = someSettings();
    std::string error;
    EXPECT_FALSE(host::parseSettings(c.text, s, error));
    EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    EXPECT_EQ(s, someSettings()) << "the settings are left as they were";
    // The 5000-letter value is what tests this bound: the message has to quote the value's
    // beginning and cut the rest.
    EXPECT_LT(error.size(), 200u) << "one short line";
    EXPECT_EQ(error.find('\n'), std::string::npos);
  }
}

TEST(WindowSettingsText, RewritingKeepsThePlayersLines) {
  const std::string mine = "# my window\nscale = 2   \n\n# quiet, please\nmute = yes\n";
  WindowSettings s;
  s.scale = 2;
  s.mute = true;
  s.windowWidth = 900;
  s.windowHeight = 700;
  // Known keys stay where the player put them but are written in the standard form: the spaces
  // after "scale = 2" go, and yes becomes true. Comments and the blank line stay, and the four
  // keys the text lacked follow at the end.
  EXPECT_EQ(host::formatSettings(s, mine),
            "# my window\nscale = 2\n\n# quiet, please\nmute = true\n"
            "fullscreen = false\ninteger-scale = false\nwindow-width = 900\nwindow-height = 700\n");
}

// The command line wins for the run; the file decides the rest.
TEST(WindowSettingsStart, CommandLineWinsOverTheFile) {
  WindowSettings file;
  file.scale = 2;
  file.mute = true;
  file.windowWidth = 1000;
  file.windowHeight = 750;
  host::Options none;
  // With no option given, the file's settings must come through whole, its window size included.
  EXPECT_EQ(host::settingsAtStart(file, none), file);

  host::Options scaled;
  scaled.scale = 4;
  scaled.fullscreen = true;
  scaled.integerScale = true;
  const WindowSettings start = host::settingsAtStart(file, scaled);
  EXPECT_EQ(start.scale, 4);
  EXPECT_EQ(start.windowWidth, 0) << "a scale asked for sets the size, not the file's last size";
  EXPECT_EQ(start.windowHeight, 0);
  EXPECT_TRUE(start.fullscreen);
  EXPECT_TRUE(start.integerScale);
  // The options don't mention mute, so the file's value has to survive beside the three fields
  // that were overridden.
  EXPECT_TRUE(start.mute);
}

TEST(WindowSettingsExit, KeepsTheFilesChoicesAndTheWindowAsLeft) {
  WindowSettings file;
  file.scale = 2;
  file.windowWidth = 1000;
  file.windowHeight = 750;
  // The arguments after the file's settings are the state the window ended in: fullscreen or not,
  // then its width and height.
  WindowSettings left = host::settingsAtExit(file, true, 1200, 900);
  EXPECT_EQ(left.scale, 2) << "a --scale of this run is not written back";
  EXPECT_TRUE(left.fullscreen);
  EXPECT_EQ(left.windowWidth, 1200);
  EXPECT_EQ(left.windowHeight, 900);
  EXPECT_EQ(host::settingsAtExit(file, false, 0, 0).windowWidth, 1000)
      << "no size known: the file's stays";
}

// GoogleTest makes a new fixture object for each test, so each has its own dir. The member dir
// must stay declared before path, whose initialiser uses it.
class WindowSettingsFile : public ::testing::Test {
 protected:
  ScratchFolder dir;
  std::string path = dir.path("config/dodevoz/dodevoz.ini");

  // The folders are made first because ofstream doesn't create them. The stream is a temporary
  // that closes at the end of its statement, so the text is in the file when this returns; binary
  // mode keeps the bytes as given.
  void writeFile(const std::string& text) {
    std::filesystem::create_directories(dir.path("config/dodevoz"));
    std::ofstream(path, std::ios::binary) << text;
  }
};

TEST_F(WindowSettingsFile, SavesAndLoadsTheSameSettings) {
  std::ostringstream messages;
  SettingsFile first(path);
  EXPECT_EQ(first.load(messages), WindowSettings{}) << "no file yet: the defaults";
  ASSERT_TRUE(first.save(someSettings(), messages)) << messages.str();
  // A second object is used so that the settings have to come from the disk and not from what the
  // first one remembers.
  SettingsFile second(path);
  EXPECT_EQ(second.load(messages), someSettings());
  EXPECT_EQ(messages.str(), "");
  EXPECT_FALSE(std::filesystem::exists(first.backupPath()));
  for (const auto& entry : std::filesystem::directory_iterator(dir.path("config/dodevoz")))
    EXPECT_EQ(entry.path().filename(), "dodevoz.ini") << "no temporary file is left behind";
}

TEST_F(WindowSettingsFile, UnchangedSettingsLeaveTheFileAsItWas) {
  // Written without spaces round the equals sign on purpose: a rewrite would give "scale = 1", so
  // equal bytes prove that the save left the file alone.
  const std::string mine = "scale=1\n";
  writeFile(mine);
  std::ostringstream messages;
  SettingsFile file(path);
  const WindowSettings s = file.load(messages);
  EXPECT_TRUE(file.save(s, messages));
  EXPECT_EQ(hosttest::readFile(path), mine);
  EXPECT_EQ(messages.str(), "");
}

// A damaged file: one line, the defaults, and at the end the damaged text kept as the backup.
TEST_F(WindowSettingsFile, DamagedFileIsReportedIgnoredAndKept) {
  // Three kinds of damage: binary data with NUL bytes (hence the explicit length: 8 + 4 + 4 = 16),
  // a well-formed line whose value is over the limit of 16, and a file beyond the 64 KiB limit.
  const std::string damaged[] = {std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16), "scale = 99\n",
                                 std::string(300000, 'z')};
  for (const std::string& text : damaged) {
    writeFile(text);
    // All rounds share one path. Without this, a backup from the round before would still be there
    // when this round begins.
    std::filesystem::remove(path + ".bak");
    std::ostringstream messages;
    SettingsFile file(path);
    EXPECT_EQ(file.load(messages), WindowSettings{});
    const std::string said = messages.str();
    EXPECT_EQ(lineCount(said), 1u) << said;
    EXPECT_EQ(said.rfind("dodevoz: settings file ", 0), 0u) << said;
    EXPECT_NE(said.find("ignored"), std::string::npos) << said;
    EXPECT_EQ(hosttest::readFile(path), text) << "nothing is written at the start";

    ASSERT_TRUE(file.save(someSettings(), messages)) << messages.str();
    EXPECT_EQ(hosttest::readFile(file.backupPath()), text) << "the damaged file is kept";
    SettingsFile again(path);
    EXPECT_EQ(again.load(messages), someSettings());
    // The stream has collected both loads and the save, so a count still at 1 means that saving
    // and reading again added nothing.
    EXPECT_EQ(lineCount(messages.str()), 1u) << messages.str();
  }
}

TEST_F(WindowSettingsFile, FolderInItsPlaceIsReportedAndLeftAlone) {
  // The inner folder gives the directory some content, so the check at the end can tell whether it
  // was left untouched.
  std::filesystem::create_directories(path + "/inside");
  std::ostringstream messages;
  SettingsFile file(path);
  EXPECT_EQ(file.load(messages), WindowSettings{});
  EXPECT_EQ(messages.str(), "dodevoz: the settings file " + path +
                                " is not a plain file; the window starts with its defaults and its "
                                "settings are not saved\n");
  EXPECT_FALSE(file.save(someSettings(), messages));
  EXPECT_EQ(lineCount(messages.str()), 1u) << "saving says nothing more: " << messages.str();
  EXPECT_TRUE(std::filesystem::is_directory(path + "/inside"));
  EXPECT_FALSE(std::filesystem::exists(file.backupPath()));
}

TEST_F(WindowSettingsFile, UnreadableFileIsReportedAndLeftAlone) {
  if (::geteuid() == 0) GTEST_SKIP() << "permissions do not stop the superuser";
  writeFile("scale = 2\n");
  ::chmod(path.c_str(), 0);
  std::ostringstream messages;
  SettingsFile file(path);
  EXPECT_EQ(file.load(messages), WindowSettings{});
  EXPECT_NE(messages.str().find("cannot read the settings file"), std::string::npos)
      << messages.str();
  EXPECT_FALSE(file.save(someSettings(), messages));
  ::chmod(path.c_str(), 0600);
  // Readable again only because the mode was put back just before; with mode 0 the test's own read
  // would be refused too.
  EXPECT_EQ(hosttest::readFile(path), "scale = 2\n");
}

// A folder that cannot be made (a file where the folder should be) is one line at the end.
TEST_F(WindowSettingsFile, FailedSaveIsOneLine) {
  // A plain file now holds the name "config", so the folders that path needs below it cannot be
  // created.
  std::ofstream(dir.path("config")) << "not a folder";
  std::ostringstream messages;
  SettingsFile file(path);
  file.load(messages);
  EXPECT_FALSE(file.save(someSettings(), messages));
  // The count covers load and save together, so exactly one of the two may speak, and just once.
  EXPECT_EQ(lineCount(messages.str()), 1u) << messages.str();
  EXPECT_EQ(hosttest::readFile(dir.path("config")), "not a folder");
}

TEST(WindowSettingsPath, FollowsTheXdgRules) {
  const char* config = std::getenv("XDG_CONFIG_HOME");
  const char* home = std::getenv("HOME");
  // The values are copied because setenv and unsetenv may invalidate what getenv returned. After
  // this the two pointers serve only to tell whether a variable was set.
  const std::string savedConfig = config ? config : "", savedHome = home ? home : "";
  ::setenv("HOME", "/home/player", 1);
  ::setenv("XDG_CONFIG_HOME", "/somewhere/config", 1);
  EXPECT_EQ(host::settingsPath(), "/somewhere/config/dodevoz/dodevoz.ini");
  ::setenv("XDG_CONFIG_HOME", "relative/config", 1);
  // A relative XDG_CONFIG_HOME is passed over as if it were unset, and the path falls back to
  // .config under HOME.
  EXPECT_EQ(host::settingsPath(), "/home/player/.config/dodevoz/dodevoz.ini");
  ::unsetenv("XDG_CONFIG_HOME");
  EXPECT_EQ(host::settingsPath(), "/home/player/.config/dodevoz/dodevoz.ini");
  ::setenv("HOME", "relative/home", 1);
  EXPECT_EQ(host::settingsPath(), "") << "no absolute home: no settings";
  // XDG_CONFIG_HOME is unset at this point, so it needs restoring only if it had a value before
  // the test.
  if (config) ::setenv("XDG_CONFIG_HOME", savedConfig.c_str(), 1);
  if (home) ::setenv("HOME", savedHome.c_str(), 1);
}

}  // namespace

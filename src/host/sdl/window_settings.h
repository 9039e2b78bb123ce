// The window's settings that last from one run to the next: the options the window keeps and
// the window's last size (their keys: host/support/window_settings_keys.h), kept in $XDG_CONFIG_HOME/dodevoz/dodevoz.ini (by default
// ~/.config/dodevoz/dodevoz.ini) as "key = value" lines under a comment header. The game's own
// options are not among them: every run starts the game as the game always starts.
//
// The file is read when the window opens and written when the program ends. An option given on
// the command line wins over the file for that run and is not written back; full screen and the
// window's size are written as the player left them. A file that cannot be read, or does not hold
// just these lines, is reported in one line and ignored: a damaged one is kept as dodevoz.ini.bak
// before the new one replaces it, and one that cannot be read (a folder in its place, no
// permission) is left alone and nothing is written.
#pragma once
#include <iosfwd>
#include <string>
#include <string_view>

#include "host/support/options.h"
#include "host/support/window_settings_keys.h"

namespace host {

// The largest settings file read; a larger one is damaged.
constexpr size_t kMaxSettingsBytes = 64 * 1024;

// Reads the text of a settings file. False with a one-line reason ("line 3: unknown key "x"")
// when any line is not a comment, a blank or one known key with a good value, or a key repeats.
bool parseSettings(std::string_view text, WindowSettings& settings, std::string& error);

// The text of a settings file. With the text of the file read (which parsed), its lines are kept,
// comments and order included, with the new values in place and missing keys added at the end;
// otherwise a new file with its header.
std::string formatSettings(const WindowSettings& settings, std::string_view previousText = {});

// The settings a window starts with: each option the window keeps as the command line gives it,
// else as the file has it. A scale on the command line sets the size, not the file's last size.
WindowSettings settingsAtStart(const WindowSettings& file, const Options& commandLine);
// The settings written when the program ends: the file's, with full screen and the window's size
// as the window was left (a size of 0 keeps the file's).
WindowSettings settingsAtExit(const WindowSettings& file, bool fullscreen, int windowWidth,
                              int windowHeight);

// $XDG_CONFIG_HOME/dodevoz/dodevoz.ini, or HOME/.config/dodevoz/dodevoz.ini when XDG_CONFIG_HOME
// is unset, empty or not an absolute path (HOME from the user database when it is not set); ""
// when there is no absolute HOME either.
std::string settingsPath();

// One settings file: loaded once, then saved at most once.
class SettingsFile {
 public:
  explicit SettingsFile(std::string path) : path_(std::move(path)) {}

  // The file's settings, or the defaults when it is missing, damaged or unreadable (said in one
  // line on `messages`, beginning "dodevoz: ").
  WindowSettings load(std::ostream& messages);
  // Writes `settings` when they differ from the file's (through a new file renamed over the old
  // one), after keeping a damaged file as PATH.bak; nothing when the file could not be read. A
  // failure is said in one line on `messages`. True when the file holds `settings` afterwards.
  bool save(const WindowSettings& settings, std::ostream& messages);

  const std::string& path() const { return path_; }
  std::string backupPath() const { return path_ + ".bak"; }

 private:
  enum class State { NotLoaded, Absent, Good, Damaged, Unreadable };
  std::string path_;
  State state_ = State::NotLoaded;
  std::string text_;  // the text read, when good
  WindowSettings read_;
};

}  // namespace host

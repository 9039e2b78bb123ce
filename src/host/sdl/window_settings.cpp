/*
 * Parses, formats, loads and saves the settings file as key = value lines, with the table from
 * settingsKeys() deciding which keys exist. load() must come before save(): it leaves a state, the
 * text read and the settings parsed from it, and save() uses these to decide whether to write,
 * whether to move a damaged file aside and which lines to keep. settingsAtStart and settingsAtExit
 * do no file work; they merge the loaded settings with the command line and with the window as it
 * was left.
 */
#include "host/sdl/window_settings.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <ostream>
#include <vector>

#include "host/support/printable.h"
#include "host/support/user_folders.h"

namespace host {

namespace {

constexpr size_t kMaxQuoted = 40;  // of a bad key quoted in a message

// Cuts the text before making it printable, so a long bad line cannot flood a one-line message;
// the dots show that something was cut.
std::string quoted(std::string_view text) {
  std::string out(1, '"');
  out += printable(text.substr(0, kMaxQuoted));
  if (text.size() > kMaxQuoted) out += "...";
  out += '"';
  return out;
}

// Taking '\r' as blank lets a file with CRLF line ends parse like any other.
std::string_view trimmed(std::string_view text) {
  const size_t first = text.find_first_not_of(" \t\r");
  if (first == std::string_view::npos) return {};
  const size_t last = text.find_last_not_of(" \t\r");
  return text.substr(first, last - first + 1);
}

// Expects a trimmed line, so that one holding only blanks counts as empty and an indented '#'
// still starts a comment.
bool isComment(std::string_view line) { return line.empty() || line[0] == '#' || line[0] == ';'; }

// A line's key and value, or false when it has no '='.
bool splitLine(std::string_view line, std::string_view& key, std::string_view& value) {
  // The first '=' splits the line, so a value may hold more of them: "a = b = c" gives the key "a"
  // and the value "b = c".
  const size_t eq = line.find('=');
  if (eq == std::string_view::npos) return false;
  key = trimmed(line.substr(0, eq));
  value = trimmed(line.substr(eq + 1));
  return true;
}

// The views point into `text`, which must outlive them. A newline at the very end adds no empty
// line: "a\n" gives one line and "a\n\nb" gives three.
std::vector<std::string_view> lines(std::string_view text) {
  std::vector<std::string_view> out;
  while (!text.empty()) {
    const size_t end = text.find('\n');
    out.push_back(text.substr(0, end));
    if (end == std::string_view::npos) break;
    text.remove_prefix(end + 1);
  }
  return out;
}

// A key's line of the file.
std::string keyLine(const SettingsKey& key, const WindowSettings& settings) {
  return key.name + " = " + settingsValueText(key, settings) + "\n";
}

std::string reasonOf(int error) { return std::strerror(error); }

}  // namespace

bool parseSettings(std::string_view text, WindowSettings& settings, std::string& error) {
  if (text.size() > kMaxSettingsBytes) {
    error = "larger than " + std::to_string(kMaxSettingsBytes / 1024) + " KiB";
    return false;
  }
  // Values gather in a local copy that starts from the defaults, so a failure leaves the caller's
  // settings untouched and a key absent from the file gets its default.
  WindowSettings s;
  const std::span<const SettingsKey> keys = settingsKeys();
  std::vector<bool> seen(keys.size(), false);
  int number = 0;
  for (std::string_view raw : lines(text)) {
    ++number;
    const std::string where = "line " + std::to_string(number) + ": ";
    // Checked on the raw line before comments are skipped, so a zero byte inside a comment also
    // makes the file damaged.
    if (raw.find('\0') != std::string_view::npos) {
      error = where + "not text";
      return false;
    }
    const std::string_view line = trimmed(raw);
    if (isComment(line)) continue;
    std::string_view name, value;
    if (!splitLine(line, name, value)) {
      error = where + "not \"key = value\"";
      return false;
    }
    const SettingsKey* key = findSettingsKey(name);
    if (!key) {
      error = where + "unknown key " + quoted(name);
      return false;
    }
    // findSettingsKey must return a pointer into the settingsKeys() array, since its distance from
    // the start is the index into `seen`.
    const auto index = static_cast<size_t>(key - keys.data());
    if (seen[index]) {
      error = where + key->name + " is given twice";
      return false;
    }
    seen[index] = true;
    std::string why;
    if (!readSettingsValue(*key, value, s, why)) {
      error = where + why + ", not " + quoted(value);
      return false;
    }
  }
  settings = s;
  return true;
}

std::string formatSettings(const WindowSettings& settings, std::string_view previousText) {
  const std::span<const SettingsKey> keys = settingsKeys();
  WindowSettings unused;
  std::string error;
  // The old text is parsed again only to prove that it is good: the loop below uses the result of
  // findSettingsKey without a null check, which holds because parsing refuses unknown keys.
  if (previousText.empty() || !parseSettings(previousText, unused, error)) {
    std::string text = settingsHeader();
    text += "\n";
    for (const SettingsKey& key : keys) text += keyLine(key, settings);
    return text;
  }
  std::string text;
  std::vector<bool> written(keys.size(), false);
  for (std::string_view raw : lines(previousText)) {
    const std::string_view line = trimmed(raw);
    std::string_view name, value;
    if (!isComment(line) && splitLine(line, name, value)) {
      const SettingsKey* key = findSettingsKey(name);
      written[static_cast<size_t>(key - keys.data())] = true;
      // The whole line is rewritten, so the player's own spacing around the key and value is lost;
      // comments and blank lines are copied as they were.
      text += keyLine(*key, settings);
    } else {
      text += std::string(raw) + "\n";
    }
  }
  for (size_t i = 0; i < keys.size(); ++i)
    if (!written[i]) text += keyLine(keys[i], settings);
  return text;
}

WindowSettings settingsAtStart(const WindowSettings& file, const Options& commandLine) {
  WindowSettings s = file;
  for (const SettingsKey& key : settingsKeys())
    if (givenOnCommandLine(key, commandLine)) takeFromCommandLine(key, commandLine, s);
  // Zero stands for no remembered size, which leaves the size to the scale.
  if (commandLine.scale != 0) {
    s.windowWidth = 0;
    s.windowHeight = 0;
  }
  return s;
}

// `file` should be what load() returned, not the result of settingsAtStart, or options given for
// one run would be written back.
WindowSettings settingsAtExit(const WindowSettings& file, bool fullscreen, int windowWidth,
                              int windowHeight) {
  WindowSettings s = file;
  s.fullscreen = fullscreen;
  // Both sides must be positive to count, so a width is never stored with the height of another
  // run.
  if (windowWidth > 0 && windowHeight > 0) {
    s.windowWidth = windowWidth < kMaxWindowSide ? windowWidth : kMaxWindowSide;
    s.windowHeight = windowHeight < kMaxWindowSide ? windowHeight : kMaxWindowSide;
  }
  return s;
}

std::string settingsPath() {
  const std::string config = xdgBaseFolder(std::getenv("XDG_CONFIG_HOME"), homeFolder(), ".config");
  return config.empty() ? std::string() : config + "/dodevoz/dodevoz.ini";
}

WindowSettings SettingsFile::load(std::ostream& messages) {
  state_ = State::Absent;
  text_.clear();
  read_ = WindowSettings{};
  if (path_.empty()) {
    state_ = State::Unreadable;  // nowhere to keep settings: nothing is read or written
    return read_;
  }
  const std::string name = printable(path_);
  // Opened without waiting, so that a pipe or device put in the file's place cannot stall the
  // start; only a plain file is read.
  const int fd = ::open(path_.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) {
    // A missing file is no error: the state stays Absent, without a message, and save() may create
    // the file.
    if (errno == ENOENT) return read_;
    state_ = State::Unreadable;
    messages << "dodevoz: cannot read the settings file " << name << " (" << reasonOf(errno)
             << "); the window starts with its defaults and its settings are not saved\n";
    return read_;
  }
  struct stat info {};
  // Asks about the open descriptor, not the path, so the answer is for the very file that is read
  // below.
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    ::close(fd);
    state_ = State::Unreadable;
    messages << "dodevoz: the settings file " << name
             << " is not a plain file; the window starts with its defaults and its settings are "
                "not saved\n";
    return read_;
  }
  std::string text;
  char buffer[4096];
  bool failed = false;
  // Reading stops once the text has passed the limit, by at most one buffer; parseSettings then
  // refuses it for its size, so a huge file is never held in memory.
  while (text.size() <= kMaxSettingsBytes) {
    const ssize_t got = ::read(fd, buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) failed = true;
    if (got <= 0) break;
    text.append(buffer, size_t(got));
  }
  // Kept now because close() may change errno before the message is written.
  const int readError = errno;
  ::close(fd);
  if (failed) {
    state_ = State::Unreadable;
    messages << "dodevoz: cannot read the settings file " << name << " (" << reasonOf(readError)
             << "); the window starts with its defaults and its settings are not saved\n";
    return read_;
  }
  std::string error;
  WindowSettings settings;
  if (!parseSettings(text, settings, error)) {
    state_ = State::Damaged;
    messages << "dodevoz: settings file " << name << " ignored (" << error << "); it is kept as "
             << printable(backupPath()) << " when new settings are saved\n";
    return read_;
  }
  state_ = State::Good;
  text_ = std::move(text);
  read_ = settings;
  return read_;
}

bool SettingsFile::save(const WindowSettings& settings, std::ostream& messages) {
  if (state_ == State::NotLoaded || state_ == State::Unreadable) return false;
  // Only a good file can already hold the settings; an absent or damaged one is written even when
  // they equal the defaults.
  if (state_ == State::Good && settings == read_) return true;
  namespace fs = std::filesystem;
  const std::string name = printable(path_);
  std::error_code ec;
  const fs::path path(path_);
  fs::create_directories(path.parent_path(), ec);
  if (ec) {
    messages << "dodevoz: cannot save the settings to " << name << " (" << ec.message() << ")\n";
    return false;
  }
  if (state_ == State::Damaged) {
    // Replaces an older backup. ENOENT is accepted because the damaged file may be gone already,
    // for instance when an earlier save moved it and then failed to write the new one.
    if (std::rename(path_.c_str(), backupPath().c_str()) != 0 && errno != ENOENT) {
      messages << "dodevoz: cannot keep the damaged settings file as " << printable(backupPath())
               << " (" << reasonOf(errno) << "); the settings are not saved\n";
      return false;
    }
  }
  // A new file beside the old one, renamed over it once complete: the file is whole or old.
  const std::string temp = path_ + ".new-" + std::to_string(::getpid());
  const std::string text = formatSettings(
      settings, state_ == State::Good ? std::string_view(text_) : std::string_view());
  std::FILE* file = std::fopen(temp.c_str(), "w");
  bool ok = file != nullptr;
  int error = errno;
  if (ok) {
    ok = std::fwrite(text.data(), 1, text.size(), file) == text.size();
    // Flushing here brings out write errors that buffering would hide, while errno can still be
    // kept for the message.
    if (std::fflush(file) != 0) ok = false;
    error = errno;
    // A failed close also counts as a failed write, but its reason does not replace an earlier
    // one.
    if (std::fclose(file) != 0 && ok) {
      ok = false;
      error = errno;
    }
  }
  if (ok && std::rename(temp.c_str(), path_.c_str()) != 0) {
    ok = false;
    error = errno;
  }
  if (!ok) {
    std::remove(temp.c_str());
    messages << "dodevoz: cannot save the settings to " << name << " (" << reasonOf(error) << ")\n";
    return false;
  }
  // From here the object matches the file on disk, so saving the same settings again returns at
  // once.
  state_ = State::Good;
  text_ = text;
  read_ = settings;
  return true;
}

}  // namespace host

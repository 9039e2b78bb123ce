/*
 * Ties the keys of the settings file to the fields of WindowSettings, for reading, writing and the
 * help header. One table, kKeys, drives it all: an entry points either to an option row or to a
 * window side, and the functions branch on which one is set. Option fields are reached through
 * member pointers into Options, so the settings are first copied into a temporary Options, and a
 * changed value is copied back from it.
 */
#include "host/support/window_settings_keys.h"

#include <algorithm>
#include <vector>

#include "host/support/decimal.h"

namespace host {

namespace {

constexpr size_t kKeyColumn = 15;  // where the header's text of each key begins

std::vector<SettingsKey> makeKeys() {
  std::vector<SettingsKey> keys;
  // The key is the row's name less its first two characters. The entry keeps the row's address, so
  // the rows must live as long as the table.
  for (const OptionRow& row : optionRows())
    if (row.windowSetting) keys.push_back({std::string(row.name).substr(2), &row, nullptr, nullptr});
  keys.push_back({"window-width", nullptr, &WindowSettings::windowWidth,
                  "the window's last width in pixels"});
  keys.push_back({"window-height", nullptr, &WindowSettings::windowHeight,
                  "the window's last height in pixels"});
  return keys;
}
// Not changed once built, so the pointers and the span handed out from it stay valid.
const std::vector<SettingsKey> kKeys = makeKeys();

// The window's options of `settings` in an Options, where the option rows' fields reach them.
Options asOptions(const WindowOptions& settings) {
  Options options;
  static_cast<WindowOptions&>(options) = settings;
  return options;
}

// A flag of the file: the words a player may write for it.
bool readFlag(std::string_view text, bool& value) {
  // The match is exact: "True" or a word with a blank around it is refused.
  for (const char* yes : {"true", "yes", "on", "1"}) {
    if (text == yes) {
      value = true;
      return true;
    }
  }
  for (const char* no : {"false", "no", "off", "0"}) {
    if (text == no) {
      value = false;
      return true;
    }
  }
  return false;
}

}  // namespace

std::span<const SettingsKey> settingsKeys() { return kKeys; }

const SettingsKey* findSettingsKey(std::string_view name) {
  for (const SettingsKey& key : kKeys)
    if (name == key.name) return &key;
  return nullptr;
}

bool readSettingsValue(const SettingsKey& key, std::string_view text, WindowSettings& settings,
                       std::string& takes) {
  uint64_t n = 0;
  if (key.side != nullptr) {
    // 0 passes as "not known"; from 1 up to just below the minimum is refused.
    if (!parseDecimal(text, kMaxWindowSide, n) || (n != 0 && n < kMinWindowSide)) {
      takes = key.name + " is 0 or a number of pixels from " + std::to_string(kMinWindowSide) +
              " to " + std::to_string(kMaxWindowSide);
      return false;
    }
    settings.*key.side = static_cast<int>(n);
    return true;
  }
  const OptionRow& row = *key.option;
  // The value goes into a copy first, so a refused one leaves `settings` untouched.
  Options options = asOptions(settings);
  if (row.kind == OptionKind::Flag) {
    if (!readFlag(text, options.*row.flag)) {
      takes = key.name + " is true or false";
      return false;
    }
  } else {
    // 0 is the option not given; otherwise the command line's limits.
    if (!parseDecimal(text, row.max, n) || (n != 0 && n < row.min)) {
      takes = key.name + " is a whole number from 0 to " + std::to_string(row.max);
      return false;
    }
    options.*row.count = static_cast<int>(n);
  }
  static_cast<WindowOptions&>(settings) = options;
  return true;
}

std::string settingsValueText(const SettingsKey& key, const WindowSettings& settings) {
  if (key.side != nullptr) return std::to_string(settings.*key.side);
  const Options options = asOptions(settings);
  if (key.option->kind == OptionKind::Flag) return options.*key.option->flag ? "true" : "false";
  return std::to_string(options.*key.option->count);
}

bool givenOnCommandLine(const SettingsKey& key, const Options& commandLine) {
  // Window sides have no option, so the command line cannot give them.
  if (key.option == nullptr) return false;
  // Given means different from the unset value: a true flag or a count other than 0.
  if (key.option->kind == OptionKind::Flag) return commandLine.*key.option->flag;
  return commandLine.*key.option->count != 0;
}

void takeFromCommandLine(const SettingsKey& key, const Options& commandLine,
                         WindowSettings& settings) {
  Options options = asOptions(settings);
  // `option` is not tested for null here, so the key must not be a window side; a true result from
  // givenOnCommandLine ensures that.
  if (key.option->kind == OptionKind::Flag)
    options.*key.option->flag = commandLine.*key.option->flag;
  else
    options.*key.option->count = commandLine.*key.option->count;
  static_cast<WindowOptions&>(settings) = options;
}

std::string settingsHeader() {
  std::string text =
      "# DODEVOZ window settings, read when the game starts and written when it ends.\n"
      "# One \"key = value\" a line; a line starting with # is a comment. An option given on the\n"
      "# command line wins over its line here for that run.\n";
  for (const SettingsKey& key : kKeys) {
    std::string line = "#   " + key.name;
    // Pads to column 19, the four characters of "#   " plus kKeyColumn, but leaves at least two
    // blanks: "window-width" gets three, and a 16-letter key pushes its text to column 22.
    line.resize(std::max(line.size() + 2, kKeyColumn + 4), ' ');
    if (key.side != nullptr) {
      line += "0 (not known) or N: " + std::string(key.help) + " (" +
              std::to_string(kMinWindowSide) + ".." + std::to_string(kMaxWindowSide) + ")";
    } else {
      const OptionRow& row = *key.option;
      line += row.kind == OptionKind::Flag
                  ? std::string("true or false: ")
                  : "0 (" + std::string(row.absent) + ") or " + row.valueName + ": ";
      line += optionHelp(row);
    }
    text += line + "\n";
  }
  return text;
}

}  // namespace host

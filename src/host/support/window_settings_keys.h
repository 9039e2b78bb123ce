// The keys of the window's settings file (host/sdl/window_settings.h reads and writes the file):
// the options whose rows say the window keeps them, under their names without "--", then the
// window's last size. What each key takes and what it means come from its option's row, for the
// file's reader, the header of a new file and the manual page alike.
#pragma once
#include <span>
#include <string>
#include <string_view>

#include "host/support/options.h"

namespace host {

// What the settings file holds: the window's options, and the window's last size.
struct WindowSettings : WindowOptions {
  int windowWidth = 0;  // the last size of the window (not full screen); 0 when not known
  int windowHeight = 0;

  bool operator==(const WindowSettings&) const = default;
};

constexpr int kMinWindowSide = 200;  // below the window's own minimum; a smaller size is damage
constexpr int kMaxWindowSide = 16384;

struct SettingsKey {
  std::string name;                          // "scale"
  const OptionRow* option = nullptr;         // the option it keeps, or nullptr for a side
  int WindowSettings::*side = nullptr;       // the window's last width or height
  const char* help = nullptr;                // for a side: what it is
};

// Every key, in the order a new file lists them.
std::span<const SettingsKey> settingsKeys();
const SettingsKey* findSettingsKey(std::string_view name);

// Sets the key's value from its text in the file. False with what the key takes ("scale is a
// whole number from 0 to 16") when the text is not one of its values.
bool readSettingsValue(const SettingsKey& key, std::string_view text, WindowSettings& settings,
                       std::string& takes);
// The key's value as the file writes it.
std::string settingsValueText(const SettingsKey& key, const WindowSettings& settings);

// Whether the command line gave the key's option; the key's value taken from the command line.
bool givenOnCommandLine(const SettingsKey& key, const Options& commandLine);
void takeFromCommandLine(const SettingsKey& key, const Options& commandLine,
                         WindowSettings& settings);

// The comment header of a new settings file: what the file is, then one line for each key, its
// values and its help ("#   KEY  VALUES: HELP").
std::string settingsHeader();

}  // namespace host

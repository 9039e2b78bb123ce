// Host options of the dodevoz command line. They never change the rules of the game.
//
// Every option is one row of kOptionRows: its name, the kind of value it takes and its limits,
// the host it applies to, its help text and where its value goes. Parsing, --help (and so the
// manual page, made from --help) and the window's settings file all read the rows.
#pragma once
#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace host {

// The options the window keeps from one run to the next, in its settings file
// (window_settings_keys.h): those whose rows have windowSetting. Options holds them as they are,
// and the settings file holds the same fields, never a copy field by field.
struct WindowOptions {
  int scale = 0;              // --scale N (window; 0 = fit the desktop)
  bool fullscreen = false;    // --fullscreen
  bool integerScale = false;  // --integer-scale
  bool mute = false;          // --mute

  bool operator==(const WindowOptions&) const = default;
};

struct Options : WindowOptions {
  bool headless = false;
  std::string script;          // --script FILE (headless)
  std::string screenshot;      // --screenshot FILE.png
  std::string state;           // --state FILE.json
  std::string audio;           // --audio FILE.wav
  std::optional<uint32_t> startTicks;  // --start-ticks N (headless)
  uint64_t maxFrames = 60000;  // --max-frames N (headless)
  bool unpaced = false;        // --unpaced
  std::string mazeDir;         // --maze-dir DIR
  std::string record;          // --record FILE (window): the play log, also written here
  std::string replay;          // --replay FILE (window): show a play log, the player may take over
  bool resume = false;         // --resume (window): go on with the last run cut short
  bool remoteHost = false;     // --remote-host [ADDR:]PORT (window): share the game
  std::string remoteAddress;   //   its ADDR ("" for every address)
  uint16_t remotePort = 0;     //   its PORT (0: a free one)
  bool remoteGuestsWatch = false;  // --remote-guests watch: the first guest only watches too
  std::string remoteJoin;          // --remote-join URL: be a guest of a shared game
  bool help = false;           // --help
  bool version = false;        // --version

  bool operator==(const Options&) const = default;
};

enum class OptionKind : uint8_t {
  Flag,    // no value
  Text,    // a non-empty text
  Number,  // a whole number in decimal digits, from `min` to `max`
  Parsed,  // a value of a syntax of its own, read by `parse`
};

// The host an option is for; an option for the headless host alone is refused without
// --headless (an output file asked for in a window would silently never appear).
enum class OptionHost : uint8_t { Any, Headless, Window };

struct OptionRow {
  const char* name = nullptr;       // "--scale"
  const char* valueName = nullptr;  // as --help shows the value ("N", "FILE.png"); none for a flag
  OptionKind kind = OptionKind::Flag;
  OptionHost host = OptionHost::Any;
  uint64_t min = 0, max = 0;  // the limits of a Number
  // What a Number is, for the message about a bad one ("--scale needs a whole factor from 1 to
  // 16"); {min} and {max} stand for the limits.
  const char* what = nullptr;
  // The help text, lines separated by '\n'; {min} and {max} stand for the limits.
  const char* help = "";
  // The value's place in Options: a flag is set to true, a text is given as it is, a number
  // within the limits as parsed, into its int field (count) or by its setter (number).
  bool Options::*flag = nullptr;
  std::string Options::*text = nullptr;
  int Options::*count = nullptr;
  void (*number)(Options&, uint64_t) = nullptr;
  // A Parsed value: false with the one-line message when it is not one.
  bool (*parse)(Options&, std::string_view, std::string&) = nullptr;
  // The window keeps this option in its settings file, under the name without "--": a flag, or
  // a number in its count field, which the file may also give as 0, the option not given.
  bool windowSetting = false;
  // For a number the window keeps: what the window does without the option ("fits the
  // desktop"), as the settings file's header says of its 0.
  const char* absent = nullptr;
  // The play log's options line names this option when it is given (play_log.h): a flag, a
  // text, or a number in its count field other than 0.
  bool inPlayLog = false;
};

// Every option, in the order --help lists them.
std::span<const OptionRow> optionRows();
// The row of `name` ("--scale"), or nullptr.
const OptionRow* findOptionRow(std::string_view name);
// The row's help as --help shows it, its limits filled in, its lines joined by spaces.
std::string optionHelp(const OptionRow& row);

// Parses argv. On a bad option returns false and puts a one-line message in `error`.
bool parseOptions(int argc, char** argv, Options& options, std::string& error);
// The --help text.
std::string usageText();

}  // namespace host

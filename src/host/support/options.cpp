/*
 * Turns the command line into an Options value and prints the help, both driven by one table of
 * option rows. parseOptions looks up each word's row and stores the value through the row's member
 * pointer, setter or parse function; once all words are read it checks which options may stand
 * together. Two compile-time checks keep the table in step with the code that reads and writes
 * options through those member pointers. Functions that can fail return false with a one-line
 * message in the error argument.
 */
#include "host/support/options.h"

#include <algorithm>
#include <string_view>

#include "host/support/decimal.h"
#include "host/support/printable.h"

namespace host {

namespace {

// --remote-host [ADDR:]PORT; an IPv6 address in brackets, as in a link.
bool parseListenAddress(Options& o, std::string_view value, std::string& error) {
  // The last colon splits the value, so the colons inside a bracketed IPv6 address stay with the
  // address: "[::1]:8080" gives "[::1]" and "8080".
  const size_t colon = value.rfind(':');
  const std::string_view port = colon == std::string_view::npos ? value : value.substr(colon + 1);
  std::string_view address =
      colon == std::string_view::npos ? std::string_view{} : value.substr(0, colon);
  // Only a matching pair of brackets is taken off, so "[::1]" becomes "::1".
  if (address.size() >= 2 && address.front() == '[' && address.back() == ']') {
    address = address.substr(1, address.size() - 2);
  }
  uint64_t n = 0;
  // Leaving out the address is allowed only together with its colon: "8080" listens on every
  // address, while ":8080" and "[]:8080" are refused.
  if (!parseDecimal(port, 65535, n) || (colon != std::string_view::npos && address.empty())) {
    error = "--remote-host needs [ADDR:]PORT with PORT from 0 to 65535, not \"" + printable(value) +
            "\"";
    return false;
  }
  // The fields are set only once the whole value has passed; the limit of 65535 makes the cast to
  // 16 bits lossless.
  o.remoteHost = true;
  o.remoteAddress = address;
  o.remotePort = static_cast<uint16_t>(n);
  return true;
}

bool parseGuestRole(Options& o, std::string_view value, std::string& error) {
  if (value != "play" && value != "watch") {
    error = "--remote-guests needs play or watch, not \"" + printable(value) + "\"";
    return false;
  }
  // Assigned either way, so a later "play" undoes an earlier "watch".
  o.remoteGuestsWatch = value == "watch";
  return true;
}

// Each row fills in just the members its kind needs and leaves the rest at their defaults; a null
// member pointer tells the readers of the table that this way of storing a value is not used. The
// order here is the order of --help. Being constexpr, the table can be checked by the
// static_asserts below.
constexpr OptionRow kOptionRows[] = {
    {.name = "--headless",
     .kind = OptionKind::Flag,
     .host = OptionHost::Any,
     .help = "no window and no sound device; virtual time, as fast as possible",
     .flag = &Options::headless},
    {.name = "--script",
     .valueName = "FILE",
     .kind = OptionKind::Text,
     .host = OptionHost::Headless,
     .help = "input script: one step a line",
     .text = &Options::script},
    {.name = "--screenshot",
     .valueName = "FILE.png",
     .kind = OptionKind::Text,
     .host = OptionHost::Any,
     .help = "write the last frame at the end of the run, however it\n"
             "ends (the game's own exit, the window closed, SIGTERM)",
     .text = &Options::screenshot},
    {.name = "--state",
     .valueName = "FILE.json",
     .kind = OptionKind::Text,
     .host = OptionHost::Any,
     .help = "write the game state at the end of the run, likewise",
     .text = &Options::state},
    {.name = "--audio",
     .valueName = "FILE.wav",
     .kind = OptionKind::Text,
     .host = OptionHost::Any,
     .help =
         "record the speaker as the game played it, in the\ngame's own time (mono, 16-bit, 48 kHz)",
     .text = &Options::audio},
    {.name = "--start-ticks",
     .valueName = "N",
     .kind = OptionKind::Number,
     .host = OptionHost::Headless,
     .min = 0,
     .max = UINT32_MAX,
     .what = "a tick count from {min} to {max}",
     .help = "the tick count at power-on (default 0)",
     .number = [](Options& o, uint64_t n) { o.startTicks = static_cast<uint32_t>(n); }},
    {.name = "--max-frames",
     .valueName = "N",
     .kind = OptionKind::Number,
     .host = OptionHost::Headless,
     .min = 0,
     .max = UINT64_MAX / 2,
     .what = "a number of frames (0 for no limit)",
     .help = "stop with status 3 after N display frames\n(default 60000; 0 for no limit)",
     .number = [](Options& o, uint64_t n) { o.maxFrames = n; }},
    {.name = "--unpaced",
     .kind = OptionKind::Flag,
     .host = OptionHost::Any,
     .help = "no vertical retrace: every wait returns at once",
     .flag = &Options::unpaced,
     .inPlayLog = true},
    {.name = "--maze-dir",
     .valueName = "DIR",
     .kind = OptionKind::Text,
     .host = OptionHost::Any,
     .help = "the one folder of maze files: F7 loads from it and\n"
             "F8 saves into it. Without it, F7 looks in the current\n"
             "folder, then your own maze folder, then the installed\n"
             "mazes, and F8 saves into your own maze folder,\n"
             "$XDG_DATA_HOME/dodevoz/mazes (by default\n"
             "~/.local/share/dodevoz/mazes), made on the first save.\n"
             "The installed mazes are never written.",
     .text = &Options::mazeDir,
     .inPlayLog = true},
    {.name = "--scale",
     .valueName = "N",
     .kind = OptionKind::Number,
     .host = OptionHost::Window,
     .min = 1,
     .max = 16,
     .what = "a whole factor from {min} to {max}",
     .help = "start at N times the picture size ({min}..{max})",
     .count = &Options::scale,
     .windowSetting = true,
     .absent = "fits the desktop",
     .inPlayLog = true},
    {.name = "--fullscreen",
     .kind = OptionKind::Flag,
     .host = OptionHost::Window,
     .help = "start in full screen",
     .flag = &Options::fullscreen,
     .windowSetting = true,
     .inPlayLog = true},
    {.name = "--integer-scale",
     .kind = OptionKind::Flag,
     .host = OptionHost::Window,
     .help = "scale by whole factors only",
     .flag = &Options::integerScale,
     .windowSetting = true,
     .inPlayLog = true},
    {.name = "--mute",
     .kind = OptionKind::Flag,
     .host = OptionHost::Window,
     .help = "no sound",
     .flag = &Options::mute,
     .windowSetting = true,
     .inPlayLog = true},
    {.name = "--record",
     .valueName = "FILE",
     .kind = OptionKind::Text,
     .host = OptionHost::Window,
     .help = "write the play log of the run to FILE too",
     .text = &Options::record},
    {.name = "--replay",
     .valueName = "FILE",
     .kind = OptionKind::Text,
     .host = OptionHost::Window,
     .help = "show a play log in real time, with its sound;\n"
             "the first key or click of your own takes the game over",
     .text = &Options::replay,
     .inPlayLog = true},
    {.name = "--resume",
     .kind = OptionKind::Flag,
     .host = OptionHost::Window,
     .help = "go on with the last run that did not end\n"
             "through the game's own exit, where it was left",
     .flag = &Options::resume,
     .inPlayLog = true},
    {.name = "--remote-host",
     .valueName = "[ADDR:]PORT",
     .kind = OptionKind::Parsed,
     .host = OptionHost::Window,
     .help = "share the game: guests join\n"
             "by the link it prints (Invite: http://ADDR:PORT/#TOKEN)\n"
             "in a browser or with --remote-join; ADDR defaults to\n"
             "every address, PORT 0 picks a free port; at most 8 guests",
     .parse = parseListenAddress},
    {.name = "--remote-guests",
     .valueName = "play|watch",
     .kind = OptionKind::Parsed,
     .host = OptionHost::Window,
     .help = "what the first guest may do\n(default play); the others watch",
     .parse = parseGuestRole},
    {.name = "--remote-join",
     .valueName = "URL",
     .kind = OptionKind::Text,
     .host = OptionHost::Window,
     .help = "join a shared game: its picture and sound in a window,\n"
             "your keys and mouse to its host",
     .text = &Options::remoteJoin},
    {.name = "--help",
     .kind = OptionKind::Flag,
     .host = OptionHost::Any,
     .help = "show this text",
     .flag = &Options::help},
    {.name = "--version",
     .kind = OptionKind::Flag,
     .host = OptionHost::Any,
     .help = "show the version",
     .flag = &Options::version},
};

// A row the window keeps reaches its field the way the settings file reads and writes it.
constexpr bool windowSettingsHaveTheirFields() {
  // Walks the table at compile time. A row with windowSetting must be a flag with its bool field,
  // or a number with an int field and a text for its 0; a row with a setter function alone could
  // be written but not read back.
  for (const OptionRow& row : kOptionRows) {
    if (!row.windowSetting) continue;
    const bool flag = row.kind == OptionKind::Flag && row.flag != nullptr;
    const bool count = row.kind == OptionKind::Number && row.count != nullptr && row.absent;
    if (!flag && !count) return false;
  }
  return true;
}
// A new row marked windowSetting without these members stops the build here instead of failing
// when the settings are read or written.
static_assert(windowSettingsHaveTheirFields());

// A row the play log names has a field the options line can be written from.
constexpr bool playLogRowsHaveTheirFields() {
  // logOptions reads values back only through flag, text and count. A Parsed row, or a number
  // stored by a setter such as --start-ticks, therefore cannot be marked inPlayLog: its value
  // would be missing from the log.
  for (const OptionRow& row : kOptionRows) {
    if (!row.inPlayLog) continue;
    const bool flag = row.kind == OptionKind::Flag && row.flag != nullptr;
    const bool text = row.kind == OptionKind::Text && row.text != nullptr;
    const bool count = row.kind == OptionKind::Number && row.count != nullptr;
    if (!flag && !text && !count) return false;
  }
  return true;
}
static_assert(playLogRowsHaveTheirFields());

// The help column of --help, and how each row's name and value are set before it.
constexpr size_t kHelpColumn = 25;

// `text` with {min} and {max} replaced by the row's limits.
std::string withLimits(std::string_view text, const OptionRow& row) {
  // The index moves on by five past a placeholder and by one past any other character. For
  // --scale, "({min}..{max})" becomes "(1..16)". Near the end substr just returns a shorter piece,
  // which matches neither placeholder.
  std::string out;
  for (size_t i = 0; i < text.size();) {
    if (text.substr(i, 5) == "{min}") {
      out += std::to_string(row.min);
      i += 5;
    } else if (text.substr(i, 5) == "{max}") {
      out += std::to_string(row.max);
      i += 5;
    } else {
      out += text[i++];
    }
  }
  return out;
}

// Stores one value by the row's kind. On false, the message is in `error` and the row's field has
// not been changed by this function; a Parsed row leaves both to its own parse function.
bool setValue(const OptionRow& row, std::string_view value, Options& o, std::string& error) {
  const std::string name = row.name;
  switch (row.kind) {
    case OptionKind::Flag:
      return false;  // not reached: flags take no value
    case OptionKind::Text:
      // Refused because an empty string in Options means that the option was not given.
      if (value.empty()) {
        error = name + " needs a non-empty value";
        return false;
      }
      o.*row.text = value;
      return true;
    case OptionKind::Number: {
      uint64_t n = 0;
      // The upper limit is passed to parseDecimal and the lower one is checked here: "--scale 0"
      // parses as a number but fails against the minimum of 1.
      if (!parseDecimal(value, row.max, n) || n < row.min) {
        error = name + " needs " + withLimits(row.what, row) + ", not \"" + printable(value) + "\"";
        return false;
      }
      // A Number row has either an int field or a setter. The setter serves fields of other types,
      // such as the optional 32-bit startTicks and the 64-bit maxFrames. A row using count needs a
      // maximum that fits in an int, since the cast does not check.
      if (row.count != nullptr)
        o.*row.count = static_cast<int>(n);
      else
        row.number(o, n);
      return true;
    }
    case OptionKind::Parsed:
      return row.parse(o, value, error);
  }
  return false;
}

// The mark put before the help text. An option for any host gets an empty string, so the help
// shows marks only where there is a restriction.
const char* hostMark(OptionHost host) {
  switch (host) {
    case OptionHost::Headless:
      return "(headless) ";
    case OptionHost::Window:
      return "(window) ";
    case OptionHost::Any:
      break;
  }
  return "";
}

}  // namespace

// The span points into the static table, so it stays valid for the whole run.
std::span<const OptionRow> optionRows() { return kOptionRows; }

// The name must match in full, including the dashes; shortened names are not accepted. The pointer
// leads into the static table and is never to be freed.
const OptionRow* findOptionRow(std::string_view name) {
  for (const OptionRow& row : kOptionRows)
    if (name == row.name) return &row;
  return nullptr;
}

std::string optionHelp(const OptionRow& row) {
  std::string help = withLimits(row.help, row);
  // The line breaks are set for the help column of --help, so readers that do their own wrapping
  // get spaces instead.
  std::replace(help.begin(), help.end(), '\n', ' ');
  return help;
}

// Everything is collected in a local Options and copied out at the very end, so a failed parse
// leaves the caller's `options` untouched. On success the caller's earlier values are replaced
// completely, with defaults for options not given. When an option with a value is repeated, the
// last one wins.
bool parseOptions(int argc, char** argv, Options& options, std::string& error) {
  Options o;
  // Remembers the first headless-only option seen. It cannot be judged inside the loop, because
  // --headless may come later on the line.
  const char* headlessOnlyGiven = nullptr;
  for (int i = 1; i < argc; ++i) {
    std::string_view arg = argv[i];
    std::string_view name = arg;
    std::string_view value;
    bool hasValue = false;
    // The split is at the first '=', so a value may contain more of them: "--state=a=b.json" gives
    // the value "a=b.json".
    if (arg.size() > 2 && arg.substr(0, 2) == "--") {
      size_t eq = arg.find('=');
      if (eq != std::string_view::npos) {
        name = arg.substr(0, eq);
        value = arg.substr(eq + 1);
        // Kept apart from the value itself: "--script=" has a value that is empty and is refused
        // as such, instead of taking the next word.
        hasValue = true;
      }
    }
    const OptionRow* row = findOptionRow(name);
    if (!row) {
      // A word without a leading dash is reported whole as a stray argument. For an option only
      // the name is shown, without what follows the '='.
      if (arg.empty() || arg[0] != '-')
        error = "unexpected argument \"" + printable(arg) + "\" (see --help)";
      else
        error = "unknown option " + printable(name) + " (see --help)";
      return false;
    }
    if (row->kind == OptionKind::Flag) {
      if (hasValue) {
        error = std::string(row->name) + " takes no value";
        return false;
      }
      o.*row->flag = true;
    } else {
      if (!hasValue) {
        // The next word is the value, unless it is itself an option: then the value is missing.
        if (i + 1 >= argc || std::string_view(argv[i + 1]).substr(0, 2) == "--") {
          error = std::string(row->name) + " needs a value";
          return false;
        }
        // Moving i on here keeps the value from being read as an option in the next round. A value
        // that itself starts with "--" can still be given in the --opt=VALUE form.
        value = argv[++i];
      }
      if (!setValue(*row, value, o, error)) return false;
    }
    // Noted only after the value was accepted, so a bad value is reported before a wrong host.
    if (row->host == OptionHost::Headless && !headlessOnlyGiven) headlessOnlyGiven = row->name;
  }
  // An output file asked for in a window run would silently never appear: refuse it instead.
  if (headlessOnlyGiven && !o.headless && !o.help && !o.version) {
    error = std::string(headlessOnlyGiven) + " works only with --headless";
    return false;
  }
  // The window's logs: a headless run replays a log with --script instead.
  const bool logs = !o.record.empty() || !o.replay.empty() || o.resume;
  // With --help or --version this check is passed over, like the one before it, so a line that
  // also asks for either of them is not refused for its log options.
  if (logs && o.headless && !o.help && !o.version) {
    // When several are given, the message names one in the fixed order record, replay, resume,
    // whatever their order on the command line.
    error = std::string(!o.record.empty() ? "--record" : !o.replay.empty() ? "--replay" : "--resume") +
            " works only in the window (--headless replays a log with --script)";
    return false;
  }
  // Each of the two names a log to start from, and a run can have only one beginning.
  if (!o.replay.empty() && o.resume) {
    error = "--replay and --resume cannot be given together";
    return false;
  }
  if (o.headless && (o.remoteHost || !o.remoteJoin.empty())) {
    error = std::string(o.remoteHost ? "--remote-host" : "--remote-join") +
            " needs the window: remote play shows the game's picture to people, so it cannot "
            "run with --headless";
    return false;
  }
  if (o.remoteHost && !o.remoteJoin.empty()) {
    error = "--remote-host and --remote-join do not go together: a game is either shared or joined";
    return false;
  }
  // The only write to the caller's object, reached when every check has passed.
  options = o;
  return true;
}

// Builds the text from the table, so a new row appears in --help without any change here. Only the
// closing notes on script steps, logs and exit status are written by hand.
std::string usageText() {
  std::string text =
      "Usage: dodevoz [options]\n"
      "With no options the game runs in a window.\n"
      "\n";
  for (const OptionRow& row : kOptionRows) {
    std::string left = std::string("  ") + row.name;
    if (row.valueName != nullptr) left += std::string(" ") + row.valueName;
    // Pads to the help column but leaves at least two blanks. "  --maze-dir DIR" has 16 characters
    // and is filled up to 25; "  --remote-guests play|watch" has 28 and becomes 30, so its first
    // help line starts five columns further right.
    left.resize(std::max(left.size() + 2, kHelpColumn), ' ');
    const std::string help = hostMark(row.host) + withLimits(row.help, row);
    size_t start = 0;
    for (;;) {
      // Cuts the help at its line breaks: the first piece follows the option's name, later ones
      // follow blanks up to the help column. On the last piece `end` is npos, and substr then
      // takes all that is left.
      const size_t end = help.find('\n', start);
      text += (start == 0 ? left : std::string(kHelpColumn, ' ')) +
              help.substr(start, end - start) + "\n";
      if (end == std::string::npos) break;
      start = end + 1;
    }
  }
  text +=
      "\n"
      "Options take their value as --opt VALUE or --opt=VALUE.\n"
      "Script steps: key NAME, keys TEXT, code N, wait N, mouse X Y none|left|right|both,\n"
      "shot FILE.png, state FILE.json; # starts a comment.\n"
      "Play logs: the window keeps the log of its run in\n"
      "$XDG_STATE_HOME/dodevoz/last-play.log (by default ~/.local/state/dodevoz); a log is\n"
      "a script that --headless --script replays exactly. It adds the steps version V,\n"
      "options WORDS, ticks N, at SECONDS, check FRAME DIGEST, end closed|signal|exit,\n"
      "load NAME missing|found BASE64, has NAME yes|no, save NAME ok|failed.\n"
      "Exit status: 0 done, 1 failure, 2 bad command line, script or output path,\n"
      "3 frame limit reached, 4 a replayed log came out differently from its recording.\n";
  return text;
}

}  // namespace host

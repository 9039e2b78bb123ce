#include "host/support/options.h"

#include <string_view>

#include "host/support/decimal.h"
#include "host/support/printable.h"

namespace host {

namespace {

enum class Kind { Flag, Text, Ticks, Frames, Scale };

struct OptionSpec {
  const char* name;
  Kind kind;
  bool headlessOnly;
};

// Every option of the command line. Numbers are plain decimal digits.
constexpr OptionSpec kOptions[] = {
    {"--headless", Kind::Flag, false},   {"--script", Kind::Text, true},
    {"--screenshot", Kind::Text, true},  {"--state", Kind::Text, true},
    {"--audio", Kind::Text, true},       {"--start-ticks", Kind::Ticks, true},
    {"--max-frames", Kind::Frames, true}, {"--unpaced", Kind::Flag, false},
    {"--maze-dir", Kind::Text, false},   {"--scale", Kind::Scale, false},
    {"--fullscreen", Kind::Flag, false}, {"--integer-scale", Kind::Flag, false},
    {"--mute", Kind::Flag, false},       {"--help", Kind::Flag, false},
    {"--version", Kind::Flag, false},
};

constexpr int kMaxScale = 16;

bool setFlag(std::string_view name, Options& o) {
  if (name == "--headless") o.headless = true;
  else if (name == "--unpaced") o.unpaced = true;
  else if (name == "--fullscreen") o.fullscreen = true;
  else if (name == "--integer-scale") o.integerScale = true;
  else if (name == "--mute") o.mute = true;
  else if (name == "--help") o.help = true;
  else if (name == "--version") o.version = true;
  else return false;
  return true;
}

bool setValue(const OptionSpec& spec, std::string_view value, Options& o, std::string& error) {
  std::string name = spec.name;
  uint64_t n = 0;
  switch (spec.kind) {
    case Kind::Flag:
      return false;  // not reached: flags take no value
    case Kind::Text:
      if (value.empty()) {
        error = name + " needs a non-empty value";
        return false;
      }
      if (name == "--script") o.script = value;
      else if (name == "--screenshot") o.screenshot = value;
      else if (name == "--state") o.state = value;
      else if (name == "--audio") o.audio = value;
      else if (name == "--maze-dir") o.mazeDir = value;
      return true;
    case Kind::Ticks:
      if (!parseDecimal(value, UINT32_MAX, n)) {
        error = name + " needs a tick count from 0 to 4294967295, not \"" + printable(value) + "\"";
        return false;
      }
      o.startTicks = static_cast<uint32_t>(n);
      return true;
    case Kind::Frames:
      if (!parseDecimal(value, UINT64_MAX / 2, n)) {
        error = name + " needs a number of frames (0 for no limit), not \"" + printable(value) + "\"";
        return false;
      }
      o.maxFrames = n;
      return true;
    case Kind::Scale:
      if (!parseDecimal(value, kMaxScale, n) || n == 0) {
        error = name + " needs a whole factor from 1 to " + std::to_string(kMaxScale) + ", not \"" +
                printable(value) + "\"";
        return false;
      }
      o.scale = static_cast<int>(n);
      return true;
  }
  return false;
}

const OptionSpec* findOption(std::string_view name) {
  for (const OptionSpec& spec : kOptions)
    if (name == spec.name) return &spec;
  return nullptr;
}

}  // namespace

bool parseOptions(int argc, char** argv, Options& options, std::string& error) {
  Options o;
  const char* headlessOnlyGiven = nullptr;
  for (int i = 1; i < argc; ++i) {
    std::string_view arg = argv[i];
    std::string_view name = arg;
    std::string_view value;
    bool hasValue = false;
    if (arg.size() > 2 && arg.substr(0, 2) == "--") {
      size_t eq = arg.find('=');
      if (eq != std::string_view::npos) {
        name = arg.substr(0, eq);
        value = arg.substr(eq + 1);
        hasValue = true;
      }
    }
    const OptionSpec* spec = findOption(name);
    if (!spec) {
      if (arg.empty() || arg[0] != '-')
        error = "unexpected argument \"" + printable(arg) + "\" (see --help)";
      else
        error = "unknown option " + printable(name) + " (see --help)";
      return false;
    }
    if (spec->kind == Kind::Flag) {
      if (hasValue) {
        error = std::string(spec->name) + " takes no value";
        return false;
      }
      setFlag(name, o);
    } else {
      if (!hasValue) {
        // The next word is the value, unless it is itself an option: then the value is missing.
        if (i + 1 >= argc || std::string_view(argv[i + 1]).substr(0, 2) == "--") {
          error = std::string(spec->name) + " needs a value";
          return false;
        }
        value = argv[++i];
      }
      if (!setValue(*spec, value, o, error)) return false;
    }
    if (spec->headlessOnly && !headlessOnlyGiven) headlessOnlyGiven = spec->name;
  }
  // An output file asked for in a window run would silently never appear: refuse it instead.
  if (headlessOnlyGiven && !o.headless && !o.help && !o.version) {
    error = std::string(headlessOnlyGiven) + " works only with --headless";
    return false;
  }
  options = o;
  return true;
}

const char* usageText() {
  return "Usage: dodevoz [options]\n"
         "With no options the game runs in a window.\n"
         "\n"
         "  --headless             no window and no sound device; virtual time, as fast as possible\n"
         "  --script FILE          (headless) input script: one step a line\n"
         "  --screenshot FILE.png  (headless) write the last frame at the end of the run\n"
         "  --state FILE.json      (headless) write the game state at the end of the run\n"
         "  --audio FILE.wav       (headless) record the speaker (mono, 16-bit, 48 kHz)\n"
         "  --start-ticks N        (headless) the tick count at power-on (default 0)\n"
         "  --max-frames N         (headless) stop with status 3 after N display frames\n"
         "                         (default 60000; 0 for no limit)\n"
         "  --unpaced              no vertical retrace: every wait returns at once\n"
         "  --maze-dir DIR         the one folder of maze files: F7 loads from it and\n"
         "                         F8 saves into it. Without it, F7 looks in the current\n"
         "                         folder, then your own maze folder, then the installed\n"
         "                         mazes, and F8 saves into your own maze folder,\n"
         "                         $XDG_DATA_HOME/dodevoz/mazes (by default\n"
         "                         ~/.local/share/dodevoz/mazes), made on the first save.\n"
         "                         The installed mazes are never written.\n"
         "  --scale N              (window) start at N times the picture size (1..16)\n"
         "  --fullscreen           (window) start in full screen\n"
         "  --integer-scale        (window) scale by whole factors only\n"
         "  --mute                 (window) no sound\n"
         "  --help                 show this text\n"
         "  --version              show the version\n"
         "\n"
         "Options take their value as --opt VALUE or --opt=VALUE.\n"
         "Script steps: key NAME, keys TEXT, code N, wait N, mouse X Y none|left|right|both,\n"
         "shot FILE.png, state FILE.json; # starts a comment.\n"
         "Exit status: 0 done, 1 failure, 2 bad command line, script or output path,\n"
         "3 frame limit reached.\n";
}

}  // namespace host

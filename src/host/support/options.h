// Host options of the dodevoz command line. They never change the rules of the game.
#pragma once
#include <cstdint>
#include <optional>
#include <string>

namespace host {

struct Options {
  bool headless = false;
  std::string script;          // --script FILE (headless)
  std::string screenshot;      // --screenshot FILE.png (headless)
  std::string state;           // --state FILE.json (headless)
  std::string audio;           // --audio FILE.wav (headless)
  std::optional<uint32_t> startTicks;  // --start-ticks N (headless)
  uint64_t maxFrames = 60000;  // --max-frames N (headless)
  bool unpaced = false;        // --unpaced
  std::string mazeDir;         // --maze-dir DIR
  int scale = 0;               // --scale N (window; 0 = fit the desktop)
  bool fullscreen = false;     // --fullscreen
  bool integerScale = false;   // --integer-scale
  bool mute = false;           // --mute
  bool help = false;           // --help
  bool version = false;        // --version

  bool operator==(const Options&) const = default;
};

// Parses argv. On a bad option returns false and puts a one-line message in `error`.
bool parseOptions(int argc, char** argv, Options& options, std::string& error);
const char* usageText();

}  // namespace host

// The headless host's input script: one step a line.
//
//   key NAME            one key: SPACE ENTER ESC BACKSPACE TAB F1..F10 UP DOWN LEFT RIGHT HOME END
//                       PGUP PGDN CTRL-C CTRL-F PRTSC, or one printable character (key # types "#")
//   keys TEXT           every character of TEXT, the rest of the line after one blank, as typed
//   code N              the raw key code N (0..255) as one poll result
//   wait N              the next step runs at the start of the Nth display frame from here
//   mouse X Y BUTTONS   pointer to (X, Y), BUTTONS none, left, right or both; it stays so
//   shot FILE.png       save the current frame
//   state FILE.json     save the current state
//
// A play log (play_log.h) is a script that also holds what else entered a live run:
//
//   version V           first step of a play log: the version of dodevoz that wrote it
//   options WORDS       the options of the run (the replay takes --unpaced from them)
//   ticks N             the BIOS tick count at power-on (it wins over --start-ticks)
//   at SECONDS          the next step runs at the end of the wait that reaches this machine
//                       time (seconds since power-on, to the nanosecond: up to nine decimals);
//                       a wait that runs on (play_log.h) ends there, with a step after it at
//                       that time or not (a bare `at`)
//   check N DIGEST      at the start of display frame N the state's digest is DIGEST (16 hex
//                       digits); otherwise the replay stops with status 4
//   end REASON          the run ended here: closed (the window), signal (SIGTERM) or exit (the
//                       game's own); closed and signal end a replay here, status 0
//   load NAME missing | load NAME found [BASE64]   what an open of NAME found, and the bytes read
//   has NAME yes|no     whether the save folder held NAME
//   save NAME ok|failed whether a save of NAME went through
//
// The disk's answers (load, has, save) are handed back in their order as the game asks, so a
// replay reads and writes no file. NAME is written with %XX for a blank, "#", "%" and any byte
// outside printable ASCII. In a play log a damaged last line (cut short by a crash) is ignored.
//
// "#" starts a comment, except in the text of `keys` (which is typed whole) and as the character
// of `key`. Blank lines are ignored. Step and key names may be written in either case; a single
// character is taken as it stands. Characters beyond ASCII (UTF-8) are typed as their code page
// 437 codes; a character the code page lacks is an error. File names cannot hold blanks.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "pc/host_api.h"

namespace host {

struct ScriptStep {
  enum class Kind : uint8_t {
    Character,    // a key with a character, or a raw code: `value` goes into the buffer as it is
    Extended,     // a key without a character: 0 and then the scan code `value`
    PrintScreen,  // the print-screen key, served by the host, never seen by the game
    Wait,         // `value` display frames
    Mouse,        // `x`, `y`, `value` the buttons (bit 0 left, bit 1 right)
    Shot,         // `file`
    State,        // `file`
    At,           // `number`: machine time in nanoseconds
    Check,        // `number`: the frame, `digest`
    End,          // `value`: an EndReason
  };
  Kind kind;
  int line;  // 1-based line of the script it came from
  uint32_t value = 0;
  int x = 0, y = 0;
  std::string file;
  uint64_t number = 0;
  uint64_t digest = 0;

  bool operator==(const ScriptStep&) const = default;
};

enum class EndReason : uint8_t { Closed, Signal, Exit };

// A whole script: its steps, and what a play log adds before the run starts.
struct Script {
  std::vector<ScriptStep> steps;
  std::string version;               // `version`: "" for a script that is not a play log
  std::string options;               // `options`: the words as written
  std::optional<uint32_t> ticks;     // `ticks`
  std::vector<pc::DiskAnswer> disk;  // `load`, `has`, `save`, in order
  bool ended(EndReason reason) const;  // the last step is `end REASON`
};

// Parses the whole script. On the first bad line returns false with "line N: what is wrong".
bool parseScript(std::string_view text, Script& script, std::string& error);
bool parseScript(std::string_view text, std::vector<ScriptStep>& steps, std::string& error);

// Reads and parses a script file. Errors read "FILE: line N: ..." or "cannot read script FILE: ...".
bool loadScript(const std::string& path, Script& script, std::string& error);
bool loadScript(const std::string& path, std::vector<ScriptStep>& steps, std::string& error);

// The lines a play log writes, each ending in a newline.
std::string inputStepText(const ScriptStep& step);  // Character, Extended, Mouse
std::string atText(pc::Nanos t);
std::string checkText(uint64_t frame, uint64_t digest);
std::string endText(EndReason reason);
std::string diskAnswerText(const pc::DiskAnswer& answer);

// The largest `wait` a script may ask for, in frames (about two years at 70 frames a second).
constexpr uint32_t kMaxWaitFrames = 0xFFFFFFFFu;

}  // namespace host

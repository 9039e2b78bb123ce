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
// "#" starts a comment, except in the text of `keys` (which is typed whole) and as the character
// of `key`. Blank lines are ignored. Step and key names may be written in either case; a single
// character is taken as it stands. Characters beyond ASCII (UTF-8) are typed as their code page
// 437 codes; a character the code page lacks is an error. File names cannot hold blanks.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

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
  };
  Kind kind;
  int line;  // 1-based line of the script it came from
  uint32_t value = 0;
  int x = 0, y = 0;
  std::string file;

  bool operator==(const ScriptStep&) const = default;
};

// Parses the whole script. On the first bad line returns false with "line N: what is wrong".
bool parseScript(std::string_view text, std::vector<ScriptStep>& steps, std::string& error);

// Reads and parses a script file. Errors read "FILE: line N: ..." or "cannot read script FILE: ...".
bool loadScript(const std::string& path, std::vector<ScriptStep>& steps, std::string& error);

// The largest `wait` a script may ask for, in frames (about two years at 70 frames a second).
constexpr uint32_t kMaxWaitFrames = 0xFFFFFFFFu;

}  // namespace host

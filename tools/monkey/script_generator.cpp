#include "script_generator.h"

#include <cstdio>
#include <string>
#include <vector>

namespace monkey {

namespace {

// splitmix64: small, fast and good enough to pick steps.
class Random {
 public:
  explicit Random(uint64_t seed) : state_(seed) {}
  uint64_t next() {
    uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
  int below(int n) { return static_cast<int>(next() % static_cast<uint64_t>(n)); }
  int between(int lo, int hi) { return lo + below(hi - lo + 1); }
  bool chance(int percent) { return below(100) < percent; }
  template <typename T, size_t N>
  const T& pick(const T (&items)[N]) {
    return items[below(static_cast<int>(N))];
  }

 private:
  uint64_t state_;
};

// The named keys but ESC and F10, which leave the game and open the help pages; they come
// rarely, so that most of a script is spent playing.
const char* const kNamedKeys[] = {
    "SPACE", "ENTER", "BACKSPACE", "TAB",  "F1",   "F2",   "F3",    "F4",   "F5",  "F6",
    "F7",    "F8",    "F9",        "UP",   "DOWN", "LEFT", "RIGHT", "HOME", "END", "PGUP",
    "PGDN",  "CTRL-F", "PRTSC",
};

// Names typed at the load prompt (at most five characters are taken): the mazes that come with
// the game, in any case; files the runner puts beside them that are too short, not mazes, or
// hold codes without a glyph; a folder, links inside and out of the folder; device names; path
// tricks; names that are not there.
const char* const kMazeNames[] = {
    "sml1", "SML2", "sml3", "big1", "Big2", "big3", "short", "junk", "text", "bad",  "empty",
    "long", "sub",  "in",   "out",  "loop", "con",  "nul.x", "lpt1", "com9", "..",   ".",
    "../x", "a/b",  "/etc", "sub/a", "c:x", "*",    "s?l1",  "nope", "abcdefg", "",
};

// Names typed at the save prompt: new ones, the mazes of the folder (which asks before it
// replaces them), names DOS refuses, and none.
const char* const kSaveNames[] = {
    "mine", "MINE", "m.x", "sml1", "Big2", "short", "sub", "in", "out",
    "a+b",  "a b",  "con", "..",   "ab.", "x.y.z", "",
};
// Answers to "Replace? (y/n)"; when it was not asked, the play loop takes them.
const char* const kReplaceAnswers[] = {"y", "n", "Y", "ENTER", "SPACE"};

const char* const kButtons[] = {"none", "left", "right", "both"};

struct Generator {
  Random random;
  const ScriptOptions& options;
  std::string out;
  int snapshots = 0;
  int screenHeight;

  Generator(const ScriptOptions& o)
      : random(o.seed * 3 + static_cast<uint64_t>(o.adapter)), options(o),
        screenHeight(o.adapter == 'c' ? 200 : 350) {}

  void line(const std::string& text) {
    out += text;
    out += '\n';
  }
  void wait(int frames) { line("wait " + std::to_string(frames)); }
  void key(const std::string& name) { line("key " + name); }
  void code(int value) { line("code " + std::to_string(value)); }
  void mouse(int x, int y, const char* buttons) {
    line("mouse " + std::to_string(x) + " " + std::to_string(y) + " " + buttons);
  }
  int anyX() { return random.between(0, 639); }
  // Mostly on the screen of the adapter; now and then below it, which the driver must keep in.
  int anyY() { return random.chance(95) ? random.between(0, screenHeight - 1) : random.between(0, 349); }

  void snapshot() {
    ++snapshots;
    line("state " + snapshotName(snapshots, "json"));
    // Now and then a screenshot too: the host's picture taken in the middle of anything.
    if (random.chance(20)) line("shot " + snapshotName(snapshots, "png"));
  }

  // A short wait mostly, a long one now and then (auto play, the computer's thinking).
  void someWait() {
    const int r = random.below(100);
    if (r < 40) wait(random.between(0, 3));
    else if (r < 85) wait(random.between(4, 60));
    else if (r < 97) wait(random.between(61, 400));
    else wait(random.between(401, 3000));
  }

  void printable() {
    const int r = random.below(100);
    char c;
    if (r < 60) c = static_cast<char>('a' + random.below(26));
    else if (r < 75) c = static_cast<char>('A' + random.below(26));
    else if (r < 85) c = static_cast<char>('0' + random.below(10));
    else c = static_cast<char>(random.between(33, 126));
    if (c == '#' || c == ' ') c = 'x';
    key(std::string(1, c));
  }

  void typedText() {
    std::string text;
    const int length = random.between(1, 8);
    for (int i = 0; i < length; ++i) {
      char c = static_cast<char>(random.chance(70) ? 'a' + random.below(26) : random.between(32, 126));
      text += c;
    }
    line("keys " + text);
  }

  void rawCode() {
    const int r = random.below(100);
    if (r < 40) {
      // Ctrl combinations and control codes; Ctrl-C, which ends the program, is left to step().
      int c = random.between(1, 31);
      if (c == 3) c = 4;
      code(c);
    } else if (r < 70) {
      // An extended key by hand: 0, then a scan code (shifted, Ctrl and Alt function keys,
      // Insert, Delete, or anything).
      code(0);
      code(random.chance(70) ? random.between(59, 113) : random.between(0, 255));
    } else {
      code(random.between(0, 255));
    }
  }

  void loadMaze() {
    key("F7");
    if (random.chance(20)) wait(random.between(0, 5));
    const std::string name = random.pick(kMazeNames);
    if (!name.empty()) line("keys " + name);
    if (random.chance(10)) key("BACKSPACE");
    key(random.chance(90) ? "ENTER" : "ESC");
  }

  void saveMaze() {
    key("F8");
    if (random.chance(20)) wait(random.between(0, 5));
    const std::string name = random.pick(kSaveNames);
    if (!name.empty()) line("keys " + name);
    key(random.chance(90) ? "ENTER" : "ESC");
    key(random.pick(kReplaceAnswers));
  }

  // The pop-up menu: hold the right button, wander, release over an item or elsewhere.
  void menuGesture() {
    mouse(anyX(), anyY(), "right");
    wait(random.between(0, 3));
    const int moves = random.between(0, 4);
    const int rowPx = options.adapter == 'c' ? 8 : 14;
    for (int i = 0; i < moves; ++i) {
      const int x = random.chance(80) ? random.between(0, 175) : anyX();
      const int y = random.chance(80) ? random.between(0, 8 * rowPx) : anyY();
      mouse(x, y, random.chance(90) ? "right" : random.pick(kButtons));
      wait(random.between(0, 3));
    }
    mouse(random.between(0, 200), random.between(0, 8 * rowPx), random.chance(85) ? "none" : "both");
  }

  void step() {
    const int r = random.below(10000);
    if (r < 3000) printable();
    else if (r < 3300) typedText();
    else if (r < 4500) key(random.pick(kNamedKeys));
    else if (r < 4700) key("SPACE");
    else if (r < 4800) key("F10");
    else if (r < 5300) rawCode();
    else if (r < 6500) mouse(anyX(), anyY(), random.chance(60) ? "left" : random.pick(kButtons));
    else if (r < 6900) menuGesture();
    else if (r < 7150) loadMaze();
    else if (r < 7180) key("ESC");
    else if (r < 7185) key(random.chance(50) ? "CTRL-C" : "F10");
    else if (r < 7186) key("CTRL-C");
    else if (r < 7300) saveMaze();
    else someWait();
    if (random.chance(40)) someWait();
  }

  // Keys that bring most screens back to the play loop: Enter ends the highlight command, the
  // load prompt and edit mode; SPACE turns the help pages and starts a game from the title.
  void backToPlay() {
    for (const char* k : {"ENTER", "ENTER", "SPACE", "SPACE", "SPACE"}) {
      key(k);
      wait(random.between(20, 60));
    }
    wait(300);
    key("ENTER");
    wait(5);
  }

  std::string run() {
    line("# monkey script, seed " + std::to_string(options.seed) + ", adapter " +
         std::string(1, options.adapter));
    mouse(anyX(), anyY(), "none");
    // The adapter question, sometimes after a stray key or two that the page ignores.
    if (random.chance(20)) printable();
    key(std::string(1, options.adapter));
    wait(random.between(1, 30));
    // The title screen: a few options, then a game.
    const int options_ = random.between(0, 4);
    for (int i = 0; i < options_; ++i) {
      static const char* const kTitleKeys[] = {"+", "-", "F1", "F2", "F3"};
      key(random.pick(kTitleKeys));
    }
    key("SPACE");
    wait(random.between(1, 100));
    for (int i = 0; i < options.steps; ++i) {
      step();
      if (options.snapshotEvery > 0 && random.below(options.snapshotEvery) == 0) snapshot();
    }
    if (random.chance(90)) backToPlay();
    // The pointer goes to the top right corner, away from the middle of the board.
    mouse(639, 0, "none");
    wait(2);
    return out;
  }
};

}  // namespace

std::string snapshotName(int number, const char* extension) {
  char name[32];
  std::snprintf(name, sizeof name, "monkey-%03d.%s", number, extension);
  return name;
}

std::string generateScript(const ScriptOptions& options) { return Generator(options).run(); }

}  // namespace monkey

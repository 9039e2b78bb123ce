// The machine and game state as the state file (JSON) shows it, for tests and tools.
#pragma once
#include <cstdint>
#include <string>

namespace pc {

// A small JSON object writer: fields in the order given.
class StateWriter {
 public:
  void field(const char* name, int64_t value);
  void field(const char* name, const std::string& text);
  void intArray(const char* name, const int16_t* values, int count);
  void intPair(const char* name, int a, int b);
  void stringArray(const char* name, const std::string* texts, int count);
  std::string finish();  // the whole object, newline-terminated

 private:
  void key(const char* name);
  std::string out_ = "{";
  bool first_ = true;
};

// The game registers what it adds to the state (its screen name, its records). Called after the
// machine's own fields have been written.
using GameStateReporter = void (*)(StateWriter&);
void setGameStateReporter(GameStateReporter reporter);

// The whole state file: videoMode, frames, ticks, cursor, text, then the game's fields.
std::string machineStateJson();

}  // namespace pc

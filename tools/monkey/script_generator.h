// Random input scripts for the headless host: a seeded stream of every kind of key, pointer moves
// with both buttons, pop-up menu gestures, maze loads by good and bad names, and waits, with a
// state file taken now and then.
#pragma once
#include <cstdint>
#include <string>

namespace monkey {

struct ScriptOptions {
  uint64_t seed = 0;
  char adapter = 'v';   // the answer to the adapter question: v, e or c
  int steps = 400;      // steps after the start
  int snapshotEvery = 60;  // about every this many steps a state file
};

// The script text. The same options give the same text.
std::string generateScript(const ScriptOptions& options);

// Names of the state files a script writes: monkey-NNN.json.
std::string snapshotName(int number, const char* extension);

}  // namespace monkey

// Running the dodevoz program headless on a script, and reading what it leaves: the state file
// (JSON) and the screenshot (PNG).
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "support/files.h"
#include "support/json.h"
#include "support/png.h"

namespace e2e {

using support::Image;
using support::Json;
using support::parseJson;
using support::readPng;
using support::sourceMazes;

struct Run {
  int exitStatus = -1;
  std::string output;  // standard output and standard error
  Json state;
  Image screenshot;
  std::string folder;  // where the run's files are (the script, the state, shots)
  // The state as the state file shows it.
  int64_t intField(const char* name) const { return state[name].asInt(); }
  std::string screen() const { return state["screen"].asString(); }
  // Text row 1..25 of the state file, and the text at (col, row), both 1-based.
  std::string textRow(int row) const;
  std::string textAt(int col, int row, int length) const;
  int16_t cell(int col, int row) const;
  // A state saved by a "state NAME" step of the script, in the run's folder.
  Json savedState(const std::string& name) const;
  Image savedShot(const std::string& name) const;
};

// Runs the game on the script. The run's folder (a fresh folder under the temporary folder,
// named after `name`) holds the script, the state file and the screenshot; "shot" and "state"
// steps of the script may name files there by bare names. `extraArgs` are added to the command.
Run runScript(const std::string& name, const std::string& script,
              const std::vector<std::string>& extraArgs = {});

// The RGB of palette index i of the standard 16 colours.
uint32_t paletteColour(int index);

}  // namespace e2e

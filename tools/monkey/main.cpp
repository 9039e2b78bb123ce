// dodevoz-monkey: random play through the headless host, and the checks of what it leaves.
//
//   dodevoz-monkey script SEED ADAPTER [STEPS]
//       writes a random input script to standard output (ADAPTER v, e or c)
//   dodevoz-monkey check SCRIPT END.json END.png [START_TICKS]
//       checks the state files that SCRIPT made (monkey-NNN.json in the current folder) and the
//       state and screenshot of the run's end: every invariant of each state, the clock moving
//       on from one to the next by at least the frames the script waited, and, when the run
//       ended at rest on the play screen, the board and scores on the screenshot matching the
//       state. Prints the frames the
//       run lasted; exit status 1 and a line per problem when anything is wrong.
//
// scripts/monkey.sh runs the game under the sanitizers with these scripts and checks.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "host/support/script.h"
#include "script_generator.h"
#include "state_check.h"
#include "support/files.h"
#include "support/json.h"

namespace {

int usage() {
  std::cerr << "usage: dodevoz-monkey script SEED v|e|c [STEPS]\n"
               "       dodevoz-monkey check SCRIPT END.json END.png [START_TICKS]\n";
  return 2;
}

// The whole file; false when there is none to read.
bool readFile(const std::string& path, std::string& text) {
  if (!std::filesystem::is_regular_file(path)) return false;
  text = support::readFile(path);
  return true;
}

// One state file the run should have, with what is known about the moment it was taken.
struct Snapshot {
  std::string state, shot;
  uint64_t minFrames;  // frames the script waited since the snapshot before
  std::vector<monkey::PointerSpot> pointers;
};

// Machine time in ticks since power-on is about frames / rate * 18.2; the rate is 70 or 60 Hz.
bool clockAgrees(int64_t frames, int64_t ticks) {
  const double seconds = static_cast<double>(ticks) / 18.2065;
  const auto f = static_cast<double>(frames);
  return seconds >= f / 70.0 - 1.0 && seconds <= f / 60.0 + 1.0;
}

int check(const std::string& scriptPath, const std::string& endState, const std::string& endShot,
          int64_t startTicks) {
  std::string text, error;
  std::vector<host::ScriptStep> steps;
  if (!readFile(scriptPath, text) || !host::parseScript(text, steps, error)) {
    std::cerr << "cannot read the script " << scriptPath << " " << error << '\n';
    return 2;
  }
  // The snapshots in the order the script takes them; the pointer is where the last mouse step
  // put it, or at the centre after a game start reset the driver.
  std::vector<Snapshot> snapshots;
  uint64_t waited = 0;
  monkey::PointerSpot pointer{320, 100};
  for (size_t i = 0; i < steps.size(); ++i) {
    const host::ScriptStep& s = steps[i];
    using Kind = host::ScriptStep::Kind;
    if (s.kind == Kind::Wait) waited += s.value;
    if (s.kind == Kind::Mouse) pointer = {s.x, s.y};
    if (s.kind == Kind::State) {
      std::string shot;
      if (i + 1 < steps.size() && steps[i + 1].kind == Kind::Shot) shot = steps[i + 1].file;
      snapshots.push_back({s.file, shot, waited, {pointer, {320, 100}, {320, 175}}});
      waited = 0;
    }
  }
  snapshots.push_back({endState, endShot, 0, {pointer, {320, 100}, {320, 175}}});
  uint64_t scriptFrames = 0;
  for (const host::ScriptStep& s : steps)
    if (s.kind == host::ScriptStep::Kind::Wait) scriptFrames += s.value;

  std::vector<std::string> problems;
  bool screenCompared = false;
  int64_t lastFrames = -1, lastTicks = -1;
  bool missing = false;
  std::string missingName;
  for (const Snapshot& snap : snapshots) {
    std::string json;
    if (!readFile(snap.state, json)) {
      // A run that ended early (Ctrl-C, the closing pages) takes no more snapshots.
      missing = true;
      missingName = snap.state;
      continue;
    }
    if (missing && snap.state != endState) {
      problems.push_back(snap.state + " exists but " + missingName + " before it does not");
    }
    support::Json state;
    if (!support::parseJson(json, state, error)) {
      problems.push_back(snap.state + ": not JSON: " + error);
      continue;
    }
    // Only the end of a run that used its whole script is known to be at rest: the game was
    // polling the keyboard and found it empty. Snapshots on the way are taken at frame starts,
    // in the middle of animations too, and a game that ended itself (Ctrl-C, the closing pages)
    // leaves the screen of its last poll in the state.
    const support::Json* frames = state.find("frames");
    const bool atRest = snap.state == endState && frames &&
                        frames->number >= static_cast<int64_t>(scriptFrames);
    std::vector<std::string> found;
    monkey::checkState(state, atRest, found);
    const support::Json* ticks = state.find("ticks");
    if (frames && ticks) {
      if (lastFrames >= 0 && !missing && frames->number < lastFrames + static_cast<int64_t>(snap.minFrames))
        found.push_back("frames went from " + std::to_string(lastFrames) + " to " +
                        std::to_string(frames->number) + " over a wait of " +
                        std::to_string(snap.minFrames));
      if (ticks->number < lastTicks) found.push_back("ticks went back");
      if (!clockAgrees(frames->number, ticks->number - startTicks))
        found.push_back(std::to_string(ticks->number) + " ticks do not fit " +
                        std::to_string(frames->number) + " frames");
      lastFrames = frames->number;
      lastTicks = ticks->number;
    }
    const support::Json* screen = state.find("screen");
    if (found.empty() && atRest && screen && screen->text == "play" && !snap.shot.empty() &&
        std::filesystem::exists(snap.shot)) {
      monkey::checkScreen(state, snap.shot, snap.pointers, found);
      screenCompared = true;
    }
    for (const std::string& f : found) problems.push_back(snap.state + ": " + f);
  }
  if (lastFrames < 0) problems.push_back("no state file at all");
  for (const std::string& p : problems) std::cout << "problem: " << p << '\n';
  std::cout << "frames " << (lastFrames < 0 ? 0 : lastFrames) << '\n';
  std::cout << "screen " << (screenCompared ? "compared" : "not compared") << '\n';
  return problems.empty() ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return usage();
  const std::string command = argv[1];
  if (command == "script" && (argc == 4 || argc == 5)) {
    monkey::ScriptOptions options;
    options.seed = std::strtoull(argv[2], nullptr, 10);
    options.adapter = argv[3][0];
    if (std::string(argv[3]).size() != 1 || std::string("vec").find(options.adapter) == std::string::npos)
      return usage();
    if (argc == 5) options.steps = std::atoi(argv[4]);
    std::cout << monkey::generateScript(options);
    return 0;
  }
  if (command == "check" && (argc == 5 || argc == 6))
    return check(argv[2], argv[3], argv[4], argc == 6 ? std::strtoll(argv[5], nullptr, 10) : 0);
  return usage();
}

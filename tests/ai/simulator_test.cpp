// The batch simulator as a program: whole games to the end, and the same transcripts whatever the
// number of workers.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "support/files.h"
#include "support/process.h"

namespace {

struct SimRun {
  int status = -1;
  std::vector<std::string> lines;
};

// Runs the simulator with `arguments`; its standard error goes with its output unless `withErrors`
// is false, when it is dropped.
SimRun runSimulator(const std::string& arguments, bool withErrors = true) {
  SimRun run;
  std::vector<std::string> args;
  std::istringstream words(arguments);
  for (std::string word; words >> word;) args.push_back(word);
  const support::ScratchFolder folder;
  const std::string outPath = folder.path("output.txt");
  run.status = support::runProcess({DODEVOZ_SIM_BINARY,
                                    args,
                                    folder.folder(),
                                    {},
                                    outPath,
                                    withErrors ? "" : "/dev/null"})
                   .status;
  std::istringstream in(support::readFile(outPath));
  for (std::string line; std::getline(in, line);) run.lines.push_back(line);
  return run;
}

// The summary line without its timing.
std::string summaryCounts(const std::string& line) { return line.substr(0, line.find(" seconds ")); }

TEST(Simulator, TranscriptsAreTheSameWithOneJobAndWithEight) {
  const std::string arguments = "--seed 300 --games 40 --transcript";
  const SimRun one = runSimulator(arguments + " --jobs 1");
  const SimRun eight = runSimulator(arguments + " --jobs 8");
  ASSERT_EQ(one.status, 0);
  ASSERT_EQ(eight.status, 0);
  ASSERT_FALSE(one.lines.empty());
  ASSERT_EQ(one.lines.size(), eight.lines.size());
  for (size_t i = 0; i + 1 < one.lines.size(); ++i) ASSERT_EQ(one.lines[i], eight.lines[i]) << i;
  EXPECT_EQ(summaryCounts(one.lines.back()), summaryCounts(eight.lines.back()));
}

// Every game ends by the rules, and the per-game lines agree with the moves and the summary.
TEST(Simulator, EveryGameFinishesAndTheSummaryAddsUp) {
  const SimRun run = runSimulator("--seed 65500 --games 60 --transcript --jobs 4 --big 0 --iq-left 1");
  ASSERT_EQ(run.status, 0);
  int games = 0, left = 0, right = 0, draws = 0, moves = 0, lastMove = 0;
  int moveLeft = 100, moveRight = 100;
  for (const std::string& line : run.lines) {
    int m = 0, side = 0, removed = 0, sl = 0, sr = 0, nm = 0, dm = 0;
    char letter = 0;
    unsigned seed = 0;
    char result[8] = {};
    if (std::sscanf(line.c_str(), "move %d side %d letter %c removed %d left %d right %d negate %d double %d",
                    &m, &side, &letter, &removed, &sl, &sr, &nm, &dm) == 8) {
      EXPECT_EQ(m, lastMove + 1) << line;
      EXPECT_EQ(side, m % 2 == 1 ? 1 : 2) << line;
      EXPECT_TRUE((letter >= 'A' && letter <= 'Z' && removed > 0) || (letter == '-' && removed == 0))
          << line;
      lastMove = m;
      moveLeft = sl;
      moveRight = sr;
    } else if (std::sscanf(line.c_str(), "game %*d seed %u moves %d left %d right %d result %7s", &seed,
                           &m, &sl, &sr, result) == 5) {
      EXPECT_EQ(seed, (65500u + static_cast<unsigned>(games)) % 65536u) << line;
      EXPECT_EQ(m, lastMove) << line;
      EXPECT_EQ(sl, moveLeft) << line;
      EXPECT_EQ(sr, moveRight) << line;
      const std::string expected = sl > sr ? "left" : sl < sr ? "right" : "draw";
      EXPECT_EQ(result, expected) << line;
      left += expected == "left";
      right += expected == "right";
      draws += expected == "draw";
      moves += m;
      ++games;
      lastMove = 0;
      moveLeft = moveRight = 100;
    } else {
      ASSERT_EQ(line.rfind("games ", 0), 0u) << "unexpected line: " << line;
    }
  }
  EXPECT_EQ(games, 60);
  std::ostringstream summary;
  summary << "games 60 left " << left << " right " << right << " draws " << draws << " moves " << moves;
  EXPECT_EQ(summaryCounts(run.lines.back()), summary.str());
}

TEST(Simulator, AThousandGamesAllEndByTheRules) {
  const SimRun run = runSimulator("--games 1000 --jobs 8");
  ASSERT_EQ(run.status, 0);
  ASSERT_EQ(run.lines.size(), 1u) << run.lines[0];  // nothing on standard error
  EXPECT_EQ(run.lines[0].rfind("games 1000 left ", 0), 0u) << run.lines[0];
}

// The golden transcripts: runs of the simulator recorded once (by data/make_simulator_golden.sh),
// each a line "run OPTIONS" and then its output, the summary line without its timing.
struct GoldenRun {
  std::string options;
  std::vector<std::string> lines;
};

std::vector<GoldenRun> readGoldenRuns() {
  std::vector<GoldenRun> runs;
  std::ifstream in(DODEVOZ_SOURCE_DIR "/tests/ai/data/simulator_golden.txt");
  for (std::string line; std::getline(in, line);) {
    if (line.rfind("run ", 0) == 0) {
      runs.push_back(GoldenRun{line.substr(4), {}});
    } else if (!runs.empty()) {
      runs.back().lines.push_back(line);
    }
  }
  return runs;
}

// Every run played again gives the same output, line for line, with one worker or with eight.
void expectGoldenTranscripts(const char* jobs) {
  const std::vector<GoldenRun> runs = readGoldenRuns();
  ASSERT_GE(runs.size(), 30u) << "golden transcripts missing";
  for (const GoldenRun& golden : runs) {
    SCOPED_TRACE(golden.options);
    const SimRun run = runSimulator(golden.options + " --jobs " + jobs, false);
    ASSERT_EQ(run.status, 0);
    ASSERT_FALSE(run.lines.empty());
    ASSERT_EQ(run.lines.size(), golden.lines.size());
    for (size_t i = 0; i + 1 < run.lines.size(); ++i) ASSERT_EQ(run.lines[i], golden.lines[i]) << i;
    EXPECT_EQ(summaryCounts(run.lines.back()), golden.lines.back());
  }
}

TEST(Simulator, PlaysTheGoldenTranscriptsWithOneJob) { expectGoldenTranscripts("1"); }

TEST(Simulator, PlaysTheGoldenTranscriptsWithEightJobs) { expectGoldenTranscripts("8"); }

TEST(Simulator, RefusesBadOptions) {
  for (const char* arguments : {"--games", "--iq-left 3", "--alphabet 4", "--layout 16", "--frobnicate"}) {
    const SimRun run = runSimulator(arguments);
    EXPECT_NE(run.status, 0) << arguments;
    ASSERT_FALSE(run.lines.empty());
    EXPECT_EQ(run.lines[0].rfind("dodevoz-sim: ", 0), 0u) << arguments;
  }
}

}  // namespace

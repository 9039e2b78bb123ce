// dodevoz-sim: plays whole computer-against-computer games with no window and no waits, through
// the game's own rules and computer player, and reports how they went.
//
//   dodevoz-sim [--seed N] [--games K] [--alphabet A] [--layout L] [--extras 0|1] [--big 0|1]
//               [--iq-left 1|2] [--iq-right 1|2] [--transcript] [--jobs J]
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "self_play.h"
#include "workers.h"

namespace {

// The ranges given here are enforced by kNumeric in parseArguments, and the defaults are the
// initial values in Settings and GameOptions, so a change to one needs the same change in the
// other.
constexpr const char* kUsage =
    "Usage: dodevoz-sim [options]\n"
    "Plays whole computer-against-computer games with no window and no waits, through the game's\n"
    "own rules and computer player, and prints a summary line at the end.\n"
    "\n"
    "  --seed N        game i is generated from the seed (N + i) mod 65536, as the tick count\n"
    "                  seeds a maze (default 0)\n"
    "  --games K       the number of games, 0 to 100000000 (default 1)\n"
    "  --alphabet A    the size of the alphabet, 5 to 26 letters from A (default 26)\n"
    "  --layout L      the maze layout, 0 to 15 (default 15)\n"
    "  --extras 0|1    the random extra objects off or on (default 1)\n"
    "  --big 0|1       the small or the big layout (default 1)\n"
    "  --iq-left 1|2   the left side's computer player: 1 judges the flow, 2 looks a move ahead\n"
    "                  (default 2)\n"
    "  --iq-right 1|2  the right side's computer player (default 2)\n"
    "  --transcript    a line for every move and every game\n"
    "  --jobs J        spread the games over J workers, 1 to 1024; the output is the same\n"
    "                  (default 1)\n"
    "  --help          show this text\n"
    "\n"
    "Exit status: 0 done, 1 a worker failed, 2 bad command line.\n";

struct Settings {
  sim::GameOptions game;
  int32_t games = 1;
  int32_t jobs = 1;
};

// A whole decimal number from `text` within [low, high].
bool parseNumber(const char* text, long long low, long long high, long long& value) {
  // strtoll turns an empty text into 0 with nothing left over, which would pass the checks below
  // wherever 0 is in range.
  if (text == nullptr || *text == 0) return false;
  char* end = nullptr;
  // strtoll sets errno on overflow but does not clear it on success, so an old error would
  // otherwise refuse a good number.
  errno = 0;
  value = std::strtoll(text, &end, 10);
  // The end check refuses trailing characters: "12x" stops at the x. The value is stored even when
  // the result is false, so callers must test the result first.
  return errno == 0 && *end == 0 && value >= low && value <= high;
}

// Reads the options from left to right and stops at the first bad one with a message in `error`. A
// repeated option keeps its last value.
bool parseArguments(int argc, char** argv, Settings& settings, std::string& error) {
  for (int i = 1; i < argc; ++i) {
    const std::string option = argv[i];
    if (option == "--transcript") {
      settings.game.transcript = true;
      continue;
    }
    // Ends the program at once with status 0, so anything after it is not looked at, while a bad
    // option before it has already been reported.
    if (option == "--help") {
      std::fputs(kUsage, stdout);
      std::exit(0);
    }
    struct Numeric {
      const char* name;
      long long low, high;
    };
    // These bounds also keep the casts below lossless: the highest seed is the largest uint32_t,
    // the highest game count fits int32_t, and the limits stored as int16_t are at most 26.
    static constexpr Numeric kNumeric[] = {
        {"--seed", 0, 4294967295LL}, {"--games", 0, 100000000}, {"--alphabet", 5, 26},
        {"--layout", 0, 15},         {"--extras", 0, 1},        {"--big", 0, 1},
        {"--iq-left", 1, 2},         {"--iq-right", 1, 2},      {"--jobs", 1, 1024},
    };
    const Numeric* known = nullptr;
    for (const Numeric& n : kNumeric) {
      if (option == n.name) known = &n;
    }
    if (known == nullptr) {
      error = "unknown option " + option;
      return false;
    }
    long long value = 0;
    // A missing value, a malformed one and one out of range all give the same message: "--alphabet
    // 4" reports that a number from 5 to 26 is needed.
    if (i + 1 >= argc || !parseNumber(argv[i + 1], known->low, known->high, value)) {
      error = option + " needs a number from " + std::to_string(known->low) + " to " +
              std::to_string(known->high);
      return false;
    }
    // Steps over the value, which would otherwise be read as the next option.
    ++i;
    // At most one of these lines matches. An option added to kNumeric needs its own line here, or
    // its value is checked and then dropped.
    if (option == "--seed") settings.game.seed = static_cast<uint32_t>(value);
    if (option == "--games") settings.games = static_cast<int32_t>(value);
    if (option == "--alphabet") settings.game.alphabetSize = static_cast<int16_t>(value);
    if (option == "--layout") settings.game.layout = static_cast<int16_t>(value);
    if (option == "--extras") settings.game.extrasOn = static_cast<int16_t>(value);
    if (option == "--big") settings.game.bigGlyphs = static_cast<int16_t>(value);
    if (option == "--iq-left") settings.game.iqLeft = static_cast<int16_t>(value);
    if (option == "--iq-right") settings.game.iqRight = static_cast<int16_t>(value);
    if (option == "--jobs") settings.jobs = static_cast<int32_t>(value);
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  Settings settings;
  std::string error;
  if (!parseArguments(argc, argv, settings, error)) {
    std::fprintf(stderr, "dodevoz-sim: %s (see --help)\n", error.c_str());
    return 2;
  }

  // Indexed by the value of Winner: left, right, draw.
  int32_t wins[3] = {0, 0, 0};
  long long moves = 0;
  const auto start = std::chrono::steady_clock::now();
  // The callback runs in this process even when workers play the games, so plain local counters
  // are enough. The texts collected in each record are printed here, which keeps them in game
  // order.
  const bool ok = sim::playGames(settings.game, settings.games, settings.jobs,
                                 [&](const sim::GameRecord& record) {
                                   std::fputs(record.out.c_str(), stdout);
                                   std::fputs(record.err.c_str(), stderr);
                                   ++wins[static_cast<int>(record.winner)];
                                   moves += record.moves;
                                 });
  // The time covers starting the workers and printing the transcripts as well as the play itself.
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  // Guards against dividing by zero when the clock shows no time passed.
  const double perSecond = seconds > 0 ? settings.games / seconds : 0.0;
  std::printf("games %d left %d right %d draws %d moves %lld seconds %.3f games_per_second %.1f\n",
              settings.games, wins[0], wins[1], wins[2], moves, seconds, perSecond);
  // A failed worker changes only the exit status; the summary line is printed either way.
  return ok ? 0 : 1;
}

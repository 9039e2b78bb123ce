// Fuzz target: the command-line parser, fed any words (the input split at NUL bytes).
//
// Options either parse into values the hosts can use as they stand (a scale of 1..16, the
// headless host's script only with --headless; the last frame, the state and the speaker's
// record in either host) or are refused with a one-line message free of control characters,
// leaving the options alone.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "host/support/options.h"

namespace {

void fail(const char* what) {
  std::fprintf(stderr, "%s\n", what);
  std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<std::string> words{"dodevoz"};
  std::string word;
  for (size_t i = 0; i < size; ++i) {
    if (data[i] == 0) {
      words.push_back(word);
      word.clear();
    } else {
      word += static_cast<char>(data[i]);
    }
  }
  if (!word.empty()) words.push_back(word);
  if (words.size() > 64) return 0;
  std::vector<char*> argv;
  for (std::string& w : words) argv.push_back(w.data());
  argv.push_back(nullptr);

  host::Options options;
  options.scale = -7;  // a value no parse can give: shows whether a refusal left it alone
  std::string error;
  if (!host::parseOptions(static_cast<int>(words.size()), argv.data(), options, error)) {
    if (error.empty()) fail("refusal without a message");
    for (char c : error)
      if (static_cast<unsigned char>(c) < 32 || c == 127) fail("control character in the message");
    if (options.scale != -7) fail("a refused command line changed the options");
    return 0;
  }
  if (!error.empty()) fail("message on success");
  if (options.scale < 0 || options.scale > 16) fail("scale");
  const bool outputs = !options.script.empty();
  if (outputs && !options.headless && !options.help && !options.version)
    fail("headless-only option without --headless");
  return 0;
}

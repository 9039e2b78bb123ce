// Files of a numbered series in the current folder (print-001.txt, dodevoz-001.png, ...): the
// next free number, taken by creating its file at once, so that nothing written before is ever
// replaced.
#pragma once
#include <cstdio>
#include <initializer_list>
#include <string>

namespace host {

// The numbers of a series run from 001 to this.
constexpr int kMaxFileNumber = 999;

// The name `stem`-NNN.`extension`, NNN as three digits or more.
std::string numberedName(const std::string& stem, int number, const char* extension);

// Creates the file `stem`-NNN.`extension` of the first number NNN that no file of the series has
// under any of `seriesExtensions` (which include `extension`), and returns it open for writing,
// its name in `name`. nullptr when it cannot: `name` then holds the name that failed and `error`
// the reason, or `name` is empty when every number up to kMaxFileNumber is taken.
std::FILE* createNumberedFile(const std::string& stem,
                              std::initializer_list<const char*> seriesExtensions,
                              const char* extension, std::string& name, std::string& error);

}  // namespace host

// The guest page's files, as the host serves them: a fixed table of names, read from the folder
// the game installs them in. Nothing else is served: no listing, no other file, no path that
// leaves the folder.
#pragma once
#include <string>

namespace host::remote {

struct PageFile {
  const char* name;  // as requested: "/" + the file's name ("/" itself is the page)
  const char* file;  // the file in the page's folder
  const char* contentType;
};

// The file served for a request target (its query, if any, left out), or nullptr.
const PageFile* findPageFile(const std::string& target);

// The folder of the installed guest page (share/dodevoz/guest beside the program), or the build's
// copy for a program run from its build folder; "" when neither is there.
std::string guestPageFolder();

// The file's bytes, or false when it cannot be read.
bool readPageFile(const std::string& folder, const PageFile& file, std::string& bytes);

}  // namespace host::remote

/*
 * Passes the maze folder and file names to the page; restoring suspends the program until the page
 * is done, while keeping a maze does not wait.
 */
#include "host/web/saved_mazes.h"

#include <emscripten.h>
#include <sys/stat.h>

namespace host::web {
namespace {

EM_ASYNC_JS(void, jsRestoreSavedMazes, (const char* folder), {
  await Module['page'].restoreSavedMazes(UTF8ToString(folder));
});
EM_JS(void, jsKeepSavedMaze, (const char* folder, const char* name), {
  Module['page'].keepSavedMaze(UTF8ToString(folder), UTF8ToString(name));
});

}  // namespace

void restoreSavedMazes() {
  // Comes first so that the folder exists when the page fills it.
  mkdir(kSavedMazeFolder, 0755);
  jsRestoreSavedMazes(kSavedMazeFolder);
}

void keepSavedMaze(const std::string& folder, const std::string& name) {
  jsKeepSavedMaze(folder.c_str(), name.c_str());
}

}  // namespace host::web

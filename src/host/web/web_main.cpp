// The dodevoz page: the game on the web host, from power-on until the player leaves.
#include <emscripten.h>
#include <sys/stat.h>

#include <cstdint>
#include <string>

#include "host/web/browser.h"
#include "host/web/browser_input.h"
#include "host/web/saved_mazes.h"
#include "host/web/web_host.h"
#include "pc/host_api.h"
#include "shell/program.h"

namespace {

// The page's file system: the shipped mazes are placed here when the page loads, and maze files
// dropped on the page join them.
constexpr const char* kMazeFolder = "/mazes";

host::web::WebHost webHost;

}  // namespace

// The page's display refresh after a frame has begun.
extern "C" EMSCRIPTEN_KEEPALIVE void webDrawFrame() { webHost.drawFrame(); }

// The page's debug hooks (window.dodevozState and window.dodevozStats in web_page.js).
extern "C" EMSCRIPTEN_KEEPALIVE const char* webStateJson() {
  static std::string text;
  text = pc::machineStateJson();
  return text.c_str();
}

extern "C" EMSCRIPTEN_KEEPALIVE const char* webStatsJson() {
  static std::string text;
  text = webHost.statsJson();
  return text.c_str();
}

int main() {
  const pc::PoweredOn machine(
      webHost, {.tickCountAtPowerOn = pc::tickCountAtTimeOfDay(host::web::localTimeOfDay() / 1000.0)});
  mkdir(kMazeFolder, 0755);  // already there when mazes were shipped with the page
  // The player's saved mazes come first, as the player's own folder does on the desktop.
  host::web::restoreSavedMazes();
  pc::setMazeFolders({host::web::kSavedMazeFolder, kMazeFolder});
  pc::setSaveFolder(host::web::kSavedMazeFolder, true);
  pc::setSavedFileListener(host::web::keepSavedMaze);

  host::web::installPage();
  host::web::installBrowserInput(webHost, [] { webHost.userGesture(); });
  host::web::setHint("Press SPACE to begin; type a letter or click it to play. Drop a maze file here to add it.",
                     "Tap SPACE to begin; tap a letter to play. Hold a finger on the picture for the menu.");
  runDodevoz();
  host::web::setHint("The game has ended. Reload the page to play again.");
  return 0;
}

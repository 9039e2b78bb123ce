// The dodevoz page: the game on the web host, from power-on until the player leaves.
#include <emscripten.h>
#include <sys/stat.h>

#include <cstdint>
#include <string>

#include "host/support/play_log.h"
#include "host/support/script.h"
#include "host/web/browser.h"
#include "host/web/browser_input.h"
#include "host/web/play_log_store.h"
#include "host/web/saved_mazes.h"
#include "host/web/web_host.h"
#include "pc/host_api.h"
#include "shell/program.h"

namespace {

// The page's file system: the shipped mazes are placed here when the page loads, and maze files
// dropped on the page join them.
constexpr const char* kMazeFolder = "/mazes";

// The page's log is kept in IndexedDB as it is written; a new one replaces the old with its
// first lines.
host::PlayRecorder recorder;
host::web::WebHost webHost(recorder);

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

// The log to replay: one dropped on the page (shown in real time, the player's first key taking
// over), or the stored log of a game left in progress (replayed silently at full speed). A log
// that cannot be played is said in the hint line and the game starts afresh.
bool logToReplay(host::Script& script, bool& dropped) {
  const std::string text = host::web::takeLogToReplay(dropped);
  if (text.empty()) return false;
  std::string error;
  if (!host::parseScript(text, script, error) || !host::acceptLog(script, error)) {
    if (dropped) host::web::setHint(("The dropped log cannot be replayed: " + error).c_str());
    return false;
  }
  return dropped || !script.ended(host::EndReason::Exit);
}

int main() {
  host::setProgramVersion(DODEVOZ_VERSION);
  host::Script replay;
  bool dropped = false;
  const bool replaying = logToReplay(replay, dropped);
  const uint32_t ticks = replaying && replay.ticks
                             ? *replay.ticks
                             : pc::tickCountAtTimeOfDay(pc::localTimeOfDay());
  const pc::PoweredOn machine(webHost, {.tickCountAtPowerOn = ticks});
  mkdir(kMazeFolder, 0755);  // already there when mazes were shipped with the page
  // The player's saved mazes come first, as the player's own folder does on the desktop.
  host::web::restoreSavedMazes();
  pc::setMazeFolders({host::web::kSavedMazeFolder, kMazeFolder});
  pc::setSaveFolder(host::web::kSavedMazeFolder, true);
  pc::setSavedFileListener(host::web::keepSavedMaze);

  bool fresh = true;
  recorder.addSink([&fresh](const std::string& text) {
    host::web::storeLog(text, fresh);
    fresh = false;
  });
  recorder.begin("", ticks);
  pc::setDiskListener(&recorder);
  host::DiskAnswers disk(replay.disk);
  if (replaying) webHost.startReplay(std::move(replay.steps), disk, !dropped);

  host::web::installPage();
  host::web::installBrowserInput(webHost, [] { webHost.userGesture(); });
  host::web::setHint("Press SPACE to begin; type a letter or click it to play. Drop a maze file here to add it.",
                     "Tap SPACE to begin; tap a letter to play. Hold a finger on the picture for the menu.");
  runDodevoz();
  recorder.end(webHost.now(), host::EndReason::Exit);
  host::web::gameEnded();
  host::web::setHint("The game has ended. Reload the page to play again.");
  return 0;
}

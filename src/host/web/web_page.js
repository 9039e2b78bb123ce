// The page side of the web host: the screen on the canvas (picture_canvas.js), the yields of
// the machine's waits, maze files dropped on the page, and the page's debug hooks; startPage
// starts the program with them.
// The C++ side reaches the page through small EM_JS functions (src/host/web/*.cpp), which call
// the hooks of the program's `page` field (pageHooks below).
import { hintLine } from './hint_line.js';
import {
  canvasPixels, canvasRect, drawingThread, layout, present, screenCanvas, setPointerHidden,
  shownPicture,
} from './picture_canvas.js';
import { installOnscreenKeys, screenChanged } from './onscreen_keys.js';
import { gameEnded, installPlayLogControls, isPlayLog, replayDropped, storeLog,
         takeLogToReplay } from './play_log.js';
import { program } from './program.js';
import { keepSavedMaze, restoreSavedMazes } from './saved_mazes.js';
import { audio, pushSamples, restAudio, startAudio, wakeAudio } from './speaker.js';
import { installTouchInput } from './touch_input.js';

// ---- Yields --------------------------------------------------------------------------------
// Every wait of the machine gives the browser its turn until a deadline. A timer set from
// inside a timer callback is held back to at least 4 ms once such callbacks nest five deep, and
// every wake-up of the program is such a callback; so a timer shorter than that is set from a
// message task instead, where it keeps its millisecond precision. One of 4 ms or more is set at
// once, sparing the page a task.
var channel = new MessageChannel();
var messageTasks = [];
channel.port1.onmessage = function () {
  var task = messageTasks.shift();
  if (task) task();
};
function inMessageTask(task) {
  messageTasks.push(task);
  channel.port2.postMessage(0);
}

// Resolves at `deadline` (performance.now() milliseconds), and never before the next task.
// A precise wake-up sleeps on a timer aimed at the deadline, which browsers fire within a
// millisecond or so of it; the machine's clock is its own, so a frame start met that closely
// looks the same to the game, and polling the last millisecond with message tasks would keep the
// page busy for nothing a player could see. Any other wake-up sleeps for 4 ms at least: the
// game's idle steps (an empty keyboard poll lets a millisecond pass, a tick or mouse read a
// tenth) would otherwise keep the page busy too. wakeProgram ends the yield under way at the next
// task: the player did something while the game slept.
var wakeYield = null;
function yieldUntil(deadline, precise, resolve) {
  var timer = 0;
  var done = false;
  function finish() {
    if (done) return;
    done = true;
    wakeYield = null;
    clearTimeout(timer);
    resolve();
  }
  function aimTimer() {
    if (!done) timer = setTimeout(finish, Math.max(0, Math.floor(deadline - performance.now())));
  }
  wakeYield = function () { inMessageTask(finish); };
  var left = deadline - performance.now();
  if (!precise) timer = setTimeout(finish, Math.max(4, Math.ceil(left)));
  else if (left >= 4) aimTimer();
  else inMessageTask(aimTimer);
}

function wakeProgram() {
  if (wakeYield) wakeYield();
}

// A frame whose picture may have changed has begun: the program renders and draws its picture at
// the browser's next display refresh (webDrawFrame calls present), once however many frames
// began before it.
var drawRequested = false;
function requestDraw() {
  if (drawRequested) return;
  drawRequested = true;
  requestAnimationFrame(function () {
    drawRequested = false;
    program._webDrawFrame();
  });
}

// The same at a later moment (`deadline`, performance.now() milliseconds): the blink of the text
// mode goes on while the program sleeps. A canvas that a worker draws goes to the display on its
// own, so there the picture is drawn in the timer's task: a display refresh asked for by the page
// would cost its main thread the refresh's round of style, layout and paint for nothing. A canvas
// of the page's own is drawn at the refresh. The timer's milliseconds are rounded up: a timer
// cut short by the fraction of a millisecond could fire before the frame of the change has begun,
// draw nothing, and have to be set again.
var drawTimer = 0;
function requestDrawAt(deadline) {
  clearTimeout(drawTimer);
  drawTimer = setTimeout(drawingThread() === 'worker' ? drawNow : requestDraw,
                         Math.max(0, Math.ceil(deadline - performance.now())));
}

function drawNow() {
  if (!drawRequested) program._webDrawFrame();  // else it comes at the refresh asked for
}

// ---- Maze files and play logs dropped on the page ------------------------------------------
// A dropped play log is replayed (play_log.js). Any other dropped file joins the shipped mazes in
// the page's /mazes folder, where the load command
// finds it by name. The load prompt takes at most five characters, so a longer name is cut to
// the first five letters and digits of its base name.
function mazeName(fileName) {
  var base = fileName.replace(/^.*[\\/]/, '');
  if (/^[A-Za-z0-9_-]{1,5}$/.test(base)) return base;
  var stem = base.replace(/\..*$/, '').replace(/[^A-Za-z0-9]/g, '').slice(0, 5);
  return stem.length > 0 ? stem.toLowerCase() : 'drop';
}

var DROP_MESSAGE_SECONDS = 6;  // how long the line says a dropped maze was added

function installDrop() {
  document.addEventListener('dragover', function (e) {
    e.preventDefault();
    if (e.dataTransfer) e.dataTransfer.dropEffect = 'copy';
  });
  document.addEventListener('drop', function (e) {
    e.preventDefault();
    var files = e.dataTransfer ? e.dataTransfer.files : [];
    Array.prototype.forEach.call(files, function (file) {
      file.arrayBuffer().then(function (data) {
        if (isPlayLog(new Uint8Array(data))) {
          replayDropped(new Uint8Array(data));
          return;
        }
        var name = mazeName(file.name);
        program.FS.writeFile('/mazes/' + name, new Uint8Array(data));
        hintLine.showMessage(['Maze "' + name + '" added: F7 on the game screen loads it.'],
                             DROP_MESSAGE_SECONDS);
      });
    });
  });
}

// ---- Start ---------------------------------------------------------------------------------
function install() {
  screenCanvas().addEventListener('contextmenu', function (e) { e.preventDefault(); });
  window.addEventListener('resize', layout);
  installDrop();
  installTouchInput(screenCanvas());
  installOnscreenKeys(document.querySelector('main'), layout);
  installPlayLogControls(shownPicture);
  layout();
}

// What the program calls on the page (browser.cpp, saved_mazes.cpp, page_controls.cpp,
// play_log_store.cpp).
const pageHooks = {
  yieldUntil: yieldUntil,
  wakeProgram: wakeProgram,
  requestDraw: requestDraw,
  requestDrawAt: requestDrawAt,
  present: present,
  canvasRect: canvasRect,
  setPointerHidden: setPointerHidden,
  setHint: hintLine.setHint,
  install: install,
  startAudio: startAudio,
  pushSamples: pushSamples,
  restAudio: restAudio,
  wakeAudio: wakeAudio,
  restoreSavedMazes: restoreSavedMazes,
  keepSavedMaze: keepSavedMaze,
  screenChanged: screenChanged,
  takeLogToReplay: takeLogToReplay,
  storeLog: storeLog,
  gameEnded: gameEnded,
};

// Starts the program made by `createProgram` (the factory of the compiled game) on this page;
// `build`, when given, names the page's build, under which the program's files are fetched, so
// that a page never runs with the files of another build.
export function startPage(createProgram, build) {
  program.page = pageHooks;
  program.locateFile = function (path, prefix) {
    return prefix + path + (build ? '?v=' + build : '');
  };
  program.onAbort = function (what) {
    hintLine.showMessage(['The game stopped with an error: ' + what]);
  };
  // Debug hooks for tests and the curious: the machine and game state as the headless host's
  // state file has it, the picture last shown (an ImageData), the canvas as it shows it
  // enlarged (a promise of an ImageData), and the web host's own measurements.
  window.dodevozState = function () { return JSON.parse(program.UTF8ToString(program._webStateJson())); };
  window.dodevozPicture = shownPicture;
  window.dodevozCanvasPixels = canvasPixels;
  window.dodevozStats = function () {
    var stats = JSON.parse(program.UTF8ToString(program._webStatsJson()));
    stats.audio = { mode: audio.mode, sampleRate: audio.context ? audio.context.sampleRate : 0,
                    pushed: audio.pushed, sounding: audio.sounding, loudest: audio.loudest,
                    underruns: audio.underruns, rests: audio.rests,
                    state: audio.context ? audio.context.state : 'none' };
    stats.pictureDrawnBy = drawingThread();
    return stats;
  };
  return createProgram(program);
}

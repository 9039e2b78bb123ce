// The mazes the player saves on the page (F8): the game writes them into the page's /saved
// folder; here they are kept in the browser's IndexedDB, so that they are there again after a
// reload, and each is offered as a download named after the maze.
import { hintLine } from './hint_line.js';
import { databaseOpener } from './page_database.js';
import { program } from './program.js';

var DATABASE = 'dodevoz';
var STORE = 'saved-mazes';  // key: the maze's name; value: its bytes

var database = databaseOpener(DATABASE, STORE);

// Writes every kept maze into `folder` of the page's file system. Always resolves: a browser
// that keeps nothing simply has no saved mazes.
export function restoreSavedMazes(folder) {
  return database().then(function (db) {
    return new Promise(function (resolve) {
      var request = db.transaction(STORE, 'readonly').objectStore(STORE).openCursor();
      request.onsuccess = function () {
        var cursor = request.result;
        if (!cursor) {
          resolve();
          return;
        }
        program.FS.writeFile(folder + '/' + cursor.key, new Uint8Array(cursor.value));
        cursor.continue();
      };
      request.onerror = function () { resolve(); };
    });
  }).catch(function () {});
}

function store(name, bytes) {
  return database().then(function (db) {
    return new Promise(function (resolve, reject) {
      var transaction = db.transaction(STORE, 'readwrite');
      transaction.objectStore(STORE).put(bytes, name);
      transaction.oncomplete = function () { resolve(); };
      transaction.onerror = function () { reject(transaction.error); };
      transaction.onabort = function () { reject(transaction.error); };
    });
  });
}

// The hint line tells where the maze went and holds its download link until the next message.
var downloadUrl = null;
function offerDownload(name, bytes, kept) {
  if (downloadUrl) URL.revokeObjectURL(downloadUrl);
  downloadUrl = URL.createObjectURL(new Blob([bytes], { type: 'application/octet-stream' }));
  var link = document.createElement('a');
  link.id = 'saved-maze-download';
  link.href = downloadUrl;
  link.download = name;
  link.textContent = 'download ' + name;
  link.style.color = 'inherit';
  var where = kept
    ? 'Maze "' + name + '" saved in this browser: F7 loads it. Also as a file: '
    : 'Maze "' + name + '" saved until the page is left (this browser keeps no storage). As a file: ';
  hintLine.showMessage([where, link]);
}

// The game has put the maze file `name` in place in `folder`.
export function keepSavedMaze(folder, name) {
  var bytes = program.FS.readFile(folder + '/' + name);
  store(name, bytes).then(function () { offerDownload(name, bytes, true); },
                          function () { offerDownload(name, bytes, false); });
}

// The play log on the page: the log of the game in progress kept in IndexedDB as the program
// writes it, so that the next visit resumes the game where it was left; the "New game" and
// "Download replay" buttons; a log dropped on the page, replayed after a reload; and Print
// Screen, which downloads the screen as the window writes it to a file.
import { hintLine } from './hint_line.js';
import { databaseOpener } from './page_database.js';
import { program } from './program.js';

var DATABASE = 'dodevoz-play';
var STORE = 'log';  // the pieces of the log in the order written (keys 1, 2, 3...)
var DROPPED = 'dodevoz-replay';  // sessionStorage: a dropped log waiting for its reload

var text = '';      // the whole log of this visit, for "Download replay"
var noStorage = false;

function warnNoStorage() {
  if (noStorage) return;
  noStorage = true;
  hintLine.showMessage(['This browser keeps no storage for the page: the game plays on, but it ' +
                        'will not be resumed after the page is left.']);
}

var database = databaseOpener(DATABASE, STORE, { autoIncrement: true });

function readStored() {
  return database().then(function (db) {
    return new Promise(function (resolve, reject) {
      var request = db.transaction(STORE, 'readonly').objectStore(STORE).getAll();
      request.onsuccess = function () { resolve(request.result.join('')); };
      request.onerror = function () { reject(request.error); };
    });
  });
}

// Pieces are written one transaction at a time, in order.
var writing = Promise.resolve();
function write(piece, fresh) {
  writing = writing.then(function () {
    return database().then(function (db) {
      return new Promise(function (resolve, reject) {
        var transaction = db.transaction(STORE, 'readwrite');
        var store = transaction.objectStore(STORE);
        if (fresh) store.clear();
        store.add(piece);
        transaction.oncomplete = function () { resolve(); };
        transaction.onerror = function () { reject(transaction.error); };
        transaction.onabort = function () { reject(transaction.error); };
      });
    });
  }).catch(warnNoStorage);
}

function clearStored() {
  writing = writing.then(function () {
    return database().then(function (db) {
      return new Promise(function (resolve) {
        var transaction = db.transaction(STORE, 'readwrite');
        transaction.objectStore(STORE).clear();
        transaction.oncomplete = function () { resolve(); };
        transaction.onerror = function () { resolve(); };
      });
    });
  }).catch(function () {});
  return writing;
}

// What the program replays at start: a dropped log first, else the stored one.
export function takeLogToReplay() {
  var dropped = null;
  try {
    dropped = sessionStorage.getItem(DROPPED);
    if (dropped !== null) sessionStorage.removeItem(DROPPED);
  } catch (e) {
    dropped = null;
  }
  if (dropped !== null) return Promise.resolve({ text: dropped, dropped: true });
  return readStored().then(function (stored) { return { text: stored, dropped: false }; },
                           function () {
                             warnNoStorage();
                             return { text: '', dropped: false };
                           });
}

export function storeLog(piece, fresh) {
  text = fresh ? piece : text + piece;
  write(piece, fresh);
}

// A game that ended through its own exit is not resumed.
export function gameEnded() { clearStored(); }

function download(name, blob) {
  var link = document.createElement('a');
  link.href = URL.createObjectURL(blob);
  link.download = name;
  document.body.appendChild(link);
  link.click();
  link.remove();
  setTimeout(function () { URL.revokeObjectURL(link.href); }, 1000);
}

// A file dropped on the page that is a play log (its first line names the version that wrote
// it) is replayed in real time from a fresh start, the player's first key taking over.
export function isPlayLog(bytes) {
  var head = new TextDecoder().decode(bytes.slice(0, 16));
  return /^version [0-9]/.test(head);
}

export function replayDropped(bytes) {
  try {
    sessionStorage.setItem(DROPPED, new TextDecoder().decode(bytes));
  } catch (e) {
    hintLine.showMessage(['This browser keeps no storage for the page, so it cannot replay a log.']);
    return;
  }
  location.reload();
}

// Print Screen: the text page as a text file, a graphics screen as a picture.
var printed = 0;
function printScreen(picture) {
  var name = 'print-' + String(++printed).padStart(3, '0');
  var screen = window.dodevozState();
  if (screen.videoMode === 3) {
    download(name + '.txt', new Blob([screen.text.map(function (row) { return row.replace(/ +$/, ''); })
                                        .join('\n') + '\n'], { type: 'text/plain' }));
  } else if (picture) {
    var c = document.createElement('canvas');
    c.width = picture.width;
    c.height = picture.height;
    c.getContext('2d').putImageData(picture, 0, 0);
    c.toBlob(function (blob) { download(name + '.png', blob); }, 'image/png');
  }
}

export function installPlayLogControls(shownPicture) {
  document.getElementById('new-game').addEventListener('click', function (e) {
    e.currentTarget.blur();
    clearStored().then(function () { location.reload(); });
  });
  document.getElementById('download-replay').addEventListener('click', function (e) {
    e.currentTarget.blur();
    download('dodevoz-replay.log', new Blob([text], { type: 'text/plain' }));
  });
  // Browsers hand Print Screen to the page on its release, if at all.
  window.addEventListener('keyup', function (e) {
    if (e.key === 'PrintScreen' || e.code === 'PrintScreen') printScreen(shownPicture());
  });
  window.dodevozLog = function () { return text; };
}

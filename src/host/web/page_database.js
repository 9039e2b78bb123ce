// An IndexedDB database of the page's with one object store, opened at its first use and kept
// open for the rest of the visit. `databaseOpener(name, store, options)` returns a function that
// gives the open database (a promise); the store is made, with `options` (as createObjectStore
// takes them), when the browser makes the database. The promise fails in a browser that keeps
// no storage for the page.
export function databaseOpener(name, store, options) {
  var opened = null;
  return function () {
    if (!opened) {
      opened = new Promise(function (resolve, reject) {
        if (!window.indexedDB) throw new Error('this browser keeps no IndexedDB');
        var request = indexedDB.open(name, 1);
        request.onupgradeneeded = function () { request.result.createObjectStore(store, options); };
        request.onsuccess = function () { resolve(request.result); };
        request.onerror = function () { reject(request.error); };
      });
    }
    return opened;
  };
}

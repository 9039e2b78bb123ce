// The page's offline copy. Each build of the page has its own cache, named after the build, that
// holds the whole page as that build made it: the page, its stylesheet, its scripts, its program
// (the shipped mazes are inside it), the manifest and the icons. The page names its stylesheet,
// scripts and program with its build (index.html's link and import map), so a page never runs
// with the files of another build.
//
// The page itself comes from the network while there is one, so a new build is played at the
// next visit; its files are then fetched for the new cache while it runs, and once they are all
// in, the new cache takes over and the old one is deleted. Without a network the cached page of
// this build is served.
'use strict';

var BUILD = '@DODEVOZ_BUILD@';
var CACHE = 'dodevoz-' + BUILD;
var PAGE = 'index.html';
// The page's own scripts (web_page.js and the modules it imports), as the build lists them.
var MODULES = '@DODEVOZ_PAGE_MODULES@'.split(' ');
var FILES = [PAGE, 'page.css?v=' + BUILD, 'dodevoz.js?v=' + BUILD, 'dodevoz.wasm?v=' + BUILD,
             'manifest.webmanifest', 'icon-192.png', 'icon-512.png'].concat(
               MODULES.map(function (name) { return name + '?v=' + BUILD; }));
// How long the network may take to answer for the page before the cached one is shown.
var PAGE_TIMEOUT_MS = 4000;

// Fetches every file fresh (past the browser's HTTP cache), one after the other, into the new
// cache; when one cannot be had, the new cache is deleted and the old copy stays. A page fetched
// from a newer build than this worker's would name files this cache lacks, so it is refused too.
self.addEventListener('install', function (event) {
  event.waitUntil((async function () {
    var cache = await caches.open(CACHE);
    for (var i = 0; i < FILES.length; i++) {
      var response = await fetch(FILES[i], { cache: 'reload' });
      if (!response.ok) throw new Error(FILES[i] + ': ' + response.status);
      if (FILES[i] === PAGE && (await response.clone().text()).indexOf("'" + BUILD + "'") < 0) {
        throw new Error('the page is of another build');
      }
      await cache.put(FILES[i], response);
    }
    await self.skipWaiting();
  })().catch(async function (error) {
    await caches.delete(CACHE);
    throw error;
  }));
});

self.addEventListener('activate', function (event) {
  event.waitUntil((async function () {
    var names = await caches.keys();
    await Promise.all(names.filter(function (name) {
      return name.indexOf('dodevoz-') === 0 && name !== CACHE;
    }).map(function (name) { return caches.delete(name); }));
    await self.clients.claim();
  })());
});

function withTimeout(promise, ms) {
  return new Promise(function (resolve, reject) {
    var timer = setTimeout(function () { reject(new Error('timed out')); }, ms);
    promise.then(function (value) { clearTimeout(timer); resolve(value); },
                 function (error) { clearTimeout(timer); reject(error); });
  });
}

async function pageRequest(request) {
  var fresh = null;
  try {
    fresh = await withTimeout(fetch(request), PAGE_TIMEOUT_MS);
    if (fresh.ok) return fresh;
  } catch (error) {
    // no network, or too slow: the cached page
  }
  var cached = await caches.match(PAGE, { cacheName: CACHE });
  return cached || fresh || Response.error();
}

async function fileRequest(request) {
  var cached = await caches.match(request, { cacheName: CACHE });
  return cached || fetch(request);
}

self.addEventListener('fetch', function (event) {
  var request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
  event.respondWith(request.mode === 'navigate' ? pageRequest(request) : fileRequest(request));
});

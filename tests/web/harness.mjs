// What the page tests and the measurements share: the built page served on 127.0.0.1, Chromium
// (the one found on PATH, or DODEVOZ_CHROMIUM) driven headless through playwright-core, the
// native program run headless for reference pictures, and helpers that wait on the game's state.
import assert from 'node:assert/strict';
import { execFile, execFileSync } from 'node:child_process';
import { mkdtempSync, readFileSync, writeFileSync, existsSync, statSync, accessSync, constants } from 'node:fs';
import { createServer } from 'node:http';
import { tmpdir } from 'node:os';
import { delimiter, dirname, extname, join, resolve, sep } from 'node:path';
import { fileURLToPath } from 'node:url';
import { after, before } from 'node:test';
import { promisify } from 'node:util';
import { chromium } from 'playwright-core';

const here = dirname(fileURLToPath(import.meta.url));
export const sourceDir = resolve(here, '..', '..');
// The page as `emcmake cmake -B build-web` builds it, and the native program of `build/`.
export const webDir = resolve(process.env.DODEVOZ_WEB_DIR ?? join(sourceDir, 'build-web', 'web'));
export const webBenchDir = resolve(webDir, '..', 'web-bench');
export const nativeBinary = resolve(process.env.DODEVOZ_BINARY ?? join(sourceDir, 'build', 'dodevoz'));
export const mazesDir = join(sourceDir, 'mazes');

// ---- Chromium -------------------------------------------------------------------------------

function onPath(name) {
  for (const dir of (process.env.PATH ?? '').split(delimiter)) {
    const candidate = join(dir, name);
    try {
      accessSync(candidate, constants.X_OK);
      if (statSync(candidate).isFile()) return candidate;
    } catch {
      // not here
    }
  }
  return null;
}

export function chromiumPath() {
  const chosen = process.env.DODEVOZ_CHROMIUM ?? onPath('chromium') ?? onPath('chromium-browser');
  if (!chosen) throw new Error('Chromium was not found on PATH (or set DODEVOZ_CHROMIUM)');
  return chosen;
}

export async function launchBrowser() {
  return chromium.launch({
    executablePath: chromiumPath(),
    headless: true,
    // No traffic of the browser's own: the tests need only the page on 127.0.0.1.
    args: ['--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
           '--disable-component-update', '--disable-sync'],
  });
}

// ---- The page on 127.0.0.1 -------------------------------------------------------------------

const types = { '.html': 'text/html; charset=utf-8', '.css': 'text/css', '.js': 'text/javascript',
                '.mjs': 'text/javascript', '.wasm': 'application/wasm', '.png': 'image/png',
                '.json': 'application/json', '.webmanifest': 'application/manifest+json' };

// Serves `webDir` at / and each folder of `mounts` ({ '/native/': folder }) at its prefix.
// `rewrite(name, bytes)`, when given, may change what is served for a file (`name` relative to
// its folder), as a new build of the page would; it is the server's `rewrite` field and can be
// set later. close() stops the server and drops every open connection, as a network gone away
// would.
export async function startServer(mounts = {}, rewrite = null) {
  const server = createServer((request, response) => {
    const path = decodeURIComponent(new URL(request.url, 'http://127.0.0.1').pathname);
    const prefix = Object.keys(mounts).find((p) => path.startsWith(p));
    const [root, rest] = prefix ? [mounts[prefix], path.slice(prefix.length)] : [webDir, path.slice(1)];
    const name = rest === '' ? 'index.html' : rest;
    const file = resolve(root, name);
    if (!file.startsWith(root + sep) || !existsSync(file) || !statSync(file).isFile()) {
      response.writeHead(404);
      response.end();
      return;
    }
    response.writeHead(200, { 'Content-Type': types[extname(file)] ?? 'application/octet-stream',
                              'Cache-Control': 'no-store' });
    const bytes = readFileSync(file);
    response.end(served.rewrite ? served.rewrite(name, bytes) : bytes);
  });
  await new Promise((done) => server.listen(0, '127.0.0.1', done));
  const served = {
    url: `http://127.0.0.1:${server.address().port}/`,
    rewrite,
    close: () => {
      server.close();
      server.closeAllConnections();
    },
  };
  return served;
}

// For the tests of the `describe` block it is called in: the page served (startServer(mounts))
// and Chromium, started before the block's first test and stopped after its last. The object
// returned holds them, as `server` and `browser`, while the block's tests run.
export function servePageToBrowser(mounts = {}) {
  const web = { server: null, browser: null };
  before(async () => {
    web.server = await startServer(mounts);
    web.browser = await launchBrowser();
  });
  after(async () => {
    await web.browser?.close();
    web.server?.close();
  });
  return web;
}

// Opens the page in `where` (the browser, or one of its contexts) and waits until the game runs;
// page errors are collected in page.errors.
// The page's start-up, the time from opening it to its game running, sets its patience: every
// later wait on it may take as long as patience() says (playwright's waits included).
export async function openGame(where, url, viewport = { width: 1024, height: 800 }) {
  const page = await where.newPage({ viewport });
  page.errors = [];
  page.on('pageerror', (e) => page.errors.push(e.message));
  page.on('console', (m) => { if (m.type() === 'error') page.errors.push(m.text()); });
  const opened = Date.now();
  await page.goto(url, { timeout: 0 });
  await untilTheGameRuns(page, 0);
  page.startUp = Date.now() - opened;
  page.setDefaultTimeout(patience(page, 1400));
  return page;
}

// How long a wait on the page may take, in milliseconds: what comes `frames` display frames
// from now at 70 Hz, and a generous multiple of the page's own start-up, so that a page slowed
// by a busy or a small machine gets time in proportion. Every wait ends as soon as what it waits
// for is there.
export function patience(page, frames = 0) {
  return Math.round(frames * 1000 / 70 + 20 * page.startUp);
}

// Waits until the page's game runs, for at most `timeout` ms (0: as long as it takes); an error
// in the page or its crash ends the wait at once.
async function untilTheGameRuns(page, timeout) {
  let failed;
  const fault = new Promise((_, reject) => {
    failed = (e) => reject(new Error(`the page failed before its game ran: ${e?.message ?? 'it crashed'}`));
    page.once('pageerror', failed);
    page.once('crash', failed);
  });
  try {
    await Promise.race([
      page.waitForFunction(() => typeof window.dodevozState === 'function' &&
                           !document.getElementById('hint').textContent.startsWith('Loading'), null, { timeout }),
      fault]);
  } finally {
    page.off('pageerror', failed);
    page.off('crash', failed);
  }
}

// Waits until the page's game runs again after a reload.
export async function waitForGame(page) {
  await untilTheGameRuns(page, patience(page, 1400));
}

export const state = (page) => page.evaluate(() => window.dodevozState());

// Waits until `predicate(state)` holds, for what comes at most `frames` display frames from now
// (see patience); the predicate runs in the page.
export async function waitForState(page, predicate, arg, frames = 1400) {
  await page.waitForFunction(
    ({ source, arg }) => new Function('s', 'arg', `return (${source})(s, arg);`)(window.dodevozState(), arg),
    { source: predicate.toString(), arg }, { timeout: patience(page, frames), polling: 10 });
  return state(page);
}

// From the notice page into a game on VGA, by the keyboard; the state at the start of play.
export async function startVgaGame(page) {
  await waitForState(page, (s) => s.screen === 'notice');
  await page.keyboard.press('v');
  await waitForState(page, (s) => s.screen === 'title' && s.videoType === 2);
  await page.keyboard.press('Space');
  return waitForState(page, (s) => s.screen === 'play');
}

// Drops a file `name` holding `bytes` (an array of numbers) on the page, as a player drags one there.
export async function dropFile(page, name, bytes) {
  await page.evaluate(({ name, bytes }) => {
    const transfer = new DataTransfer();
    transfer.items.add(new File([new Uint8Array(bytes)], name));
    document.dispatchEvent(new DragEvent('drop', { dataTransfer: transfer, bubbles: true, cancelable: true }));
  }, { name, bytes });
}

// The display frame running now by the page's clock: the machine's own count while it runs, and
// while it sleeps through a wait for the player (the frames go on without it).
export const frameNow = (page) => page.evaluate(() => window.dodevozStats().frameNow);

// Waits until `frames` display frames have passed on the page; the state then.
export async function waitFrames(page, frames) {
  const start = await frameNow(page);
  await page.waitForFunction((until) => window.dodevozStats().frameNow >= until, start + frames,
                             { timeout: patience(page, frames + 1400), polling: 10 });
  return state(page);
}

// ---- The game on the page ----------------------------------------------------------------------

// Cells of the play area, in the layout of the state (big: columns 3..24, rows 1..15).
export function playArea(s) {
  const big = s.bigGlyphs === 1;
  const cells = [];
  for (let row = 1; row <= (big ? 15 : 24); row++) {
    for (let col = big ? 3 : 5; col <= (big ? 24 : 36); col++) cells.push({ col, row, code: s.board[row * 40 + col] });
  }
  return cells;
}

// The letter (1..26) with the most cells in the play area.
export function commonestLetter(s) {
  const counts = new Array(27).fill(0);
  for (const c of playArea(s)) if (c.code >= 1 && c.code <= 26) counts[c.code]++;
  let best = 1;
  for (let l = 2; l <= 26; l++) if (counts[l] > counts[best]) best = l;
  return best;
}

// The middle of a big-layout cell on VGA (24 x 21 pixels, the board 8 pixels in).
export const bigCellPixel = (col, row) => ({ x: 8 + (col - 1) * 24 + 12, y: (row - 1) * 21 + 10 });

// The canvas position of the middle of picture pixel (x, y) of a `height`-line picture.
export async function canvasPoint(page, x, y, height) {
  const box = await page.locator('#screen').boundingBox();
  return { x: box.x + (x + 0.5) * box.width / 640, y: box.y + (y + 0.5) * box.height / height };
}

// A whole turn: the left side's move of `letter` (1..26) from `cells`, then the computer's
// answer, which it names on the panel ("I take" and its letter). The two can pass within a few
// frames, too fast to see the right side to move in between.
export async function waitForTurn(page, letter, cells) {
  return waitForState(page, (s, { letter, cells }) =>
    s.screen === 'play' && s.sideToMove === 1 && s.text[4].includes('I take') &&
    cells.every((c) => s.board[c.row * 40 + c.col] !== letter), { letter, cells }, 4200);
}

// ---- The native program, headless --------------------------------------------------------------

export const workDir = mkdtempSync(join(tmpdir(), 'dodevoz-web-'));

// Runs the native program on `script`; returns the paths of its screenshot and state file.
export async function runNative(name, script, extraArgs = []) {
  const scriptFile = join(workDir, `${name}.txt`);
  writeFileSync(scriptFile, script);
  const shot = join(workDir, `${name}.png`);
  const stateFile = join(workDir, `${name}.json`);
  await promisify(execFile)(nativeBinary, ['--headless', '--script', scriptFile, '--screenshot', shot,
                                           '--state', stateFile, '--maze-dir', mazesDir, ...extraArgs]);
  return { shot: `native/${name}.png`, state: JSON.parse(readFileSync(stateFile, 'utf8')) };
}

// Compares what the page shows with a native screenshot (a path under /native/), twice: the
// picture the page last drew, pixel for pixel, and the canvas it was scaled onto, at probe points
// every few pixels where the native picture is of one colour for two pixels around (there the
// smoothing of the last scaling step cannot change it). `skip` lists rectangles [x0, y0, x1, y1]
// (inclusive, picture pixels) that may differ by right (the blinking cursor). Returns the first
// few differences of each, the number of probes and the number of colours they saw.
export async function compareWithNative(page, shotPath, skip = []) {
  return page.evaluate(async ({ shotPath, skip }) => {
    const skipped = (x, y) => skip.some(([x0, y0, x1, y1]) => x >= x0 && x <= x1 && y >= y0 && y <= y1);
    const image = new Image();
    image.src = shotPath;
    await image.decode();
    const w = image.width, h = image.height;
    const ref = document.createElement('canvas');
    ref.width = w;
    ref.height = h;
    const refContext = ref.getContext('2d');
    refContext.drawImage(image, 0, 0);
    const native = refContext.getImageData(0, 0, w, h).data;
    const at = (data, width, x, y) => {
      const i = (y * width + x) * 4;
      return [data[i], data[i + 1], data[i + 2]];
    };
    const same = (a, b, tolerance) => a.every((v, i) => Math.abs(v - b[i]) <= tolerance);

    const picture = window.dodevozPicture();
    const pictureDifferences = [];
    if (picture.width !== w || picture.height !== h) {
      pictureDifferences.push({ size: [picture.width, picture.height], want: [w, h] });
    } else {
      for (let y = 0; y < h && pictureDifferences.length < 10; y++) {
        for (let x = 0; x < w && pictureDifferences.length < 10; x++) {
          if (skipped(x, y)) continue;
          const want = at(native, w, x, y), got = at(picture.data, w, x, y);
          if (!same(want, got, 0)) pictureDifferences.push({ x, y, want, got });
        }
      }
    }

    const screen = await window.dodevozCanvasPixels();
    const shown = screen.data;
    const uniform = (x, y) => {
      const c = at(native, w, x, y);
      for (let dy = -2; dy <= 2; dy++) {
        for (let dx = -2; dx <= 2; dx++) if (!same(at(native, w, x + dx, y + dy), c, 0)) return false;
      }
      return true;
    };
    let probes = 0;
    const colours = new Set();
    const canvasDifferences = [];
    for (let y = 2; y < h - 2; y += 3) {
      for (let x = 2; x < w - 2; x += 5) {
        if (skipped(x, y) || !uniform(x, y)) continue;
        const want = at(native, w, x, y);
        const got = at(shown, screen.width, Math.floor((x + 0.5) * screen.width / w),
                       Math.floor((y + 0.5) * screen.height / h));
        probes++;
        colours.add(want.join(','));
        if (!same(want, got, 3) && canvasDifferences.length < 10) canvasDifferences.push({ x, y, want, got });
      }
    }
    return { pictureDifferences, canvasDifferences, probes, colours: colours.size };
  }, { shotPath, skip });
}

// The same picture, and on the canvas in the same colours (`colours`: how many different ones
// the canvas's probe points must have seen at least).
export function assertSamePicture(result, colours = 3) {
  assert.deepEqual(result.pictureDifferences, []);
  assert.ok(result.probes > 1000, `only ${result.probes} probe points`);
  assert.ok(result.colours >= colours, `the probe points saw ${result.colours} colours`);
  assert.deepEqual(result.canvasDifferences, []);
}

// The 2200 bytes of a maze file as the Board elements 0..1099 they load into.
export function mazeCells(name) {
  const bytes = readFileSync(join(mazesDir, name));
  const cells = [];
  for (let e = 0; e < 1100; e++) cells.push(bytes.readInt16LE(2 * e));
  return cells;
}

export function gzipSize(file) {
  return execFileSync('gzip', ['-9c', file], { maxBuffer: 1 << 26 }).length;
}

// The guest page of a shared game in headless Chromium: the native program shares its window's
// game on loopback (on a virtual X display of the test's own), the page served by that program
// joins by the invitation, plays SPACE twice and letters with its keys, hears the host's tones,
// joins again after its connection drops, leaves for a phone that plays in its place with a tap,
// comes back to watch, and shows the end of the game with the host's last picture; a native guest (dodevoz --remote-join) watches beside it and sees the end too. Only
// the native build is needed, not the web build.
//
// scripts/test-remote-delay.sh runs this test again with the host in a network namespace of its
// own, 80 ms +- 20 ms away each way: DODEVOZ_REMOTE_HOST_NETNS names the host's namespace,
// DODEVOZ_REMOTE_ADDRESS the address it listens on there, DODEVOZ_REMOTE_MIN_RTT_MS the round
// trip the page must at least measure.
import assert from 'node:assert/strict';
import { spawn } from 'node:child_process';
import { mkdtempSync, readFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { after, before, test } from 'node:test';
import { chromium } from 'playwright-core';
import {
  assertSamePicture, bigCellPixel, canvasPoint, chromiumPath, compareWithNative, mazesDir, nativeBinary,
  patience, playArea, runNative, workDir,
} from './harness.mjs';

const runDir = mkdtempSync(join(tmpdir(), 'dodevoz-guest-'));
const hostNetns = process.env.DODEVOZ_REMOTE_HOST_NETNS ?? '';
const address = process.env.DODEVOZ_REMOTE_ADDRESS ?? '127.0.0.1';
const minRtt = Number(process.env.DODEVOZ_REMOTE_MIN_RTT_MS ?? '0');
let display = null;
let host = null;
let hostOutput = '';
let hostErrors = '';
let browser = null;
let nativeGuest = null;
let nativeOutput = '';

// Xvfb on a display number it picks itself.
function startDisplay() {
  return new Promise((resolve, reject) => {
    const server = spawn('Xvfb', ['-displayfd', '3', '-screen', '0', '1280x1024x24', '-nolisten', 'tcp'],
                         { stdio: ['ignore', 'ignore', 'ignore', 'pipe'] });
    let said = '';
    server.stdio[3].on('data', (d) => {
      said += d;
      if (said.includes('\n')) resolve({ server, name: ':' + said.trim() });
    });
    server.on('error', reject);
    server.on('exit', () => reject(new Error('Xvfb ended')));
  });
}

// Waits until `ready()` is true, looking every 20 ms, for up to `limit` ms (see patience); with
// no limit (0), for as long as the host runs.
async function until(ready, limit, what) {
  const end = Date.now() + limit;
  for (;;) {
    const value = await ready();
    if (value) return value;
    if (limit === 0 ? host.exitCode !== null || host.signalCode !== null : Date.now() > end) {
      throw new Error(`waited in vain for ${what}`);
    }
    await new Promise((r) => setTimeout(r, 20));
  }
}

const guestState = (page) => page.evaluate(() => window.dodevozGuest.state());
const guestStats = (page) => page.evaluate(() => window.dodevozGuest.stats());

// Opens the guest page of the invitation `url` and waits, for as long as the host runs, until it
// has joined as `role` ('playing' or 'watching') and shows the host's whole picture. The time
// that took, the page's start-up, sets its patience (harness.mjs): every later wait on it may
// take as long as patience() says, playwright's own waits included.
async function openGuest(url, role, options, problems) {
  const page = await browser.newPage(options);
  page.on('pageerror', (e) => problems.push(e.message));
  const opened = Date.now();
  await page.goto(url, { timeout: 0 });
  await until(async () => (await guestState(page)).role === role && (await guestStats(page)).pictures >= 1, 0,
              `the page to join, ${role}`);
  page.startUp = Date.now() - opened;
  page.setDefaultTimeout(patience(page, 1400));
  return page;
}

// What the host's side panel shows in the page's picture. The play loop writes the panel at the
// top of each turn: after a command such as F5 and after a move has been played out, just before
// the game waits for the next key; during a move it keeps what it showed before.
//   'left to move'   "Left Move" in rows 17 and 18 at the left edge, nothing there at the right
//   'right to move'  "Right Move" at the right edge, nothing there at the left
//   'two players'    "Two Player" in rows 14 and 15 at the left edge
// A panel field is six cells of the 80 x 25 text grid (columns 1-6 or 75-80), written when a pixel
// there is not black.
async function panelShows(page, what) {
  if ((await guestState(page)).screen !== 'play') return false;
  return page.evaluate((what) => {
    const p = window.dodevozPicture();
    if (!p) return false;
    const cellWidth = p.width / 80, cellHeight = p.height / 25;
    const written = (column, firstRow) => {
      for (let y = (firstRow - 1) * cellHeight; y < (firstRow + 1) * cellHeight; y++) {
        for (let x = (column - 1) * cellWidth; x < (column + 5) * cellWidth; x++) {
          const i = (y * p.width + x) * 4;
          if (p.data[i] || p.data[i + 1] || p.data[i + 2]) return true;
        }
      }
      return false;
    };
    const left = written(1, 17), right = written(75, 17);
    if (what === 'left to move') return left && !right;
    if (what === 'right to move') return right && !left;
    return written(1, 14);
  }, what);
}

// The top left corner of a big-layout cell on VGA (24 x 21 pixels).
const cellCorner = (cell) => {
  const middle = bigCellPixel(cell.col, cell.row);
  return { ...cell, x: middle.x - 12, y: middle.y - 10 };
};

// The cells among `cells` whose pixels in the page's picture are those of a letter: of a cell
// that holds a letter in the native program's picture `reference` (a PNG data URL) by its
// board's cells `board`. A cell under the pointer matches none.
async function cellsShowingLetters(page, reference, board, cells) {
  const letters = board.filter((c) => c.code >= 1 && c.code <= 26).map(cellCorner);
  return page.evaluate(async ({ reference, letters, cells }) => {
    const image = new Image();
    image.src = reference;
    await image.decode();
    const canvas = document.createElement('canvas');
    canvas.width = image.width;
    canvas.height = image.height;
    const context = canvas.getContext('2d');
    context.drawImage(image, 0, 0);
    const native = context.getImageData(0, 0, image.width, image.height);
    const pixels = (picture, c) => {
      const bytes = [];
      for (let y = c.y; y < c.y + 21; y++) {
        for (let x = c.x; x < c.x + 24; x++) {
          const i = (y * picture.width + x) * 4;
          bytes.push(picture.data[i], picture.data[i + 1], picture.data[i + 2]);
        }
      }
      return bytes.join(',');
    };
    const letterPixels = new Set(letters.map((c) => pixels(native, c)));
    const shown = window.dodevozPicture();
    return cells.filter((c) => letterPixels.has(pixels(shown, c))).map(({ col, row }) => ({ col, row }));
  }, { reference, letters, cells: cells.map(cellCorner) });
}

before(async () => {
  display = await startDisplay();
  const args = ['--mute', '--scale', '1', '--maze-dir', mazesDir, '--remote-host', `${address}:0`,
                '--state', 'end.json', '--screenshot', 'end.png'];
  // `ip netns exec` becomes the program, so the program is the child that a signal reaches.
  host = hostNetns ? spawn('ip', ['netns', 'exec', hostNetns, nativeBinary, ...args], { cwd: runDir,
                     env: { ...process.env, DISPLAY: display.name, SDL_AUDIODRIVER: 'dummy' },
                     stdio: ['ignore', 'pipe', 'pipe'] })
    : spawn(nativeBinary, args, { cwd: runDir, env: { ...process.env, DISPLAY: display.name, SDL_AUDIODRIVER: 'dummy' },
                 stdio: ['ignore', 'pipe', 'pipe'] });
  host.stdout.on('data', (d) => { hostOutput += d; });
  host.stderr.on('data', (d) => { hostErrors += d; });
  browser = await chromium.launch({
    executablePath: chromiumPath(),
    headless: true,
    // The page's tones start without a click, as they would after the player's first key.
    args: ['--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
           '--disable-component-update', '--disable-sync', '--autoplay-policy=no-user-gesture-required'],
  });
});

after(async () => {
  if (browser) await browser.close();
  if (host && host.exitCode === null) host.kill('SIGKILL');
  if (nativeGuest && nativeGuest.exitCode === null) nativeGuest.kill('SIGKILL');
  if (display) display.server.kill();
});

test('a guest page plays the host\'s game, hears it, rejoins, and sees its end', async () => {
  const invite = await until(() => /Invite: (http:\/\/[^\s]+)/.exec(hostOutput), 0, 'the invitation');
  const url = invite[1];
  assert.ok(new RegExp(`^http://${address.replace(/\./g, '\\.')}:\\d+/#[A-Za-z0-9_-]{32}$`).test(url), url);

  const problems = [];
  let page = await openGuest(url, 'playing', { viewport: { width: 1024, height: 800 } }, problems);
  assert.equal((await guestState(page)).screen, 'notice');
  assert.match(await page.textContent('#link'), /Connected/);
  assert.match(await page.textContent('#role'), /Playing/);
  // The page measures the round trip every second.
  await until(async () => /Round trip \d+\.\d ms/.test(await page.textContent('#rtt')), patience(page, 140),
              'the round trip');
  const rtt = (await guestState(page)).rtt;
  assert.ok(rtt >= minRtt, `a round trip of ${rtt} ms`);

  // A native guest joins too, and watches: the first guest plays, the others watch.
  nativeGuest = spawn(nativeBinary, ['--mute', '--scale', '1', '--remote-join', url],
                      { cwd: runDir, env: { ...process.env, DISPLAY: display.name, SDL_AUDIODRIVER: 'dummy' },
                        stdio: ['ignore', 'pipe', 'pipe'] });
  nativeGuest.stdout.on('data', (d) => { nativeOutput += d; });
  await until(() => nativeOutput.includes('dodevoz: connected, watching'), patience(page, 700),
              'the native guest to watch');

  // SPACE twice: VGA, then a game; then letters.
  await page.keyboard.press('Space');
  await until(async () => (await guestState(page)).screen === 'title', patience(page, 70), 'the title screen');
  await page.keyboard.press('Space');
  await until(async () => (await guestState(page)).screen === 'play', patience(page, 140), 'a game');
  // Two players at the one keyboard (F5): each letter is a move of its own, typed once the panel
  // shows that the command or the move before is over.
  const beforeF5 = (await guestStats(page)).rows;
  await page.keyboard.press('F5');
  await until(async () => (await guestStats(page)).rows > beforeF5, patience(page, 70), 'two players');
  await until(() => panelShows(page, 'two players'), patience(page, 70 * 60), 'the panel to say two players');
  for (const [letter, next] of [['e', 'right to move'], ['t', 'left to move']]) {
    const rows = (await guestStats(page)).rows;
    await page.keyboard.press(letter);
    await until(async () => (await guestStats(page)).rows > rows, patience(page, 70), `the move of ${letter}`);
    await until(() => panelShows(page, next), patience(page, 70 * 60), `the move of ${letter} to hand the turn on`);
  }
  // The moves' tones reach the page, scheduled on Web Audio at the host's pace.
  await until(async () => (await guestStats(page)).tonesScheduled > 0, patience(page, 70), 'tones');
  const stats = await guestStats(page);
  assert.ok(stats.lastFrequency > 18 && stats.lastFrequency < 1193182, `tone of ${stats.lastFrequency} Hz`);
  assert.equal((await guestState(page)).audio, 'running');

  // A phone joins as well, and watches: the game's own on-screen keys are there, labelled for the
  // host's screen, and its taps and keys change nothing.
  const phone = await openGuest(url, 'watching', { viewport: { width: 400, height: 800 }, hasTouch: true, isMobile: true },
                                []);
  await until(async () => (await phone.textContent('#role')) === 'Watching', patience(phone, 70), 'the phone to say so');
  const f7 = phone.getByRole('button', { name: 'F7', exact: true });
  await until(async () => (await f7.textContent()).includes('Load'), patience(phone, 70), 'the keys labelled for play');
  await phone.getByRole('button', { name: 'ESC', exact: true }).tap();
  await phone.close();

  // The connection drops; the page joins again by itself (a second later) and gets the whole
  // picture again.
  const pictures = stats.pictures;
  await page.evaluate(() => window.dodevozGuest.dropConnection());
  await until(async () => (await guestStats(page)).joins === 2, patience(page, 140), 'the page to join again');
  await until(async () => (await guestStats(page)).pictures > pictures, patience(page, 70), 'the whole picture again');
  await until(async () => (await guestState(page)).role === 'playing', patience(page, 70), 'playing again');

  // The player leaves and a phone joins: a guest that finds no player plays. Its tap on a cell
  // of the board is the host's click there: the edit cursor goes to the cell, and the letter
  // there is played, a move that ends with the right side to move. The cell tapped is one whose
  // picture is a letter's; the native program's picture of a game's start, with its board, shows
  // every letter. The desktop page comes back and watches.
  const reference = await runNative('guest-letters', 'key v\nwait 30\nkey SPACE\nwait 300\n');
  const referenceCells = playArea(reference.state);
  for (let letter = 1; letter <= 26; letter++) {
    assert.ok(referenceCells.some((c) => c.code === letter), `the reference board has no letter ${letter}`);
  }
  const referenceShot = 'data:image/png;base64,' +
    readFileSync(join(workDir, 'guest-letters.png')).toString('base64');
  const leftBefore = (hostErrors.match(/ left\n/g) ?? []).length;
  await page.close();
  await until(() => (hostErrors.match(/ left\n/g) ?? []).length > leftBefore, patience(page, 140), 'the player to leave');
  const player = await openGuest(url, 'playing', { viewport: { width: 400, height: 800 }, hasTouch: true, isMobile: true },
                                 problems);
  assert.equal(await player.textContent('#role'), 'Playing');
  // The edit cursor starts at column 10, row 10: a cell other than that, preferably column 20, row 8.
  const letterCells = (await cellsShowingLetters(player, referenceShot, referenceCells,
                                                 playArea(reference.state).map(({ col, row }) => ({ col, row }))))
    .filter((c) => c.col !== 10 || c.row !== 10);
  assert.ok(letterCells.length > 0, 'no cell of the board shows a letter');
  const tapped = letterCells.find((c) => c.col === 20 && c.row === 8) ?? letterCells[0];
  const rowsBeforeTap = (await guestStats(player)).rows;
  const cell = bigCellPixel(tapped.col, tapped.row);
  const at = await canvasPoint(player, cell.x, cell.y, 350);
  await player.touchscreen.tap(at.x, at.y);
  await until(async () => (await guestStats(player)).rows > rowsBeforeTap, patience(player, 70),
              'the tap to change the picture');
  page = await openGuest(url, 'watching', { viewport: { width: 1024, height: 800 } }, problems);

  // The host ends once the tapped letter's move is over: the page says so and keeps the last
  // picture, the host's own.
  await until(() => panelShows(page, 'right to move'), patience(page, 70 * 60), 'the tapped letter\'s move to end');
  const hostEnded = new Promise((resolve) => host.on('exit', resolve));
  host.kill('SIGTERM');
  assert.equal(await hostEnded, 0, hostErrors);
  await until(async () => (await guestState(page)).ended, patience(page, 70), 'the page to show the end');
  assert.equal(await page.textContent('#link'), 'The game has ended');
  await until(() => nativeOutput.includes('dodevoz: The game has ended'), patience(page, 140),
              'the native guest to show the end');
  assert.equal(nativeGuest.exitCode, null, 'the native guest keeps its window open');
  const shot = 'data:image/png;base64,' + readFileSync(join(runDir, 'end.png')).toString('base64');
  assertSamePicture(await compareWithNative(page, shot));
  const state = JSON.parse(readFileSync(join(runDir, 'end.json'), 'utf8'));
  assert.equal(state.screen, 'play');
  assert.equal(state.bigGlyphs, 1);
  assert.deepEqual([state.editCol, state.editRow], [tapped.col, tapped.row], 'the phone\'s tap did not reach the game');
  for (const letter of ['e', 't']) {
    const code = letter.charCodeAt(0) - 96;
    assert.equal(playArea(state).filter((c) => c.code === code).length, 0, `the letter ${letter} is still on the board`);
  }
  assert.match(hostErrors, /guest 1 joined, playing/);
  assert.deepEqual(problems, []);
});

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
  playArea,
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

// Waits until `ready()` is true, looking every 20 ms, for up to `limit` ms.
async function until(ready, limit, what) {
  const end = Date.now() + limit;
  for (;;) {
    const value = await ready();
    if (value) return value;
    if (Date.now() > end) throw new Error(`waited in vain for ${what}`);
    await new Promise((r) => setTimeout(r, 20));
  }
}

const guestState = (page) => page.evaluate(() => window.dodevozGuest.state());
const guestStats = (page) => page.evaluate(() => window.dodevozGuest.stats());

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

test('a guest page plays the host\'s game, hears it, rejoins, and sees its end', { timeout: 120000 }, async () => {
  const invite = await until(() => /Invite: (http:\/\/[^\s]+)/.exec(hostOutput), 30000, 'the invitation');
  const url = invite[1];
  assert.ok(new RegExp(`^http://${address.replace(/\./g, '\\.')}:\\d+/#[A-Za-z0-9_-]{32}$`).test(url), url);

  let page = await browser.newPage({ viewport: { width: 1024, height: 800 } });
  const problems = [];
  page.on('pageerror', (e) => problems.push(e.message));
  await page.goto(url);
  await until(async () => (await guestState(page)).role === 'playing', 20000, 'the page to play');
  await until(async () => (await guestStats(page)).pictures >= 1, 20000, 'the whole picture');
  assert.equal((await guestState(page)).screen, 'notice');
  assert.match(await page.textContent('#link'), /Connected/);
  assert.match(await page.textContent('#role'), /Playing/);
  await until(async () => /Round trip \d+\.\d ms/.test(await page.textContent('#rtt')), 20000, 'the round trip');
  const rtt = (await guestState(page)).rtt;
  assert.ok(rtt >= minRtt, `a round trip of ${rtt} ms`);

  // A native guest joins too, and watches: the first guest plays, the others watch.
  nativeGuest = spawn(nativeBinary, ['--mute', '--scale', '1', '--remote-join', url],
                      { cwd: runDir, env: { ...process.env, DISPLAY: display.name, SDL_AUDIODRIVER: 'dummy' },
                        stdio: ['ignore', 'pipe', 'pipe'] });
  nativeGuest.stdout.on('data', (d) => { nativeOutput += d; });
  await until(() => nativeOutput.includes('dodevoz: connected, watching'), 30000, 'the native guest to watch');

  // SPACE twice: VGA, then a game; then letters.
  await page.keyboard.press('Space');
  await until(async () => (await guestState(page)).screen === 'title', 20000, 'the title screen');
  await page.keyboard.press('Space');
  await until(async () => (await guestState(page)).screen === 'play', 20000, 'a game');
  // Two players at the one keyboard (F5): each letter is a move of its own, typed once the
  // picture of the move before has settled.
  const settled = () => until(async () => {
    // Settled once two looks a moment apart agree.
    const a = await guestStats(page);
    await new Promise((r) => setTimeout(r, 300));
    const b = await guestStats(page);
    return a.rows === b.rows && a.pictures === b.pictures;
  }, 30000, 'the picture to settle');
  const beforeF5 = (await guestStats(page)).rows;
  await page.keyboard.press('F5');
  await until(async () => (await guestStats(page)).rows > beforeF5, 20000, 'two players');
  for (const letter of ['e', 't']) {
    await settled();
    const rows = (await guestStats(page)).rows;
    await page.keyboard.press(letter);
    await until(async () => (await guestStats(page)).rows > rows, 20000, `the move of ${letter}`);
  }
  // The moves' tones reach the page, scheduled on Web Audio at the host's pace.
  await until(async () => (await guestStats(page)).tonesScheduled > 0, 20000, 'tones');
  const stats = await guestStats(page);
  assert.ok(stats.lastFrequency > 18 && stats.lastFrequency < 1193182, `tone of ${stats.lastFrequency} Hz`);
  assert.equal((await guestState(page)).audio, 'running');

  // A phone joins as well, and watches: the game's own on-screen keys are there, labelled for the
  // host's screen, and its taps and keys change nothing.
  const phone = await browser.newPage({ viewport: { width: 400, height: 800 }, hasTouch: true, isMobile: true });
  await phone.goto(url);
  await until(async () => (await guestState(phone)).role === 'watching', 20000, 'the phone to watch');
  await until(async () => (await phone.textContent('#role')) === 'Watching', 20000, 'the phone to say so');
  const f7 = phone.getByRole('button', { name: 'F7', exact: true });
  await until(async () => (await f7.textContent()).includes('Load'), 20000, 'the keys labelled for play');
  await phone.getByRole('button', { name: 'ESC', exact: true }).tap();
  await phone.close();

  // The connection drops; the page joins again by itself and gets the whole picture again.
  const pictures = stats.pictures;
  await page.evaluate(() => window.dodevozGuest.dropConnection());
  await until(async () => (await guestStats(page)).joins === 2, 20000, 'the page to join again');
  await until(async () => (await guestStats(page)).pictures > pictures, 20000, 'the whole picture again');
  await until(async () => (await guestState(page)).role === 'playing', 20000, 'playing again');

  // The player leaves and a phone joins: a guest that finds no player plays. Its tap on a cell
  // of the board is the host's click there: the edit cursor goes to the cell (and a letter there
  // is played). The desktop page comes back and watches.
  const leftBefore = (hostErrors.match(/ left\n/g) ?? []).length;
  await page.close();
  await until(() => (hostErrors.match(/ left\n/g) ?? []).length > leftBefore, 20000, 'the player to leave');
  const player = await browser.newPage({ viewport: { width: 400, height: 800 }, hasTouch: true, isMobile: true });
  player.on('pageerror', (e) => problems.push(e.message));
  await player.goto(url);
  await until(async () => (await guestState(player)).role === 'playing', 20000, 'the phone to play');
  await until(async () => (await guestStats(player)).pictures >= 1, 20000, 'the phone\'s picture');
  assert.equal(await player.textContent('#role'), 'Playing');
  const tapped = { col: 20, row: 8 };  // the edit cursor starts at column 10, row 10
  const rowsBeforeTap = (await guestStats(player)).rows;
  const cell = bigCellPixel(tapped.col, tapped.row);
  const at = await canvasPoint(player, cell.x, cell.y, 350);
  await player.touchscreen.tap(at.x, at.y);
  await until(async () => (await guestStats(player)).rows > rowsBeforeTap, 20000, 'the tap to change the picture');
  page = await browser.newPage({ viewport: { width: 1024, height: 800 } });
  page.on('pageerror', (e) => problems.push(e.message));
  await page.goto(url);
  await until(async () => (await guestState(page)).role === 'watching', 20000, 'the page to watch');
  await until(async () => (await guestStats(page)).pictures >= 1, 20000, 'the watcher\'s picture');

  // The host ends: the page says so and keeps the last picture, the host's own.
  await settled();
  const hostEnded = new Promise((resolve) => host.on('exit', resolve));
  host.kill('SIGTERM');
  assert.equal(await hostEnded, 0, hostErrors);
  await until(async () => (await guestState(page)).ended, 20000, 'the page to show the end');
  assert.equal(await page.textContent('#link'), 'The game has ended');
  await until(() => nativeOutput.includes('dodevoz: The game has ended'), 20000, 'the native guest to show the end');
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

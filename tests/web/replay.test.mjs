// The page keeps the play log of the game in progress: after a reload the game comes back at the
// same screen, board, scores and side to move; "New game" starts again from the notice page; the
// log offered by "Download replay", dropped on the page, is replayed to the same game.
import assert from 'node:assert/strict';
import { describe, test } from 'node:test';

import { commonestLetter, dropFile, openGame, patience, playArea, servePageToBrowser, startVgaGame,
         state, waitForGame, waitForState, waitForTurn, waitFrames } from './harness.mjs';

// The state without the clock's fields, which go on counting across a reload.
function withoutClock(s) {
  const { frames, ticks, ...rest } = s;
  assert.ok(frames >= 0 && ticks >= 0);
  return rest;
}

// Waits until the log the page keeps in IndexedDB is the whole log of the visit so far. The page
// writes what the log gained at least every half second, so two seconds (140 frames) of patience
// see it through.
async function logStored(page) {
  await page.waitForFunction(async () => {
    const db = await new Promise((resolve, reject) => {
      const request = indexedDB.open('dodevoz-play');
      request.onsuccess = () => resolve(request.result);
      request.onerror = () => reject(request.error);
    });
    const pieces = await new Promise((resolve) => {
      const request = db.transaction('log', 'readonly').objectStore('log').getAll();
      request.onsuccess = () => resolve(request.result);
    });
    db.close();
    return pieces.join('') === window.dodevozLog() && window.dodevozLog().length > 0;
  }, null, { polling: 100, timeout: patience(page, 140) });
}

// The state once the game has come to rest: the same, but for the clock, half a second later.
async function settled(page) {
  for (;;) {
    const a = withoutClock(await state(page));
    const b = withoutClock(await waitFrames(page, 35));
    if (JSON.stringify(a) === JSON.stringify(b)) return b;
  }
}

// Waits until the page's state, but for the clock, is `want`, for what comes at most `frames`
// display frames from now.
async function waitForSameState(page, want, frames) {
  return waitForState(page, (s, text) => {
    const { frames, ticks, ...rest } = s;
    return JSON.stringify(rest) === text;
  }, JSON.stringify(want), frames);
}

async function threeMoves(page) {
  let s = await startVgaGame(page);
  for (let i = 0; i < 3; i++) {
    const letter = commonestLetter(s);
    const cells = playArea(s).filter((c) => c.code === letter);
    await page.keyboard.press(String.fromCharCode(96 + letter));
    s = await waitForTurn(page, letter, cells);
  }
  return s;
}

describe('the play log on the page', () => {
  const web = servePageToBrowser();

  test('a reload resumes the game in progress; New game gives the notice page', async () => {
    const context = await web.browser.newContext();
    const page = await openGame(context, web.server.url);
    await threeMoves(page);
    const before = await settled(page);
    await logStored(page);
    const log = await page.evaluate(() => window.dodevozLog());
    // Resuming plays the log's frames again: as many as the game took at most.
    const played = (await state(page)).frames;
    assert.match(log, /^version \d/);
    assert.match(log, /\nticks \d+\n/);

    await page.reload();
    await waitForGame(page);
    const resumed = await waitForSameState(page, before, played + 1400);
    assert.deepEqual(withoutClock(resumed), before);
    // The resumed game's log holds the old one's steps, and goes on.
    assert.ok((await page.evaluate(() => window.dodevozLog())).startsWith(log.split('\ncheck ')[0]));

    await page.click('#new-game');
    await waitForGame(page);
    const fresh = await waitForState(page, (s) => s.screen === 'notice');
    assert.equal(fresh.screen, 'notice');
    assert.deepEqual(page.errors, []);
    await context.close();
  });

  test('a log dropped on the page is replayed to the same game', async () => {
    const context = await web.browser.newContext();
    const page = await openGame(context, web.server.url);
    await threeMoves(page);
    const before = await settled(page);
    const log = await page.evaluate(() => window.dodevozLog());
    // The replay plays the game's frames again: it takes as many as the game took at most.
    const played = (await state(page)).frames;
    await page.click('#new-game');
    await waitForGame(page);
    await waitForState(page, (s) => s.screen === 'notice');

    await dropFile(page, 'dodevoz-replay.log', Array.from(Buffer.from(log)));
    await page.waitForEvent('load');
    await waitForGame(page);
    const replayed = await waitForSameState(page, before, played + 1400);
    assert.deepEqual(withoutClock(replayed), before);
    assert.deepEqual(page.errors, []);
    await context.close();
  });
});

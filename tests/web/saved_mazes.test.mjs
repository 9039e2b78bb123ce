// Mazes saved on the page: F8 keeps the maze in the browser's storage and offers it as a
// download, whose link stays on the hint line until the next message; after a reload of the
// page F7 loads it back by its name.
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { join } from 'node:path';
import { describe, test } from 'node:test';

import { dropFile, mazesDir, openGame, servePageToBrowser, startVgaGame,
         waitForState } from './harness.mjs';

// Board element of cell (col, row).
const at = (col, row) => row * 40 + col;

describe('mazes saved on the page', () => {
  const web = servePageToBrowser();

  test('F8 saves the edited maze in the browser and as a download; after a reload F7 loads it by name', async () => {
    const context = await web.browser.newContext({ acceptDownloads: true });
    const page = await openGame(context, web.server.url);
    await startVgaGame(page);

    // Edit mode from the cursor's start at (10, 10): Q, then a ball to its right, a flask of
    // gelignite below that.
    await page.keyboard.press('F6');
    await waitForState(page, (s) => s.screen === 'edit');
    await page.keyboard.type('q');
    await page.keyboard.press('ArrowRight');
    await page.keyboard.type('0');
    await page.keyboard.press('ArrowDown');
    await page.keyboard.press('F4');
    await page.keyboard.press('Enter');
    const edited = await waitForState(page, (s) => s.screen === 'play' && s.editMode === 0);
    assert.deepEqual([edited.board[at(10, 10)], edited.board[at(11, 10)], edited.board[at(11, 11)]], [17, 29, 43]);

    await page.keyboard.press('F8');
    await waitForState(page, (s) => s.screen === 'lineInput' && s.text[16].includes('Save:'));
    await page.keyboard.type('mine');
    await page.keyboard.press('Enter');
    const saved = await waitForState(page, (s) => s.screen === 'play' && s.text[18].startsWith('Saved.'));
    assert.deepEqual(saved.board, edited.board);

    // The download: the maze file, named after the maze.
    const link = page.locator('#saved-maze-download');
    await link.waitFor();
    assert.match(await page.locator('#hint').textContent(), /Maze "mine" saved in this browser/);
    const [download] = await Promise.all([page.waitForEvent('download'), link.click()]);
    assert.equal(download.suggestedFilename(), 'mine');
    const bytes = readFileSync(await download.path());
    assert.equal(bytes.length, 2200);
    assert.equal(bytes.readInt16LE(0), 28);  // the big layout's marker
    for (let e = 1; e < 1100; e++) assert.equal(bytes.readInt16LE(2 * e), edited.board[e], `element ${e}`);

    // A new visit to the page, for a new game (a plain reload resumes the game in progress): the
    // maze is still there, by name in any case.
    await page.click('#new-game');
    await page.waitForEvent('load');
    await page.waitForFunction(() => typeof window.dodevozState === 'function' &&
                               !document.getElementById('hint').textContent.startsWith('Loading'));
    await startVgaGame(page);
    await page.keyboard.press('F7');
    await waitForState(page, (s) => s.screen === 'lineInput');
    await page.keyboard.type('MINE');
    await page.keyboard.press('Enter');
    const loaded = await waitForState(page, (s, want) => s.screen === 'play' && s.board[want.element] === want.code,
                                      { element: at(11, 11), code: edited.board[at(11, 11)] });
    assert.deepEqual(loaded.board, edited.board);
    assert.deepEqual(page.errors, []);
    await context.close();
  });

  test('the download link stays on the hint line past the time of a message shown before it, until the next message', async () => {
    const context = await web.browser.newContext();
    const page = await openGame(context, web.server.url);
    await startVgaGame(page);
    await page.keyboard.press('F8');
    await waitForState(page, (s) => s.screen === 'lineInput' && s.text[16].includes('Save:'));
    await page.keyboard.type('kept');

    // A dropped maze's message, shown for a few seconds; the save comes while it is up.
    const sml2 = [...readFileSync(join(mazesDir, 'sml2'))];
    await dropFile(page, 'sml2', sml2);
    await page.waitForFunction(() => document.getElementById('hint').textContent.includes('"sml2" added'));
    const shownAt = await page.evaluate(() => performance.now());
    await page.keyboard.press('Enter');
    await page.locator('#saved-maze-download').waitFor();

    // The page's own timer, set for after the dropped maze's six-second message would have
    // gone: it runs after that message's timer, whatever the machine's load.
    await page.evaluate((at) => new Promise((done) => setTimeout(done, at - performance.now())),
                        shownAt + 6000);
    assert.match(await page.locator('#hint').textContent(), /Maze "kept" saved in this browser/);
    assert.equal(await page.locator('#saved-maze-download').count(), 1);

    // The next message takes its place.
    await dropFile(page, 'sml2', sml2);
    await page.waitForFunction(() => document.getElementById('hint').textContent.includes('"sml2" added'));
    assert.equal(await page.locator('#saved-maze-download').count(), 0);
    assert.deepEqual(page.errors, []);
    await context.close();
  });
});

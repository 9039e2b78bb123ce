// The dodevoz page in headless Chromium: it loads to the notice page, takes keys and the mouse as
// the game expects them, plays a move, loads shipped and dropped mazes, sounds the speaker, and
// shows the same picture as the native program running the same input headless.
import assert from 'node:assert/strict';
import { describe, test } from 'node:test';

import { assertSamePicture, bigCellPixel, canvasPoint, commonestLetter, compareWithNative, dropFile,
         mazeCells, openGame, playArea, runNative, servePageToBrowser, startVgaGame, state,
         waitForState, waitForTurn, waitFrames, workDir } from './harness.mjs';

// Puts the page's own listener after the game's: it tells whether the game took a key (the
// browser's default action is then prevented).
async function recordDefaults(page) {
  await page.evaluate(() => {
    window.keyDefaults = [];
    window.addEventListener('keydown', (e) => window.keyDefaults.push([e.code, e.defaultPrevented]));
  });
}

async function loadMaze(page, typed, cells) {
  await page.keyboard.press('F7');
  await waitForState(page, (s) => s.screen === 'lineInput');
  await page.keyboard.type(typed);
  await page.keyboard.press('Enter');
  return waitForState(page, (s, want) => s.screen === 'play' && want.every((v, e) => e === 0 || s.board[e] === v), cells);
}

describe('the dodevoz page', () => {
  const web = servePageToBrowser({ '/native/': workDir });

  test('loads to the notice page on a 4:3 canvas that fits the window, as the native program shows it', async () => {
    const page = await openGame(web.browser, web.server.url);
    await waitForState(page, (s) => s.screen === 'notice');
    const s = await waitFrames(page, 10);
    assert.equal(s.videoMode, 3);
    const layout = await page.evaluate(() => {
      const r = document.getElementById('screen').getBoundingClientRect();
      return { left: r.left, top: r.top, right: r.right, bottom: r.bottom, width: r.width, height: r.height,
               innerWidth, innerHeight, scrollHeight: document.documentElement.scrollHeight,
               title: document.querySelector('h1').textContent, hint: document.getElementById('hint').textContent };
    });
    assert.ok(Math.abs(layout.width * 3 - layout.height * 4) <= 4, `canvas ${layout.width} x ${layout.height}`);
    assert.ok(layout.left >= 0 && layout.top >= 0 && layout.right <= layout.innerWidth && layout.bottom <= layout.innerHeight);
    assert.ok(layout.width >= 0.8 * layout.innerWidth || layout.height >= 0.7 * layout.innerHeight, 'the canvas is small');
    assert.ok(layout.scrollHeight <= layout.innerHeight, 'the page scrolls');
    assert.equal(layout.title, 'DODEVOZ');
    assert.match(layout.hint, /SPACE to begin/);

    const native = await runNative('notice', '');
    assert.equal(native.state.screen, 'notice');
    assert.deepEqual(s.text, native.state.text);
    // The hardware cursor blinks by the frame count, which differs between the two runs.
    const [col, row] = s.cursor;
    const result = await compareWithNative(page, native.shot, [[(col - 1) * 8, (row - 1) * 16, col * 8 - 1, row * 16 - 1]]);
    assertSamePicture(result, 1);  // thin text on black: only the black is wide enough to probe
    assert.deepEqual(page.errors, []);
    await page.close();
  });

  test('keys: characters by the layout, function, cursor and Ctrl keys as the game codes them; no scrolling', async () => {
    const page = await openGame(web.browser, web.server.url);
    await recordDefaults(page);
    await waitForState(page, (s) => s.screen === 'notice');
    await page.keyboard.press('v');
    let s = await waitForState(page, (s) => s.screen === 'title' && s.videoType === 2);
    assert.equal(s.alphabetSize, 26);

    // The title screen's options: - and + (typed characters), F1 to F3.
    await page.keyboard.press('-');
    await page.keyboard.press('-');
    s = await waitForState(page, (s) => s.alphabetSize === 24);
    await page.keyboard.press('+');
    s = await waitForState(page, (s) => s.alphabetSize === 25);
    const layout = s.layout;
    await page.keyboard.press('F1');
    await waitForState(page, (s, was) => s.layout !== was, layout);
    await page.keyboard.press('F2');
    await waitForState(page, (s) => s.extrasOn === 0);
    await page.keyboard.press('F3');
    await waitForState(page, (s) => s.bigGlyphs === 0);
    await page.keyboard.press('F3');
    await waitForState(page, (s) => s.bigGlyphs === 1);

    // F11 and F12 stay with the browser and never reach the game.
    await page.keyboard.press('F11');
    await page.keyboard.press('F12');
    s = await waitFrames(page, 6);
    assert.equal(s.bigGlyphs, 1);
    assert.equal(s.extrasOn, 0);

    await page.keyboard.press('Space');
    s = await waitForState(page, (s) => s.screen === 'play');
    assert.equal(s.alphabetSize, 25);

    // Ctrl+F, a control character, switches the fast animation.
    const fast = s.fastAnimation;
    await page.keyboard.press('Control+f');
    await waitForState(page, (s, was) => s.fastAnimation === 1 - was, fast);

    // F6 enters edit mode; the cursor keys move its cursor from (10, 10), the diagonals too.
    await page.keyboard.press('F6');
    s = await waitForState(page, (s) => s.screen === 'edit');
    assert.deepEqual([s.editCol, s.editRow], [10, 10]);
    const moves = [['ArrowLeft', 9, 10], ['ArrowUp', 9, 9], ['Home', 8, 8], ['PageDown', 9, 9],
                   ['End', 8, 10], ['ArrowRight', 9, 10], ['ArrowDown', 9, 11], ['PageUp', 10, 10]];
    for (const [key, col, row] of moves) {
      await page.keyboard.press(key);
      await waitForState(page, (s, want) => s.editCol === want[0] && s.editRow === want[1], [col, row]);
    }
    // The keypad with NumLock off is a block of cursor keys: its `key` says so.
    await page.evaluate(() => {
      window.dispatchEvent(new KeyboardEvent('keydown', { key: 'ArrowLeft', code: 'Numpad4', bubbles: true, cancelable: true }));
    });
    await waitForState(page, (s) => s.editCol === 9 && s.editRow === 10);

    const defaults = new Map(await page.evaluate(() => window.keyDefaults));
    for (const code of ['Space', 'ArrowLeft', 'ArrowUp', 'ArrowDown', 'PageDown', 'Home', 'End', 'F1', 'F6', 'KeyF', 'Minus']) {
      assert.equal(defaults.get(code), true, `${code} kept its default action`);
    }
    assert.equal(defaults.get('F11'), false);
    assert.equal(defaults.get('F12'), false);
    assert.equal(await page.evaluate(() => window.scrollY), 0);
    assert.deepEqual(page.errors, []);
    await page.close();
  });

  // The canvas drawn by a worker where the browser can hand it one, by the page where it cannot.
  for (const [drawnBy, hide] of [['worker', false], ['page', true]]) {
    test(`a game: a shipped maze loads by name, looks as natively (the canvas drawn by the ${drawnBy}), and a typed letter is played and answered`, async () => {
      const context = await web.browser.newContext({ viewport: { width: 1024, height: 800 } });
      if (hide) await context.addInitScript(() => { delete HTMLCanvasElement.prototype.transferControlToOffscreen; });
      const page = await openGame(context, web.server.url);
      assert.equal((await page.evaluate(() => window.dodevozStats())).pictureDrawnBy, drawnBy);
      await startVgaGame(page);
      const big1 = mazeCells('big1');
      let s = await loadMaze(page, 'BIG1', big1);  // names are found whatever their case
      assert.equal(s.bigGlyphs, 1);
      s = await waitFrames(page, 30);

      const native = await runNative('big1', 'key v\nkey SPACE\nkey F7\nkeys big1\nkey ENTER\n');
      assert.equal(native.state.screen, 'play');
      assert.deepEqual(s.board, native.state.board);
      assert.deepEqual(s.text, native.state.text);
      assertSamePicture(await compareWithNative(page, native.shot));
      await page.screenshot({ path: `${workDir}/page-big1-${drawnBy}.png` });

      const letter = commonestLetter(s);
      const cellsOfLetter = playArea(s).filter((c) => c.code === letter);
      await page.keyboard.press(String.fromCharCode(96 + letter));
      s = await waitForTurn(page, letter, cellsOfLetter);  // every cell of the letter was cleared
      await page.screenshot({ path: `${workDir}/page-midgame-${drawnBy}.png` });
      assert.deepEqual(page.errors, []);
      await context.close();
    });
  }

  test('the mouse: the pointer is drawn where the page pointer is, a left click plays a letter, the right button holds the menu', async () => {
    const page = await openGame(web.browser, web.server.url);
    await startVgaGame(page);
    let s = await loadMaze(page, 'big1', mazeCells('big1'));
    await waitFrames(page, 20);

    // The pointer, drawn by the game's mouse driver over the picture.
    const at = await canvasPoint(page, 200, 150, 350);
    await page.mouse.move(at.x, at.y);
    await waitFrames(page, 10);
    // The keys go in ahead of the game; the pointer moves once the maze is on the screen (the
    // start of a game puts it back in the middle).
    const native = await runNative('pointer', 'key v\nkey SPACE\nkey F7\nkeys big1\nkey ENTER\nwait 400\nmouse 200 150 none\nwait 5\n');
    assert.equal(native.state.frames > 400, true);
    assertSamePicture(await compareWithNative(page, native.shot));

    // A left click on a letter cell plays that letter.
    const cell = playArea(s).find((c) => c.code >= 1 && c.code <= 26 && c.row >= 3);
    const letter = cell.code;
    const cellsOfLetter = playArea(s).filter((c) => c.code === letter);
    const p = bigCellPixel(cell.col, cell.row);
    const click = await canvasPoint(page, p.x, p.y, 350);
    // A click at once released (as a touchpad's tap) is shown to the game long enough to be seen.
    await page.mouse.click(click.x, click.y);
    s = await waitForTurn(page, letter, cellsOfLetter);

    // Held, the right button shows the menu; released over its second item, edit mode.
    const contextMenus = page.evaluate(() => new Promise((resolve) => {
      document.getElementById('screen').addEventListener('contextmenu', (e) => resolve(e.defaultPrevented));
    }));
    const top = await canvasPoint(page, 100, 5, 350);
    await page.mouse.move(top.x, top.y);
    await page.mouse.down({ button: 'right' });
    await waitForState(page, (s) => s.screen === 'menu');
    const item2 = await canvasPoint(page, 100, 35, 350);
    await page.mouse.move(item2.x, item2.y);
    s = await waitFrames(page, 5);
    assert.equal(s.text[2].substring(1, 2), '*');
    await page.mouse.up({ button: 'right' });
    await waitForState(page, (s) => s.screen === 'edit');
    assert.equal(await contextMenus, true);
    assert.deepEqual(page.errors, []);
    await page.close();
  });

  test('a maze file dropped on the page is added to the mazes and loads by its short name', async () => {
    const page = await openGame(web.browser, web.server.url);
    const sml2 = [...(await import('node:fs')).readFileSync(new URL('../../mazes/sml2', import.meta.url))];
    await dropFile(page, 'My Maze.dat', sml2);
    await page.waitForFunction(() => document.getElementById('hint').textContent.includes('"mymaz"'));
    await startVgaGame(page);
    const s = await loadMaze(page, 'mymaz', mazeCells('sml2'));
    assert.equal(s.bigGlyphs, 0);
    assert.deepEqual(page.errors, []);
    await page.close();
  });

  test('leaving: ESC on the title screen runs the closing pages, and the page says the game has ended', async () => {
    const page = await openGame(web.browser, web.server.url);
    await waitForState(page, (s) => s.screen === 'notice');
    await page.keyboard.press('v');
    await waitForState(page, (s) => s.screen === 'title');
    await page.keyboard.press('Escape');
    const first = await waitForState(page, (s) => s.screen === 'advert');
    await page.keyboard.press('Space');
    await waitForState(page, (s, was) => s.screen === 'advert' && s.text[0] !== was, first.text[0]);
    await page.keyboard.press('Space');
    await waitForState(page, (s) => s.screen === 'orderForm');
    await page.keyboard.press('Escape');
    await page.waitForFunction(() => document.getElementById('hint').textContent.includes('ended'));
    assert.deepEqual(page.errors, []);
    await page.close();
  });

  // An AudioWorklet where the page may have one, a ScriptProcessor where it may not.
  for (const [output, hide] of [['worklet', false], ['script-processor', true]]) {
    test(`the speaker sounds through Web Audio (${output}) once a key was pressed`, async () => {
      const context = await web.browser.newContext({ viewport: { width: 1024, height: 800 } });
      if (hide) await context.addInitScript(() => { delete window.AudioWorkletNode; });
      const page = await openGame(context, web.server.url);
      await waitForState(page, (s) => s.screen === 'notice');
      assert.equal((await page.evaluate(() => window.dodevozStats())).audio.mode, 'off');
      await page.keyboard.press('v');  // the title screen opens with a rising sweep, eight frames long
      await waitForState(page, (s) => s.screen === 'title');
      await page.waitForFunction(() => window.dodevozStats().audio.sounding > 0);
      await waitFrames(page, 20);
      const stats = await page.evaluate(() => window.dodevozStats());
      assert.equal(stats.audio.mode, output);
      assert.ok(stats.audio.sampleRate >= 22050);
      assert.ok(stats.audio.loudest > 0.1, `loudest ${stats.audio.loudest}`);
      // Seven frames or more of tone: the tones last their frames, the game's waits are paced.
      assert.ok(stats.audio.sounding > 0.1 * stats.audio.sampleRate, `${stats.audio.sounding} samples of tone`);
      assert.equal(stats.sound, 1);
      // Through the silence after it the output rests (suspended: the browser's audio thread
      // sleeps), and the tones of an accepted move sound on it again.
      await page.waitForFunction(() => window.dodevozStats().audio.state === 'suspended');
      await page.keyboard.press('Space');
      await waitForState(page, (s) => s.screen === 'play');
      const rested = (await page.evaluate(() => window.dodevozStats())).audio;
      assert.ok(rested.rests >= 1, `${rested.rests} rests`);
      await page.keyboard.press('e');
      await page.waitForFunction((before) => window.dodevozStats().audio.sounding > before, rested.sounding);
      await page.waitForFunction(() => window.dodevozStats().audio.state === 'running');
      assert.deepEqual(page.errors, []);
      await context.close();
    });
  }
});

// The dodevoz page on a phone, in headless Chromium with touch emulation and no keyboard: the
// on-screen keys start and play a game, a finger is the mouse (a tap clicks, a held finger opens
// the menu and lifting it picks, a drag moves the pointer), the picture fits the screen upright
// and on its side; the page installs (manifest, icons) and plays offline from a cache of its own
// build, which a new build replaces at the next visit.
import assert from 'node:assert/strict';
import { readdirSync } from 'node:fs';
import { describe, test } from 'node:test';

import { assertSamePicture, bigCellPixel, canvasPoint, compareWithNative, mazeCells, openGame,
         patience, playArea, runNative, servePageToBrowser, startServer, state, waitForGame,
         waitForState, waitForTurn, waitFrames, webDir, workDir } from './harness.mjs';

const PHONES = [['upright', { width: 390, height: 844 }], ['on its side', { width: 844, height: 390 }]];

// A phone: touch, a coarse pointer, no keyboard. The page counts the key events that came from a
// real keyboard, so that a test can show there were none.
async function phoneContext(browser, viewport) {
  const context = await browser.newContext({ viewport, hasTouch: true, isMobile: true, deviceScaleFactor: 2 });
  await context.addInitScript(() => {
    window.realKeys = 0;
    window.addEventListener('keydown', (e) => { if (e.isTrusted) window.realKeys++; }, true);
  });
  return context;
}

// Fingers on the screen (down(a), down(a, b) adds a second one), moved by the browser's own touch input (touchstart, touchmove,
// touchend as a touch screen makes them).
async function fingerOf(page) {
  const cdp = await page.context().newCDPSession(page);
  const send = (type, points) => cdp.send('Input.dispatchTouchEvent', { type, touchPoints: points });
  const points = (ps) => ps.map((p, id) => ({ x: p.x, y: p.y, id }));
  return {
    down: (...ps) => send('touchStart', points(ps)),
    move: (...ps) => send('touchMove', points(ps)),
    up: () => send('touchEnd', []),
  };
}

const key = (page, name) => page.getByRole('button', { name, exact: true });
const tapKey = (page, name) => key(page, name).tap();
async function tapKeys(page, names) {
  for (const name of names) await tapKey(page, name);
}

// The on-screen key `name` says `what` it does on the current screen: the program tells the page
// of a new screen at its next frame, and the keys are labelled for it then.
async function assertKeySays(page, name, what) {
  const exactly = new RegExp(`^${what.replace(/[.*+?^${}()|[\]\\]/g, '\\$&')}$`);
  await key(page, name).locator('.what').filter({ hasText: exactly }).waitFor();
  assert.equal(await key(page, name).locator('.what').textContent(), what, `what ${name} says`);
}

// Where the picture and every shown key are, and whether the page scrolls.
function pageLayout(page) {
  return page.evaluate(() => {
    const box = (el) => {
      const r = el.getBoundingClientRect();
      return { left: r.left, top: r.top, right: r.right, bottom: r.bottom, width: r.width, height: r.height };
    };
    const keys = [...document.querySelectorAll('#keys button')].filter((b) => b.getClientRects().length > 0)
      .map((b) => ({ name: b.getAttribute('aria-label') ?? b.querySelector('.face').textContent, ...box(b) }));
    const root = document.documentElement;
    return { canvas: box(document.getElementById('screen')), keys, innerWidth, innerHeight,
             scrollWidth: root.scrollWidth, scrollHeight: root.scrollHeight };
  });
}

// The 4:3 picture inside the window, no scrolling, and every key at least 44 pixels high, in
// the window and clear of the picture. With `fills`, the picture is as wide (upright) or as tall
// (on its side) as the window allows within an 8-pixel edge.
async function assertFits(page, viewport, fills = true) {
  const l = await pageLayout(page);
  const c = l.canvas;
  assert.ok(Math.abs(c.width * 3 - c.height * 4) <= 4, `picture ${c.width} x ${c.height}`);
  assert.ok(c.left >= 0 && c.top >= 0 && c.right <= l.innerWidth && c.bottom <= l.innerHeight, JSON.stringify(c));
  assert.ok(l.scrollWidth <= l.innerWidth && l.scrollHeight <= l.innerHeight, 'the page scrolls');
  if (fills && viewport.width < viewport.height) assert.ok(c.width >= viewport.width - 17, `picture ${c.width} wide`);
  if (fills && viewport.width > viewport.height) assert.ok(c.height >= viewport.height - 17, `picture ${c.height} high`);
  assert.ok(l.keys.length >= 15, `${l.keys.length} keys shown`);
  for (const k of l.keys) {
    assert.ok(k.height >= 44, `${k.name} is ${k.height} high`);
    assert.ok(k.left >= 0 && k.top >= 0 && k.right <= l.innerWidth && k.bottom <= l.innerHeight, `${k.name} leaves the window`);
    const apart = k.right <= c.left || k.left >= c.right || k.bottom <= c.top || k.top >= c.bottom;
    assert.ok(apart, `${k.name} covers the picture`);
  }
}

// The middle of a cell of the big layout on VGA, on the page.
async function cellPoint(page, cell) {
  const p = bigCellPixel(cell.col, cell.row);
  return canvasPoint(page, p.x, p.y, 350);
}

async function assertNoKeyboard(page) {
  assert.equal(await page.evaluate(() => window.realKeys), 0);
  assert.deepEqual(page.errors, []);
}

// From the notice page into a game of the default VGA, by the on-screen SPACE alone.
async function startGameByTouch(page) {
  await waitForState(page, (s) => s.screen === 'notice');
  await tapKey(page, 'SPACE');
  await waitForState(page, (s) => s.screen === 'title' && s.videoType === 2);
  await tapKey(page, 'SPACE');
  return waitForState(page, (s) => s.screen === 'play');
}

// The files of the whole page of `build`, as its offline copy names them: every file of the
// built page but its service worker, the stylesheet, the scripts and the program under the
// build's name.
function pageFiles(build) {
  return readdirSync(webDir).filter((name) => name !== 'sw.js')
    .map((name) => (/\.(css|js|wasm)$/.test(name) ? `${name}?v=${build}` : name)).sort();
}

// The names of the cache entries of the page's offline copy, once it holds the whole page of
// the build the page runs.
async function waitForOfflineCopy(page) {
  await page.evaluate(() => navigator.serviceWorker.ready);
  const whole = JSON.stringify(pageFiles(await page.evaluate(() => window.dodevozBuild)));
  const end = Date.now() + patience(page, 700);
  do {
    const copy = await page.evaluate(async () => {
      const names = await caches.keys();
      const cache = await caches.open('dodevoz-' + window.dodevozBuild);
      const files = (await cache.keys()).map((r) => new URL(r.url).pathname.slice(1) + new URL(r.url).search);
      return { names, files, controlled: navigator.serviceWorker.controller !== null };
    });
    if (JSON.stringify([...copy.files].sort()) === whole && copy.controlled) return copy;
    await new Promise((done) => setTimeout(done, 50));
  } while (Date.now() < end);
  throw new Error('the page made no offline copy of itself');
}

// Takes the network away (the server stops, the browser goes offline) and loads the page again.
async function reloadOffline(page, server) {
  server.close();
  await page.context().setOffline(true);
  await page.reload();
  await waitForGame(page);
}

describe('the dodevoz page on a phone', () => {
  const web = servePageToBrowser({ '/native/': workDir });

  for (const [held, viewport] of PHONES) {
    test(`held ${held} (${viewport.width} x ${viewport.height}): the on-screen keys lead from the notice page into a game, labelled for each screen, and the picture fills the screen`, async () => {
      const context = await phoneContext(web.browser, viewport);
      const page = await openGame(context, web.server.url);
      await waitForState(page, (s) => s.screen === 'notice');
      assert.match(await page.locator('#hint').textContent(), /Tap SPACE to begin/);
      await assertFits(page, viewport);

      // The first touch starts the sound, even one the notice page does nothing with.
      assert.equal((await page.evaluate(() => window.dodevozStats())).sound, 0);
      const middle = await canvasPoint(page, 320, 100, 400);
      await page.touchscreen.tap(middle.x, middle.y);
      await page.waitForFunction(() => window.dodevozStats().sound === 1);

      await tapKey(page, 'SPACE');
      let s = await waitForState(page, (s) => s.screen === 'title' && s.videoType === 2);
      for (const name of ['SPACE', 'ESC', 'ENTER', '+', '-', 'F1', 'F2', 'F3', 'F4', 'F5', 'F6', 'F7', 'F8', 'F9', 'F10']) {
        assert.equal(await key(page, name).count(), 1, `no key named ${name}`);
        assert.ok(await key(page, name).isVisible(), `${name} is hidden`);
      }
      await assertKeySays(page, 'F1', 'Layout');
      await assertKeySays(page, 'F10', 'Help');
      assert.equal(await key(page, 'a').isVisible(), false, 'the title screen reads no letters');
      await tapKey(page, '-');
      s = await waitForState(page, (s) => s.alphabetSize === 25);
      await tapKey(page, 'F2');
      s = await waitForState(page, (s) => s.extrasOn === 0);
      await page.waitForFunction(() => window.dodevozStats().audio.sounding > 0);  // the title's sweep

      await tapKey(page, 'SPACE');
      s = await waitForState(page, (s) => s.screen === 'play');
      assert.equal(s.alphabetSize, 25);
      await assertKeySays(page, 'F7', 'Load');
      await assertKeySays(page, 'F8', 'Save');
      await assertKeySays(page, 'F2', 'Comp. go');
      await waitFrames(page, 10);
      await assertFits(page, viewport);

      // Turned, the page fits itself to the other way round, without a reload.
      const turned = { width: viewport.height, height: viewport.width };
      await page.setViewportSize(turned);
      await waitFrames(page, 3);
      await assertFits(page, turned);
      assert.equal((await state(page)).screen, 'play');
      await assertNoKeyboard(page);
      await context.close();
    });

    test(`held ${held}: a held finger opens the menu and lifting it on "Load Maze" loads a maze named on the on-screen letters; a drag moves the pointer; a tap plays a letter and the computer answers`, async () => {
      const context = await phoneContext(web.browser, viewport);
      const page = await openGame(context, web.server.url);
      await startGameByTouch(page);
      await waitFrames(page, 20);
      const finger = await fingerOf(page);

      // Held still, the finger is the right button: the menu opens and follows it; lifted over
      // its fifth item, " Load Maze    (F7)", it opens the load prompt.
      await finger.down(await canvasPoint(page, 300, 200, 350));
      await waitForState(page, (s) => s.screen === 'menu');
      await finger.move(await canvasPoint(page, 100, 5 * 14 + 7, 350));
      let s = await waitFrames(page, 5);
      assert.equal(s.text[5].substring(1, 2), '*');
      assert.match(s.text[5], /Load Maze/);
      await finger.up();
      await waitForState(page, (s) => s.screen === 'lineInput');

      // The letters are there for the prompt; the maze's name typed on them loads it.
      await key(page, 'q').waitFor({ state: 'visible', timeout: patience(page, 140) });
      assert.ok(await key(page, 'BACKSPACE').isVisible());
      await assertKeySays(page, 'ENTER', 'OK');
      await assertFits(page, viewport, false);
      await tapKeys(page, ['b', 'i', 'x', 'BACKSPACE', 'g', '1', 'ENTER']);
      s = await waitForState(page, (s, want) => s.screen === 'play' && want.every((v, e) => e === 0 || s.board[e] === v),
                             mazeCells('big1'));
      assert.equal(s.bigGlyphs, 1);
      await key(page, 'q').waitFor({ state: 'hidden', timeout: patience(page, 140) });  // the play loop reads no letters
      await waitFrames(page, 10);

      // A drag moves the pointer, and lifting the finger after it clicks nothing: the picture is
      // the native program's after the same maze and a pointer moved to the same place.
      await finger.down(await canvasPoint(page, 100, 100, 350));
      for (let step = 1; step <= 5; step++) {
        await finger.move(await canvasPoint(page, 100 + 20 * step, 100 + 10 * step, 350));
        await waitFrames(page, 1);
      }
      await finger.up();
      await waitFrames(page, 10);
      const native = await runNative('touch-pointer', 'key v\nkey SPACE\nkey F7\nkeys big1\nkey ENTER\nwait 400\nmouse 200 150 none\nwait 5\n');
      assertSamePicture(await compareWithNative(page, native.shot));
      s = await state(page);
      assert.deepEqual(s.board, native.state.board);

      // A tap on a letter of the board is that letter's move; the computer answers.
      const cell = playArea(s).find((c) => c.code >= 1 && c.code <= 26 && c.row >= 3);
      const cellsOfLetter = playArea(s).filter((c) => c.code === cell.code);
      const at = await cellPoint(page, cell);
      await page.touchscreen.tap(at.x, at.y);
      await waitForTurn(page, cell.code, cellsOfLetter);
      await assertNoKeyboard(page);
      await context.close();
    });
  }

  test('two fingers: a pinch neither zooms nor scrolls the page, and a tap with two fingers plays the letter under the first', async () => {
    const context = await phoneContext(web.browser, PHONES[0][1]);
    const page = await openGame(context, web.server.url);
    await startGameByTouch(page);
    let s = await waitForState(page, (s) => s.screen === 'play' && s.bigGlyphs === 1);
    await waitFrames(page, 20);
    const fingers = await fingerOf(page);

    // A pinch spreading out over the picture: nothing for the page, and no click for the game.
    const a = await canvasPoint(page, 300, 150, 350), b = await canvasPoint(page, 340, 190, 350);
    await fingers.down(a);
    await fingers.down(a, b);
    for (let step = 1; step <= 5; step++) {
      await fingers.move({ x: a.x - 8 * step, y: a.y - 8 * step }, { x: b.x + 8 * step, y: b.y + 8 * step });
    }
    await fingers.up();
    const cursor = [s.editCol, s.editRow];
    s = await waitFrames(page, 10);
    assert.deepEqual([s.editCol, s.editRow], cursor, 'a pinch clicked');
    assert.equal(s.sideToMove, 1);
    assert.ok(!s.text[4].includes('I take'), 'a pinch played a move');
    assert.deepEqual(await page.evaluate(() => [window.visualViewport.scale, window.scrollX, window.scrollY]), [1, 0, 0]);

    // The first finger on a letter, a second one on a cell without a letter (a click there would
    // move the edit cursor to it), lifted together: the first finger's letter is played, and the
    // edit cursor stands where it picked.
    const letter = playArea(s).find((c) => c.code >= 1 && c.code <= 26 && c.row >= 3);
    const other = playArea(s).find((c) => (c.code < 1 || c.code > 26) && c.row >= 3 && c.col !== letter.col);
    await fingers.down(await cellPoint(page, letter));
    await fingers.down(await cellPoint(page, letter), await cellPoint(page, other));
    await fingers.up();
    s = await waitForTurn(page, letter.code, playArea(s).filter((c) => c.code === letter.code));
    assert.deepEqual([s.editCol, s.editRow], [letter.col, letter.row]);
    await assertNoKeyboard(page);
    await context.close();
  });

  test('edit mode shows the letters, the digits and the cursor keys, and they edit the maze', async () => {
    const context = await phoneContext(web.browser, PHONES[0][1]);
    const page = await openGame(context, web.server.url);
    await startGameByTouch(page);
    await tapKey(page, 'F6');
    let s = await waitForState(page, (s) => s.screen === 'edit');
    assert.deepEqual([s.editCol, s.editRow], [10, 10]);
    await assertKeySays(page, 'F4', 'Gelig.');
    await assertFits(page, PHONES[0][1], false);
    for (const [name, col, row] of [['LEFT', 9, 10], ['UP', 9, 9], ['PGDN', 10, 10], ['RIGHT', 11, 10]]) {
      await tapKey(page, name);
      await waitForState(page, (s, want) => s.editCol === want[0] && s.editRow === want[1], [col, row]);
    }
    await tapKey(page, '0');  // a ball at (11, 10)
    s = await waitForState(page, (s) => s.editCol === 11 && s.board[10 * 40 + 11] === 29);
    await tapKeys(page, ['DOWN', 'z']);
    s = await waitForState(page, (s) => s.editRow === 11 && s.board[11 * 40 + 11] === 26);
    await tapKey(page, 'ENTER');
    await waitForState(page, (s) => s.screen === 'play' && s.editMode === 0);
    await key(page, 'UP').waitFor({ state: 'hidden', timeout: patience(page, 140) });
    await assertFits(page, PHONES[0][1]);
    await assertNoKeyboard(page);
    await context.close();
  });

  test('the manifest is valid, names the page and its icons, and the icons are PNG pictures of their sizes', async () => {
    const context = await phoneContext(web.browser, PHONES[0][1]);
    const page = await openGame(context, web.server.url);
    const href = await page.evaluate(() => document.querySelector('link[rel="manifest"]').href);
    const response = await fetch(href);
    assert.equal(response.status, 200);
    const manifest = JSON.parse(await response.text());
    assert.equal(manifest.name, 'DODEVOZ');
    assert.equal(manifest.short_name, 'DODEVOZ');
    assert.equal(manifest.display, 'standalone');
    assert.match(manifest.orientation, /^landscape/);
    assert.match(manifest.theme_color, /^#[0-9a-f]{6}$/i);
    assert.match(manifest.background_color, /^#[0-9a-f]{6}$/i);
    assert.equal(new URL(manifest.start_url, href).href, web.server.url);
    const sizes = manifest.icons.map((icon) => icon.sizes).sort();
    assert.deepEqual(sizes, ['192x192', '512x512']);
    for (const icon of manifest.icons) {
      const picture = await fetch(new URL(icon.src, href));
      assert.equal(picture.status, 200, icon.src);
      assert.equal(icon.type, 'image/png');
      const bytes = Buffer.from(await picture.arrayBuffer());
      assert.deepEqual([...bytes.subarray(0, 8)], [0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a], `${icon.src} is no PNG`);
      const [size] = icon.sizes.split('x').map(Number);
      assert.deepEqual([bytes.readUInt32BE(16), bytes.readUInt32BE(20)], [size, size], icon.src);
    }
    assert.deepEqual(page.errors, []);
    await context.close();
  });

  test('offline: after one visit the page loads with the network gone, shows the notice page and starts a game', async () => {
    const own = await startServer();
    const context = await phoneContext(web.browser, PHONES[1][1]);
    const page = await openGame(context, own.url);
    const build = await page.evaluate(() => window.dodevozBuild);
    assert.match(build, /^[0-9a-f]{16}$/);
    const copy = await waitForOfflineCopy(page);
    assert.deepEqual(copy.names, [`dodevoz-${build}`]);
    assert.deepEqual(copy.files.sort(), pageFiles(build));
    for (const file of ['dodevoz.js?v=' + build, 'dodevoz.wasm?v=' + build, 'web_page.js?v=' + build,
                        'onscreen_keys.js?v=' + build, 'icon-192.png', 'icon-512.png', 'index.html',
                        'manifest.webmanifest']) {
      assert.ok(copy.files.includes(file), file);
    }

    await reloadOffline(page, own);
    assert.equal(await page.evaluate(() => window.dodevozBuild), build);
    await startGameByTouch(page);
    assert.deepEqual(page.errors, []);
    await context.close();
  });

  test('a new build replaces the offline copy at the next visit, whole: its page, script and program, and the old copy is gone', async () => {
    const own = await startServer();
    const context = await phoneContext(web.browser, PHONES[0][1]);
    const first = await openGame(context, own.url);
    const old = await first.evaluate(() => window.dodevozBuild);
    await waitForOfflineCopy(first);
    await first.close();

    // The next build: the same files under another build's name.
    const next = 'feedfacefeedface';
    own.rewrite = (name, bytes) =>
      name === 'index.html' || name === 'sw.js' ? Buffer.from(bytes.toString().replaceAll(old, next)) : bytes;
    const second = await openGame(context, own.url);
    assert.equal(await second.evaluate(() => window.dodevozBuild), next);
    const copy = await waitForOfflineCopy(second);
    const end = Date.now() + patience(second, 350);
    while ((await second.evaluate(() => caches.keys())).length > 1 && Date.now() < end) {
      await new Promise((done) => setTimeout(done, 50));
    }
    assert.deepEqual(await second.evaluate(() => caches.keys()), [`dodevoz-${next}`]);
    assert.ok(copy.files.includes(`dodevoz.wasm?v=${next}`) && copy.files.includes(`dodevoz.js?v=${next}`));

    await reloadOffline(second, own);
    await waitForState(second, (s) => s.screen === 'notice');
    assert.equal(await second.evaluate(() => window.dodevozBuild), next);
    assert.deepEqual(second.errors, []);
    await context.close();
  });

  test('with a mouse the page shows no on-screen keys; on a touch screen they go once a real key is pressed', async () => {
    const desktop = await openGame(web.browser, web.server.url);
    await waitForState(desktop, (s) => s.screen === 'notice');
    assert.ok(await desktop.locator('#keys button').count() > 40, 'the page has no on-screen keys at all');
    assert.equal(await desktop.locator('#keys').isVisible(), false);
    assert.match(await desktop.locator('#hint').textContent(), /Press SPACE to begin/);
    await desktop.close();

    const context = await phoneContext(web.browser, PHONES[1][1]);
    const page = await openGame(context, web.server.url);
    await waitForState(page, (s) => s.screen === 'notice');
    assert.ok(await key(page, 'SPACE').isVisible());
    await page.keyboard.press('v');
    await waitForState(page, (s) => s.screen === 'title');
    assert.equal(await page.locator('#keys').isVisible(), false);
    assert.ok(await page.locator('h1').isVisible());
    assert.match(await page.locator('#hint').textContent(), /Press SPACE to begin/);
    const l = await pageLayout(page);
    assert.ok(l.canvas.top >= 0 && l.canvas.bottom <= l.innerHeight && l.scrollHeight <= l.innerHeight);
    // Touches after that keep them away: the player has a keyboard.
    const middle = await canvasPoint(page, 320, 100, 350);
    await page.touchscreen.tap(middle.x, middle.y);
    await waitFrames(page, 5);
    assert.equal(await page.locator('#keys').isVisible(), false);
    assert.deepEqual(page.errors, []);
    await context.close();
  });
});

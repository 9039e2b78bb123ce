// Measurements of the web page (not a test: it prints numbers and checks nothing).
//   node bench/web/page_measure.mjs
// The download size, the time from loading the page to the notice page, the frame clock over ten
// seconds at 70 and 60 Hz, the page's share of the processor while it waits for keys, and the
// computer's IQ 2 move in the browser against the native program (which needs
// build/bench/bench_computer_move, or DODEVOZ_BENCH), and resuming 30 minutes of play on the page
// (the log made by build/bench/bench_play_log, or DODEVOZ_BENCH_PLAY_LOG).
import { execFileSync } from 'node:child_process';
import { readdirSync, readFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';

import { gzipSize, launchBrowser, openGame, sourceDir, startServer, waitForState, webBenchDir,
         webDir } from '../../tests/web/harness.mjs';

const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];
const round = (v, digits = 1) => Number(v.toFixed(digits));

const server = await startServer({ '/bench/': webBenchDir });
const browser = await launchBrowser();

// ---- Download size ---------------------------------------------------------------------------
{
  const files = readdirSync(webDir).sort();  // the page, its scripts, program, offline copy and icons
  const sizes = Object.fromEntries(files.map((f) => [f, gzipSize(join(webDir, f))]));
  const total = Object.values(sizes).reduce((a, b) => a + b, 0);
  console.log('download, gzip -9 bytes:', JSON.stringify(sizes), 'total', total);
}

// ---- Load to the notice page -----------------------------------------------------------------
{
  const times = [];
  for (let i = 0; i < 7; i++) {
    const page = await browser.newPage({ viewport: { width: 1024, height: 800 } });
    await page.goto(server.url, { waitUntil: 'commit' });
    const t = await page.evaluate(() => new Promise((resolve) => {
      const poll = () => {
        const s = typeof window.dodevozState === 'function' && window.dodevozPicture && window.dodevozPicture()
          ? window.dodevozState() : null;
        if (s && s.screen === 'notice' && s.text.some((row) => row.trim() !== '')) resolve(performance.now());
        else setTimeout(poll, 2);
      };
      poll();
    }));
    times.push(t);
    await page.close();
  }
  console.log('navigation to the notice page drawn, ms: median', round(median(times)),
              'all', times.map((t) => round(t)).join(' '));
}

// ---- The frame clock over ten seconds --------------------------------------------------------
for (const [key, rate] of [['v', 70], ['e', 60]]) {
  const page = await openGame(browser, server.url);
  await waitForState(page, (s) => s.screen === 'notice');
  await page.keyboard.press(key);
  await waitForState(page, (s) => s.screen === 'title');
  await page.waitForTimeout(1000);
  const sample = () => page.evaluate(() => ({ t: performance.now(), s: window.dodevozState(), stats: window.dodevozStats() }));
  const a = await sample();
  await page.waitForTimeout(10000);
  const b = await sample();
  const seconds = (b.t - a.t) / 1000;
  const frames = b.stats.frameNow - a.stats.frameNow;
  const late = b.stats.lateFrames - a.stats.lateFrames;
  const buckets = b.stats.lateBuckets.map((n, i) => n - a.stats.lateBuckets[i]);
  const bounds = b.stats.lateBoundsUs.map((us) => `<=${us / 1000}ms`).concat(['more']);
  console.log(`frame clock at ${rate} Hz: ${frames} frames in ${round(seconds, 3)} s = ${round(frames / seconds, 3)} Hz`,
              `(${round((frames / seconds / rate - 1) * 1e6, 0)} ppm);`,
              `wake-ups after frame starts: ${late}, mean late ${round((b.stats.lateSumUs - a.stats.lateSumUs) / Math.max(1, late) / 1000, 3)} ms,`,
              `by lateness ${JSON.stringify(Object.fromEntries(bounds.map((k, i) => [k, buckets[i]])))};`,
              `machine clock held back ${round((b.stats.lostUs - a.stats.lostUs) / 1000, 1)} ms`,
              `(it ran at ${round(((b.stats.machineUs - a.stats.machineUs) / 1000 / (b.t - a.t) - 1) * 1e6, 0)} ppm of the page's clock);`,
              `pictures drawn ${b.stats.framesShown - a.stats.framesShown}`);
  await page.close();
}

// ---- The page's share of the processor -------------------------------------------------------
// The main thread's busy time (Chromium's TaskDuration) while the game waits for a key.
{
  const page = await openGame(browser, server.url);
  const cdp = await page.context().newCDPSession(page);
  await cdp.send('Performance.enable');
  const busy = async () => (await cdp.send('Performance.getMetrics')).metrics.find((m) => m.name === 'TaskDuration').value;
  await waitForState(page, (s) => s.screen === 'notice');
  const shares = [];
  for (const [label, key] of [['notice page', null], ['title screen (animated)', 'v'], ['play screen', 'Space']]) {
    if (key) {
      await page.keyboard.press(key);
      await page.waitForTimeout(2500);
    }
    const a = await busy();
    await page.waitForTimeout(5000);
    shares.push(`${label} ${round((await busy() - a) / 5 * 100)}%`);
  }
  console.log('main thread busy while waiting for a key:', shares.join(', '));
  await page.close();
}

// ---- The computer's IQ 2 move ----------------------------------------------------------------
// The same positions natively (bench/computer_move.cpp) and in the browser (the web bench page).
{
  const page = await browser.newPage();
  await page.goto(`${server.url}bench/bench.html`);
  await page.waitForFunction(() => window.dodevozBench, null, { timeout: 120000 });
  const web = await page.evaluate(() => window.dodevozBench);
  await page.close();
  const benchProgram = process.env.DODEVOZ_BENCH ?? join(sourceDir, 'build', 'bench', 'bench_computer_move');
  const output = execFileSync(benchProgram, ['--benchmark_filter=Iq2Big', '--benchmark_format=json',
                                             '--benchmark_min_time=0.5'], { encoding: 'utf8' });
  const native = Object.fromEntries(JSON.parse(output).benchmarks.map((b) => [b.name, b.real_time]));
  console.log('IQ 2 on the native benchmark\'s sixteen big boards, microseconds a call:',
              `lookahead browser ${round(web.lookaheadIq2BigUs)} native ${round(native.BM_LookaheadIq2Big)}`,
              `(${round(web.lookaheadIq2BigUs / native.BM_LookaheadIq2Big, 2)}x);`,
              `whole move drawn browser ${round(web.computerMoveIq2BigUs)} native ${round(native.BM_ComputerMoveIq2Big)}`,
              `(${round(web.computerMoveIq2BigUs / native.BM_ComputerMoveIq2Big, 2)}x)`);
}

// ---- Resuming 30 minutes of play --------------------------------------------------------------
// The native benchmark's log of 30 minutes of play, put in the page's storage as the page keeps
// it, then a new visit: the time from navigation to the end of the replay at full speed.
{
  const logFile = join(tmpdir(), 'dodevoz-measure-resume.log');
  const benchProgram = process.env.DODEVOZ_BENCH_PLAY_LOG ?? join(sourceDir, 'build', 'bench', 'bench_play_log');
  const output = execFileSync(benchProgram, ['--benchmark_filter=Resume30', '--benchmark_format=json'],
                              { encoding: 'utf8', env: { ...process.env, DODEVOZ_RESUME_LOG: logFile } });
  const native = JSON.parse(output).benchmarks[0].real_time;
  const log = readFileSync(logFile, 'utf8');
  const context = await browser.newContext();
  const page = await openGame(context, server.url);
  await page.evaluate((text) => new Promise((resolve, reject) => {
    const request = indexedDB.open('dodevoz-play', 1);
    request.onupgradeneeded = () => request.result.createObjectStore('log', { autoIncrement: true });
    request.onsuccess = () => {
      const transaction = request.result.transaction('log', 'readwrite');
      transaction.objectStore('log').clear();
      transaction.objectStore('log').add(text);
      transaction.oncomplete = () => { request.result.close(); resolve(); };
      transaction.onerror = () => reject(transaction.error);
    };
  }), log.replace(/end closed\n$/, ''));
  const times = [];
  for (let i = 0; i < 3; i++) {
    await page.reload({ waitUntil: 'commit' });
    await page.waitForFunction(() => {
      try {
        return window.dodevozStats().resumedAtUs > 0;
      } catch (e) {
        return false;  // the program is not there yet
      }
    }, null, { timeout: 120000, polling: 20 });
    times.push(await page.evaluate(() => window.dodevozStats().resumedAtUs / 1000));
    // The resumed game's own log took the old one's place; put the 30 minutes back.
    await page.evaluate(() => new Promise((resolve) => setTimeout(resolve, 1500)));
  }
  console.log(`resuming 30 minutes of play (${log.length} bytes of log): page, ms from power-on to the`,
              `game handed over: median ${round(median(times))} all ${times.map((t) => round(t)).join(' ')};`,
              `native ${round(native)} ms`);
  await context.close();
}

await browser.close();
server.close();

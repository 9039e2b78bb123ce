// What the page costs while the game waits for a key (a benchmark: it prints numbers and checks
// nothing): the share of the main thread's time that Chromium spends on tasks (TaskDuration of
// Performance.getMetrics) and on script within them (ScriptDuration), on the notice page, on the
// title screen and in play before the first move, each watched for ten seconds in headless
// Chromium. Also how often the program gave the page its turn (each a wake-up of the program),
// the pictures the page drew and the display refreshes it asked for meanwhile.
//   node bench/web/page_idle.mjs     (after scripts/test-web.sh has built the page and the tests'
//                                     packages)
import { launchBrowser, openGame, startServer, waitForState } from '../../tests/web/harness.mjs';

const kWatchMs = 10000;
const kSettleMs = 2500;
const round = (v, digits = 1) => Number(v.toFixed(digits));

const server = await startServer();
const browser = await launchBrowser();
const page = await openGame(browser, server.url);
// Counts the display refreshes the page asks for, without changing what it does with them.
await page.evaluate(() => {
  const ask = window.requestAnimationFrame.bind(window);
  window.dodevozRefreshesAsked = 0;
  window.requestAnimationFrame = (callback) => {
    window.dodevozRefreshesAsked++;
    return ask(callback);
  };
});
const cdp = await page.context().newCDPSession(page);
await cdp.send('Performance.enable');
const sample = async () => {
  const { metrics } = await cdp.send('Performance.getMetrics');
  const byName = Object.fromEntries(metrics.map((m) => [m.name, m.value]));
  const seen = await page.evaluate(() => ({ stats: window.dodevozStats(),
                                            refreshes: window.dodevozRefreshesAsked }));
  return { task: byName.TaskDuration, script: byName.ScriptDuration, ...seen };
};

await waitForState(page, (s) => s.screen === 'notice');
const results = {};
const screens = [['notice', null], ['title', 'v'], ['play', 'Space']];
for (const [screen, key] of screens) {
  if (key) await page.keyboard.press(key);
  await waitForState(page, (s, want) => s.screen === want, screen);
  await page.waitForTimeout(kSettleMs);
  const a = await sample();
  await page.waitForTimeout(kWatchMs);
  const b = await sample();
  const seconds = kWatchMs / 1000;
  results[screen] = {
    busy_pct: round((b.task - a.task) / seconds * 100, 2),
    script_pct: round((b.script - a.script) / seconds * 100, 2),
    yields_per_s: round((b.stats.yields - a.stats.yields) / seconds),
    drawn_per_s: round((b.stats.framesShown - a.stats.framesShown) / seconds),
    refreshes_per_s: round((b.refreshes - a.refreshes) / seconds),
  };
}
for (const [screen, r] of Object.entries(results)) {
  console.log(`${screen}: main thread busy ${r.busy_pct}% (script ${r.script_pct}%),`,
              `the program's yields ${r.yields_per_s}/s, pictures drawn ${r.drawn_per_s}/s,`,
              `display refreshes asked ${r.refreshes_per_s}/s`);
}
console.log(JSON.stringify(results));
await page.close();
await browser.close();
server.close();

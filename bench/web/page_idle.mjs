// What the page costs while the game waits for a key (a benchmark: it prints numbers and checks
// nothing): the share of the main thread's time that Chromium spends on tasks (TaskDuration of
// Performance.getMetrics) and on script within them (ScriptDuration), on the notice page, on the
// title screen and in play before the first move, each watched for ten seconds in headless
// Chromium. Also how often the program gave the page its turn (each a wake-up of the program),
// the pictures the page drew and the display refreshes it asked for meanwhile, and the processor
// time of all of Chromium's processes by kind (its renderer, where the page's threads run, its
// audio and other services, its GPU process), from /proc: what the main thread hands to other
// threads, and the sound output, count there.
//   node bench/web/page_idle.mjs     (after scripts/test-web.sh has built the page and the tests'
//                                     packages)
import { readdirSync, readFileSync } from 'node:fs';
import { launchBrowser, openGame, startServer, waitForState } from '../../tests/web/harness.mjs';

const kWatchMs = 10000;
const kSettleMs = 2500;
const round = (v, digits = 1) => Number(v.toFixed(digits));

// Processor time (clock ticks of user and system time) of each process of the Chromium this
// benchmark started (its descendants: another browser on the machine does not count), by kind.
const kTicksPerSecond = 100;
function chromiumTicks() {
  const processes = [];
  try {
    for (const pid of readdirSync('/proc').filter((name) => /^\d+$/.test(name))) {
      try {
        const fields = readFileSync(`/proc/${pid}/stat`, 'utf8').split(') ')[1].split(' ');
        const command = readFileSync(`/proc/${pid}/cmdline`, 'utf8');
        processes.push({ pid: Number(pid), parent: Number(fields[1]), command,
                         ticks: Number(fields[11]) + Number(fields[12]) });
      } catch {
        // gone meanwhile
      }
    }
  } catch {
    return {};  // no /proc here: the figures are left out
  }
  const ours = new Set([process.pid]);
  for (let grew = true; grew;) {
    grew = false;
    for (const p of processes) {
      if (!ours.has(p.pid) && ours.has(p.parent)) {
        ours.add(p.pid);
        grew = true;
      }
    }
  }
  const byPid = {};
  for (const p of processes) {
    if (p.pid === process.pid || !ours.has(p.pid) || !/chrom/i.test(p.command)) continue;
    byPid[p.pid] = { kind: (p.command.match(/--type=([a-z-]+)/) ?? [null, 'browser'])[1], ticks: p.ticks };
  }
  return byPid;
}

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
  return { task: byName.TaskDuration, script: byName.ScriptDuration, processes: chromiumTicks(),
           ...seen };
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
  const cpu = {};
  for (const [pid, { kind, ticks }] of Object.entries(b.processes)) {
    const used = ticks - (a.processes[pid]?.ticks ?? 0);
    cpu[kind] = round((cpu[kind] ?? 0) + used / kTicksPerSecond / seconds * 100, 2);
  }
  results[screen] = {
    busy_pct: round((b.task - a.task) / seconds * 100, 2),
    script_pct: round((b.script - a.script) / seconds * 100, 2),
    yields_per_s: round((b.stats.yields - a.stats.yields) / seconds),
    drawn_per_s: round((b.stats.framesShown - a.stats.framesShown) / seconds),
    refreshes_per_s: round((b.refreshes - a.refreshes) / seconds),
    sound: b.stats.audio.state,
    cpu_pct: cpu,
  };
}
for (const [screen, r] of Object.entries(results)) {
  console.log(`${screen}: main thread busy ${r.busy_pct}% (script ${r.script_pct}%),`,
              `the program's yields ${r.yields_per_s}/s, pictures drawn ${r.drawn_per_s}/s,`,
              `display refreshes asked ${r.refreshes_per_s}/s; sound output ${r.sound};`,
              `Chromium's processes (% of a core):`,
              Object.entries(r.cpu_pct).map(([kind, pct]) => `${kind} ${pct}`).join(', '));
}
console.log(JSON.stringify(results));
await page.close();
await browser.close();
server.close();

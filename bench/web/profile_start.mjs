// Where a visit's processor time goes up to the first frame: V8's sampling
// profiler over the page, self time summed by function (build the page with
// --profiling-funcs for the names of the game's own functions).
//   node bench/web/profile_start.mjs [SITE_DIR] [--top N]
import { launch, startSite } from '../../tools/web/tests/support.mjs';

const args = process.argv.slice(2);
const dir = args[0] && !args[0].startsWith('--') ? args[0] : undefined;
const top = Number(args[args.indexOf('--top') + 1]) || 40;
const site = await startSite(dir);
const browser = await launch();
try {
  const context = await browser.newContext({ viewport: { width: 844, height: 390 } });
  const page = await context.newPage();
  const cdp = await context.newCDPSession(page);
  await cdp.send('Profiler.enable');
  await cdp.send('Profiler.setSamplingInterval', { interval: 200 });
  await cdp.send('Profiler.start');
  await page.goto(site.url);
  await page.waitForFunction(() => window.caromFirstFrame !== undefined, null, { timeout: 60000 });
  const { profile } = await cdp.send('Profiler.stop');
  const byId = new Map(profile.nodes.map((n) => [n.id, n]));
  const parent = new Map();
  for (const n of profile.nodes) for (const c of n.children || []) parent.set(c, n.id);
  const self = new Map(), total = new Map();
  const dt = profile.timeDeltas;
  profile.samples.forEach((id, i) => {
    const ms = (dt[i + 1] ?? 0) / 1000;
    const n = byId.get(id);
    const name = n.callFrame.functionName || '(anonymous)';
    self.set(name, (self.get(name) || 0) + ms);
    const seen = new Set();
    for (let at = id; at !== undefined; at = parent.get(at)) {
      const nm = byId.get(at).callFrame.functionName || '(anonymous)';
      if (seen.has(nm)) continue;
      seen.add(nm);
      total.set(nm, (total.get(nm) || 0) + ms);
    }
  });
  const show = (m) => [...m].sort((a, b) => b[1] - a[1]).slice(0, top).map(([n, t]) => `${t.toFixed(1).padStart(8)} ms ${n.slice(0, 110)}`).join('\n');
  console.log('self:\n' + show(self) + '\n\ntotal:\n' + show(total));
} finally {
  await browser.close();
  site.server.close();
}

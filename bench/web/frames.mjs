// What a running screen's frames do on the main thread, with the processor
// throttled: V8's sampling profiler over 4 s of the menu (or, with --map, the
// level map), self and total time by function (build the page with
// --profiling-funcs for the names of the game's own functions); or, with
// --trace, a trace of 3 s, the main thread's events summed by name. Both per
// animation frame.
//   node bench/web/frames.mjs [SITE_DIR] [--map] [--trace] [--throttle R] [--top N]
import { launch, runNative, sceneInstance, startSite, toPage } from '../../tools/web/tests/support.mjs';

const args = process.argv.slice(2);
const dir = args[0] && !args[0].startsWith('--') ? args[0] : undefined;
const opt = (name, d) => (args.includes(name) ? Number(args[args.indexOf(name) + 1]) : d);
const top = opt('--top', 40), throttle = opt('--throttle', 6);
const sleep = (ms) => new Promise((ok) => setTimeout(ok, ms));

async function profile(page, cdp) {
  await cdp.send('Profiler.enable');
  await cdp.send('Profiler.setSamplingInterval', { interval: 500 });
  const f0 = await page.evaluate(() => window.caromAnimationFrames);
  await cdp.send('Profiler.start');
  await sleep(4000);
  const { profile: p } = await cdp.send('Profiler.stop');
  const frames = (await page.evaluate(() => window.caromAnimationFrames)) - f0;
  const byId = new Map(p.nodes.map((n) => [n.id, n]));
  const parent = new Map();
  for (const n of p.nodes) for (const c of n.children || []) parent.set(c, n.id);
  const self = new Map(), total = new Map();
  const name = (n) => n.callFrame.functionName || '(anonymous)';
  p.samples.forEach((id, i) => {
    const ms = (p.timeDeltas[i + 1] ?? 0) / 1000;
    self.set(name(byId.get(id)), (self.get(name(byId.get(id))) || 0) + ms);
    const seen = new Set();
    for (let at = id; at !== undefined; at = parent.get(at)) {
      const nm = name(byId.get(at));
      if (!seen.has(nm)) { seen.add(nm); total.set(nm, (total.get(nm) || 0) + ms); }
    }
  });
  const show = (m) => [...m].sort((a, b) => b[1] - a[1]).slice(0, top)
    .map(([n, t]) => `${(t / frames).toFixed(3).padStart(8)} ms/frame ${n.slice(0, 110)}`).join('\n');
  console.log(`${frames} animation frames\nself:\n${show(self)}\n\ntotal:\n${show(total)}`);
}

async function trace(cdp) {
  const events = [];
  cdp.on('Tracing.dataCollected', (d) => events.push(...d.value));
  const done = new Promise((ok) => cdp.once('Tracing.tracingComplete', ok));
  await cdp.send('Tracing.start', { categories: 'devtools.timeline,disabled-by-default-devtools.timeline,v8,blink,cc,gpu,toplevel',
                                    transferMode: 'ReportEvents' });
  await sleep(3000);
  await cdp.send('Tracing.end');
  await done;
  // The page's renderer: the one whose main thread fired animation frames.
  const mains = events.filter((e) => e.name === 'thread_name' && e.args?.name === 'CrRendererMain');
  const main = mains.find((m) => events.some((e) => e.pid === m.pid && e.tid === m.tid && e.name === 'FireAnimationFrame'));
  const on = events.filter((e) => e.pid === main.pid && e.tid === main.tid && e.ph === 'X' && e.dur);
  const frames = on.filter((e) => e.name === 'FireAnimationFrame').length;
  const sums = {};
  for (const e of on) sums[e.name] = (sums[e.name] || 0) + e.dur / 1000;
  console.log(`${frames} animation frames`);
  console.log(Object.entries(sums).sort((a, b) => b[1] - a[1]).slice(0, top)
    .map(([n, d]) => `${(d / frames).toFixed(3).padStart(8)} ms/frame ${n}`).join('\n'));
}

const site = await startSite(dir);
const browser = await launch();
try {
  const context = await browser.newContext({ viewport: { width: 844, height: 390 } });
  await context.addInitScript(() => {
    window.caromAnimationFrames = 0;
    const tick = () => { window.caromAnimationFrames++; requestAnimationFrame(tick); };
    requestAnimationFrame(tick);
  });
  const page = await context.newPage();
  await page.goto(site.url);
  await page.waitForFunction(() => Module.caromFrames > 200, null, { timeout: 60000 });
  await page.bringToFront();
  if (args.includes('--map')) {
    const play = sceneInstance('rm_menu', 'playButton');
    const view = runNative('wait 160\ndump\n', { display: '844x390' }).dumps[0].view;
    const p = toPage(view, play.x, play.y, 1);
    await page.mouse.click(p.x, p.y, { delay: 50 });
    await sleep(1500);
  }
  const cdp = await context.newCDPSession(page);
  await cdp.send('Emulation.setCPUThrottlingRate', { rate: throttle });
  if (args.includes('--trace')) await trace(cdp);
  else await profile(page, cdp);
} finally {
  await browser.close();
  site.server.close();
}

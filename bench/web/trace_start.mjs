// Where a first visit's time goes up to the first frame: a trace of the
// page's main thread in headless Chromium, summed by event and in the order
// the long ones came.
//   node bench/web/trace_start.mjs [SITE_DIR] [--second]
import { launch, startSite } from '../../tools/web/tests/support.mjs';

const dir = process.argv[2] && !process.argv[2].startsWith('--') ? process.argv[2] : undefined;
const second = process.argv.includes('--second');
const site = await startSite(dir);
const browser = await launch();
try {
  const context = await browser.newContext({ viewport: { width: 844, height: 390 } });
  const page = await context.newPage();
  page.on('console', (m) => console.log('console:', m.text()));
  if (second) {
    await page.goto(site.url);
    await page.waitForFunction(() => window.caromFirstFrame !== undefined, null, { timeout: 60000 });
    await page.evaluate(async () => {
      if (!navigator.serviceWorker) return;
      await navigator.serviceWorker.ready;
      while (!navigator.serviceWorker.controller) await new Promise((ok) => setTimeout(ok, 50));
    });
    await new Promise((ok) => setTimeout(ok, 1500));
  }
  const cdp = await context.newCDPSession(page);
  const events = [];
  cdp.on('Tracing.dataCollected', (d) => events.push(...d.value));
  const done = new Promise((ok) => cdp.once('Tracing.tracingComplete', ok));
  await cdp.send('Tracing.start', { categories: 'devtools.timeline,v8,v8.wasm,disabled-by-default-devtools.timeline,loading,blink.user_timing', transferMode: 'ReportEvents' });
  if (second) await page.reload(); else await page.goto(site.url);
  await page.waitForFunction(() => window.caromFirstFrame !== undefined, null, { timeout: 60000 });
  const first = await page.evaluate(() => window.caromFirstFrame);
  await cdp.send('Tracing.end');
  await done;
  // The renderer's main thread: the thread of the first CrRendererMain.
  const main = events.find((e) => e.name === 'thread_name' && e.args?.name === 'CrRendererMain' &&
    events.some((x) => x.pid === e.pid && x.name === 'TracingStartedInBrowser' || x.pid === e.pid && x.name === 'ResourceSendRequest'));
  const nav = events.find((e) => e.name === 'navigationStart' && e.pid === main?.pid) || events.find((e) => e.name === 'navigationStart');
  const t0 = nav ? nav.ts : Math.min(...events.filter((e) => e.ts).map((e) => e.ts));
  const onMain = events.filter((e) => e.pid === main.pid && e.tid === main.tid && e.ph === 'X' && e.dur);
  const sums = {};
  for (const e of onMain) sums[e.name] = (sums[e.name] || 0) + e.dur / 1000;
  console.log(`first frame at ${first.toFixed(0)} ms`);
  console.log(Object.entries(sums).sort((a, b) => b[1] - a[1]).slice(0, 25).map(([n, d]) => `${d.toFixed(1).padStart(8)} ms ${n}`).join('\n'));
  const tasks = onMain.filter((e) => e.name === 'RunTask' && e.dur > 5000).map((e) => {
    const inner = onMain.filter((x) => x !== e && x.ts >= e.ts && x.ts + x.dur <= e.ts + e.dur && x.dur > 2000)
      .map((x) => `${x.name}${x.args?.data?.url ? ' ' + x.args.data.url.split('/').pop() : ''}${x.args?.data?.functionName ? ' ' + x.args.data.functionName : ''} ${(x.dur / 1000).toFixed(1)}`);
    return `${((e.ts - t0) / 1000).toFixed(0).padStart(6)} +${(e.dur / 1000).toFixed(1)} ms: ${inner.slice(0, 6).join(', ')}`;
  });
  console.log(tasks.join('\n'));
  for (const e of events.filter((x) => x.pid === main.pid && x.name === 'ResourceSendRequest')) {
    console.log(`${((e.ts - t0) / 1000).toFixed(0).padStart(6)} ${e.name} ${(e.args?.data?.url || e.args?.data?.requestId || '').toString().split('/').pop()}`);
  }
} finally {
  await browser.close();
  site.server.close();
}

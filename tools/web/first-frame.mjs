// Times the web version's start: from navigation to the first frame drawn,
// over several fresh loads (no cache, no service worker), in headless
// Chromium on this machine, served from 127.0.0.1.
//   node tools/web/first-frame.mjs [LOADS]
import { launch, openGame, startSite } from './tests/support.mjs';

const loads = Number(process.argv[2] || 5);
const site = await startSite();
const browser = await launch();
const times = [];
try {
  for (let i = 0; i < loads; i++) {
    const context = await browser.newContext({ viewport: { width: 1080, height: 720 }, serviceWorkers: 'block' });
    const page = await openGame(context, site.url);
    times.push(await page.evaluate(() => window.caromFirstFrame));
    await context.close();
  }
} finally {
  await browser.close();
  site.server.close();
}
times.sort((a, b) => a - b);
console.log(`first frame after ${times.map((t) => Math.round(t)).join(', ')} ms; median ${Math.round(times[times.length >> 1])} ms`);

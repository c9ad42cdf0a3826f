// Times the web version's start: from navigation to the first frame drawn,
// over several first visits (a fresh profile each: the service worker is
// installed on the way) and the second visit of each, in headless Chromium
// on this machine, served from 127.0.0.1.
//   node tools/web/first-frame.mjs [LOADS]
import { gotoGame, launch, openGame, startSite } from './tests/support.mjs';

const loads = Number(process.argv[2] || 5);
const site = await startSite();
const browser = await launch();
const first = [], second = [];
try {
  for (let i = 0; i < loads; i++) {
    const context = await browser.newContext({ viewport: { width: 1080, height: 720 } });
    const page = await openGame(context, site.url);
    first.push(await page.evaluate(() => window.caromFirstFrame));
    await gotoGame(page, site.url, 'reload');
    second.push(await page.evaluate(() => window.caromFirstFrame));
    await context.close();
  }
} finally {
  await browser.close();
  site.server.close();
}
for (const [name, times] of [['first visit', first], ['second visit', second]]) {
  times.sort((a, b) => a - b);
  console.log(`${name}: first frame after ${times.map((t) => Math.round(t)).join(', ')} ms; ` +
              `median ${Math.round(times[times.length >> 1])} ms`);
}

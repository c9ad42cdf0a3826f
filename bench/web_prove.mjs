// bench/web_prove.sh's timing: node bench/web_prove.mjs RUNS LEVEL_FILE ...
// Each level is handed to the page's Prove (web/prove.mjs) as the game hands
// it, on a 720x480 page, so its proof covers the four shapes alone.
import { readFileSync } from 'node:fs';
import { basename } from 'node:path';

import { launch, openGame, startSite } from '../tools/web/tests/support.mjs';

const [runs, ...files] = process.argv.slice(2);
// CAROM_PROVE_WORKERS: as many workers as that instead of one a core but one (what the game asks for).
const asked = Number(process.env.CAROM_PROVE_WORKERS) || 0;
const site = await startSite();
const browser = await launch();
const context = await browser.newContext({ viewport: { width: 720, height: 480 } });
const median = (v) => [...v].sort((a, b) => a - b)[Math.floor((v.length - 1) / 2)];
try {
  const page = await openGame(context, site.url);
  const workers = asked || await page.evaluate(() => Math.max(1, navigator.hardwareConcurrency - 1));
  console.log(`headless Chromium, ${workers} workers, median of ${runs} proofs`);
  console.log('| level file | median | range | game frames a second while proving |');
  console.log('| --- | ---: | ---: | ---: |');
  for (const file of files) {
    const level = readFileSync(file, 'utf8');
    const times = [], rates = [];
    for (let i = 0; i < Number(runs); ++i) {
      const r = await page.evaluate(async ([text, workers]) => {
        const m = await import(new URL(caromBuild.files['prove.mjs'], document.baseURI).href);
        const frames = Module.caromFrames, t0 = performance.now();
        await m.prove({ files: caromBuild.files, level: text, width: 720, height: 480, workers });
        const s = (performance.now() - t0) / 1000;
        return { s, rate: (Module.caromFrames - frames) / s };
      }, [level, workers]);
      times.push(r.s);
      rates.push(r.rate);
    }
    const f = (s) => s.toFixed(2);
    console.log(`| \`${basename(file)}\` | ${f(median(times))} s | ${f(Math.min(...times))} – ${f(Math.max(...times))} s | ` +
                `${median(rates).toFixed(0)} |`);
  }
} finally {
  await browser.close();
  site.server.close();
}

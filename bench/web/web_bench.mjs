// The browser benchmark: the game's page against the bare SDL program of
// bench/web/ (bare_web.cpp, the same libraries and flags), side by side in one
// run of headless Chromium, served from 127.0.0.1:
//
// - the first frame: from navigation to the first frame drawn, on a first
//   visit (a fresh profile, nothing cached) and on the second visit of the
//   same profile (the game's offline copy installed by then);
// - the bytes downloaded: up to the first frame, and in all by the time the
//   page has settled (the game's offline copy and what it fetches after its
//   first frame);
// - the frame rate with the processor throttled (6× unless told), on the
//   menu, the level map sliding from page to page and level 35 with a shot
//   every four seconds, at 844×390, one pixel a point: animation frames a
//   second, game frames a second and the main thread's busy time a frame.
//
//   node bench/web/web_bench.mjs [--loads N] [--seconds S] [--throttle R] [--screens menu,map,level35]
//                                [--site DIR] [--before DIR] [--json FILE] [--write]
//
// --site measures another build of the game's site than build-web/site;
// --before DIR measures an older build's site too, in the same turns.
//
// Needs the site (tools/web/build.sh), the bare program's folder (cmake
// --build --preset web --target carom_bare_web) and the native game (for
// where the buttons are); bench/web/run.sh builds them all. --write puts the
// figures into docs/performance.md, between the lines that mark its part.
// It reports; it never fails on a figure.
import { createHash } from 'node:crypto';
import { mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { cpus, loadavg, tmpdir } from 'node:os';
import { join } from 'node:path';
import { setTimeout as sleep } from 'node:timers/promises';
import { parseArgs } from 'node:util';

import { launch, root, runNative, sceneInstance, startSite, toPage } from '../../tools/web/tests/support.mjs';

const { values: opt } = parseArgs({ options: {
  loads: { type: 'string', default: '7' }, seconds: { type: 'string', default: '5' },
  throttle: { type: 'string', default: '6' }, json: { type: 'string', default: '' },
  screens: { type: 'string', default: 'menu,map,level35' }, write: { type: 'boolean', default: false },
  site: { type: 'string', default: '' }, before: { type: 'string', default: '' }, rounds: { type: 'string', default: '2' },
} });
const loads = Number(opt.loads), seconds = Number(opt.seconds), throttle = Number(opt.throttle);
const viewport = { width: 844, height: 390 };
const say = (...a) => console.error('web_bench:', ...a);

// The bare program's folder as a site: its files named by their content, as
// the game's are, so that both may be kept by the browser's cache alike.
function bareSite() {
  const from = join(root, 'build-web/bench');
  const dir = mkdtempSync(join(tmpdir(), 'carom-bare-site-'));
  const named = {};
  for (const f of ['bare.js', 'bare.wasm']) {
    const data = readFileSync(join(from, f));
    named[f] = f.replace('.', `.${createHash('sha256').update(data).digest('hex').slice(0, 16)}.`);
    writeFileSync(join(dir, named[f]), data);
  }
  writeFileSync(join(dir, 'index.html'), readFileSync(join(from, 'index.html'), 'utf8')
    .replace('@BARE_JS@', named['bare.js']).replace('@BARE_WASM@', named['bare.wasm']));
  return dir;
}

// A served site that counts the bytes of every answer's body, and notes
// when each answer was sent whole (`site.answers`: { end, bytes }, the end
// on the machine's clock, which the browser's shares).
async function countedSite(dir) {
  const site = await startSite(dir);
  site.bytes = 0;
  site.answers = [];
  site.server.on('request', (req, res) => {
    let bytes = 0;
    for (const m of ['write', 'end']) {
      const orig = res[m].bind(res);
      res[m] = (chunk, ...rest) => {
        if (chunk && typeof chunk !== 'function') {
          site.bytes += Buffer.byteLength(chunk);
          bytes += Buffer.byteLength(chunk);
        }
        return orig(chunk, ...rest);
      };
    }
    res.on('finish', () => site.answers.push({ end: Date.now(), bytes }));
  });
  return site;
}

const median = (v) => { const s = [...v].sort((a, b) => a - b); return s.length ? s[s.length >> 1] : NaN; };

async function firstFrame(page, timeout = 60000) {
  await page.waitForFunction(() => window.caromFirstFrame !== undefined, null, { timeout, polling: 10 });
  return page.evaluate(() => window.caromFirstFrame);
}

// The game's offline copy in charge, as on a real second visit.
async function offlineReady(page) {
  await page.evaluate(async () => {
    if (!navigator.serviceWorker) return;
    await navigator.serviceWorker.ready;
    while (!navigator.serviceWorker.controller) await new Promise((ok) => setTimeout(ok, 50));
  });
}

// One first visit and its second visit.
async function visits(browser, site, game) {
  const context = await browser.newContext({ viewport });
  const page = await context.newPage();
  page.on('pageerror', (e) => say('page error:', e.message));
  try {
    site.bytes = 0;
    site.answers = [];
    await page.goto(site.url);
    const first = await firstFrame(page);
    // The bodies the server had sent whole by the page's first frame (what
    // it has sent by the time this is read may hold files asked for after
    // it). The server's count, as the page's own resource timing leaves out
    // what its workers fetch.
    const firstAt = await page.evaluate(() => performance.timeOrigin + window.caromFirstFrame);
    const firstBytes = site.answers.filter((a) => a.end <= firstAt).reduce((sum, a) => sum + a.bytes, 0);
    if (game) await offlineReady(page);
    await sleep(2000);  // whatever the page fetches after its first frame
    const allBytes = site.bytes;
    site.bytes = 0;
    await page.reload();
    const second = await firstFrame(page);
    const secondBytes = site.bytes;
    return { first, second, firstBytes, allBytes, secondBytes };
  } finally {
    await context.close();
  }
}

// Counts animation frames from the page's start.
const countFrames = () => {
  window.caromAnimationFrames = 0;
  const tick = () => { window.caromAnimationFrames++; requestAnimationFrame(tick); };
  requestAnimationFrame(tick);
};

// Frame rates over `seconds` with the processor throttled, while `drive`
// plays (it is called with the frames run so far until it returns false).
async function rates(page, cdp, drive = null) {
  await cdp.send('Performance.enable');
  const sample = async () => {
    const { metrics } = await cdp.send('Performance.getMetrics');
    const m = Object.fromEntries(metrics.map((x) => [x.name, x.value]));
    const [frames, animation, now] = await page.evaluate(() => [Module.caromFrames, window.caromAnimationFrames, performance.now()]);
    return { frames, animation, now, task: m.TaskDuration, script: m.ScriptDuration };
  };
  await cdp.send('Emulation.setCPUThrottlingRate', { rate: throttle });
  try {
    await sleep(500);
    const a = await sample();
    const until = Date.now() + seconds * 1000;
    while (Date.now() < until) {
      if (drive) await drive();
      else await sleep(100);
    }
    const b = await sample();
    const t = (b.now - a.now) / 1000, n = b.animation - a.animation;
    return { fps: n / t, gameFps: (b.frames - a.frames) / t, taskMs: ((b.task - a.task) * 1000) / n,
             scriptMs: ((b.script - a.script) * 1000) / n };
  } finally {
    await cdp.send('Emulation.setCPUThrottlingRate', { rate: 1 });
  }
}

async function waitFrames(page, n) {
  const start = await page.evaluate(() => Module.caromFrames);
  await page.waitForFunction((until) => Module.caromFrames >= until, start + n, { timeout: 60000, polling: 16 });
}

async function tapAt(page, p) {
  await page.mouse.move(p.x, p.y);
  await page.mouse.down();
  await waitFrames(page, 2);
  await page.mouse.up();
}

const menuFrame = 160, settle = 30, slide = 90;
const play = sceneInstance('rm_menu', 'playButton');
const save = '[Levels]\nLevel=36\n';

// Where the game's screens and buttons are on the page, as the native runner
// has them: the menu's play button, the map's arrows on its first pages, level
// 35's button and the level. Each is { view, at } with `at` in scene pixels.
function places() {
  const display = `${viewport.width}x${viewport.height}`;
  const find = (d, kind, role = '') => {
    const i = d.instances.find((x) => x.kind === kind && (x.role || '') === role);
    if (!i) throw new Error(`no ${kind} ${role} on ${d.scene}`);
    return { x: i.x, y: i.y };
  };
  let script = `wait ${menuFrame}\ndump\ntap ${play.x} ${play.y}\nwait ${settle}\ndump\n`;
  const run = () => runNative(script, { display, save }).dumps;
  let d = run();
  const out = { play: { view: d[0].view, at: play }, map: [] };
  // Right twice, each arrow where the runner finds it.
  for (let page = 0; page < 2; page++) {
    const right = find(d[d.length - 1], 'arrowright');
    const left = find(d[d.length - 1], 'arrowleft');
    out.map.push({ view: d[d.length - 1].view, right, left });
    script += `tap ${right.x} ${right.y}\nwait ${slide}\ndump\n`;
    d = run();
  }
  const last = d[d.length - 1];
  out.level35 = { view: last.view, at: find(last, 'levelgotoButton', 'level 35') };
  script += `tap ${out.level35.at.x} ${out.level35.at.y}\nwait ${settle}\ndump\n`;
  d = run();
  if (d[d.length - 1].scene !== 'rm_level35') throw new Error(`the way to level 35 ends in ${d[d.length - 1].scene}`);
  out.level = { view: d[d.length - 1].view };
  return out;
}

async function gameScreen(browser, url, name, v) {
  const context = await browser.newContext({ viewport });
  await context.addInitScript(countFrames);
  const page = await context.newPage();
  page.on('pageerror', (e) => say('page error:', e.message));
  try {
    await page.goto(url);
    await firstFrame(page);
    await page.bringToFront();
    const at = (where, p = where.at) => toPage(where.view, p.x, p.y, 1);
    if (name === 'level35') {
      await page.evaluate((text) => { Module.FS.writeFile('/carom/Levels.ini', text); window.caromStore.changed(); }, save);
      await page.waitForFunction(() => (window.caromSaves || 0) > 0, null, { timeout: 30000 });
      await page.reload();
      await firstFrame(page);
      await page.bringToFront();
    }
    await page.waitForFunction((n) => Module.caromFrames >= n, menuFrame, { timeout: 60000, polling: 50 });
    if (name !== 'menu') {
      await tapAt(page, at(v.play));
      await waitFrames(page, settle);
    }
    if (name === 'level35') {
      for (const m of v.map) {
        await tapAt(page, at(m, m.right));
        await waitFrames(page, slide);
      }
      await tapAt(page, at(v.level35));
      await waitFrames(page, settle);
      const scene = await page.evaluate(() => Module.caromScene);
      if (scene !== 'rm_level35') throw new Error(`level 35 wanted, the game shows ${scene}`);
    }
    const cdp = await context.newCDPSession(page);
    let drive = null;
    if (name === 'map') {
      // Right to the third page and back, a tap every 50 frames (a slide takes 48).
      const first = v.map[0];
      let n = 0;
      drive = async () => {
        const k = n++ % 4;
        await tapAt(page, at(first, k < 2 ? first.right : first.left));
        await waitFrames(page, 48);
      };
    } else if (name === 'level35') {
      // A shot across the level every four seconds.
      drive = async () => {
        await tapAt(page, at(v.level, { x: 700, y: 320 }));
        const until = Date.now() + 4000;
        while (Date.now() < until) await sleep(100);
      };
    }
    return await rates(page, cdp, drive);
  } finally {
    await context.close();
  }
}

async function bareScreen(browser, url) {
  const context = await browser.newContext({ viewport });
  await context.addInitScript(countFrames);
  const page = await context.newPage();
  try {
    await page.goto(url);
    await firstFrame(page);
    await page.bringToFront();
    await sleep(1000);
    return await rates(page, await context.newCDPSession(page));
  } finally {
    await context.close();
  }
}

const bareDir = bareSite();
const game = await countedSite(opt.site || join(root, 'build-web/site'));
const before = opt.before ? await countedSite(opt.before) : null;
const bare = await countedSite(bareDir);
const browser = await launch();
const out = { loads, throttle, seconds, viewport, visits: { game: [], bare: [], ...(before ? { before: [] } : {}) }, screens: {} };
try {
  // Turn about, so that the machine's moods fall on both.
  for (let i = 0; i < loads; i++) {
    out.visits.game.push(await visits(browser, game, true));
    out.visits.bare.push(await visits(browser, bare, false));
    if (before) out.visits.before.push(await visits(browser, before, true));
    say(`visit ${i + 1}: ${before ? `before ${out.visits.before[i].first.toFixed(0)} / ${out.visits.before[i].second.toFixed(0)} ms, ` : ''}game ${out.visits.game[i].first.toFixed(0)} / ${out.visits.game[i].second.toFixed(0)} ms, ` +
        `bare ${out.visits.bare[i].first.toFixed(0)} / ${out.visits.bare[i].second.toFixed(0)} ms`);
  }
  const v = places();
  for (const name of opt.screens.split(',').filter(Boolean)) {
    // Rounds in turn forwards and backwards, so that a machine whose load
    // drifts favours none of the pages; the figures are the rounds' means.
    const runs = { game: [], bare: [], ...(before ? { before: [] } : {}) };
    for (let r = 0; r < Number(opt.rounds); r++) {
      const order = Object.keys(runs);
      for (const who of r % 2 ? order.reverse() : order) {
        runs[who].push(who === 'bare' ? await bareScreen(browser, bare.url)
          : await gameScreen(browser, (who === 'game' ? game : before).url, name, v));
      }
    }
    const mean = (list) => Object.fromEntries(Object.keys(list[0]).map((k) => [k, list.reduce((a, x) => a + x[k], 0) / list.length]));
    out.screens[name] = Object.fromEntries(Object.entries(runs).map(([who, list]) => [who, mean(list)]));
    const s = out.screens[name];
    say(`${name}: game ${s.game.fps.toFixed(1)} fps (${s.game.taskMs.toFixed(2)} ms a frame), ` +
        `bare ${s.bare.fps.toFixed(1)} fps (${s.bare.taskMs.toFixed(2)} ms)`);
  }
  out.browser = browser.version();
} finally {
  await browser.close();
  game.server.close();
  bare.server.close();
  before?.server.close();
  rmSync(bareDir, { recursive: true, force: true });
}

const summary = {};
for (const who of Object.keys(out.visits)) {
  const list = out.visits[who];
  summary[who] = Object.fromEntries(['first', 'second', 'firstBytes', 'allBytes', 'secondBytes'].map((k) => [k, {
    median: median(list.map((x) => x[k])), min: Math.min(...list.map((x) => x[k])), max: Math.max(...list.map((x) => x[k])),
  }]));
}
out.summary = summary;
if (opt.json) writeFileSync(opt.json, JSON.stringify(out, null, 1));
console.log(JSON.stringify(out.summary));
for (const [name, s] of Object.entries(out.screens)) console.log(name, JSON.stringify(s));

// The section of docs/performance.md that this benchmark writes.
function section() {
  const ms = (x) => `${Math.round(x)} ms`;
  const mb = (x) => `${(x / 1e6).toFixed(2)} MB`;
  const g = summary.game, b = summary.bare, o = summary.before;
  const spread = (f, k, fmt) => `${fmt(f[k].median)} (${fmt(f[k].min)} – ${fmt(f[k].max)})`;
  const ratio = (k) => `${(g[k].median / b[k].median).toFixed(2)}×`;
  const lines = [BEGIN, '', '## Measured by bench/web/run.sh', '',
    `${new Date().toISOString().slice(0, 16).replace('T', ' ')} UTC, headless Chromium ${out.browser} drawing WebGL with ` +
    `SwiftShader, served from 127.0.0.1; ${cpus().length} cores, load average at the end ` +
    `${loadavg().map((x) => x.toFixed(1)).join(' ')}. The game's page against the bare SDL program ` +
    '(`bench/web/bare_web.cpp`, the same libraries and flags), their visits taking turns; ' +
    `${loads} visits each, medians (lowest – highest), at ${viewport.width}×${viewport.height}, one pixel a point.`, '',
    `| first frame | game | bare SDL | ratio |${o ? ' before (`--before`) | its ratio |' : ''}`,
    `| --- | ---: | ---: | ---: |${o ? ' ---: | ---: |' : ''}`];
  const row = (label, k, fmt, withRatio = true) => lines.push(`| ${label} | ${k === 'first' || k === 'second' ? spread(g, k, fmt) : fmt(g[k].median)} | ` +
    `${fmt(b[k].median)} | ${withRatio ? ratio(k) : ''} |` +
    (o ? ` ${fmt(o[k].median)} | ${withRatio ? `${(o[k].median / b[k].median).toFixed(2)}×` : ''} |` : ''));
  row('first visit (nothing cached)', 'first', ms);
  row('second visit', 'second', ms);
  row('downloaded to the first frame, first visit', 'firstBytes', mb);
  row('downloaded in all, first visit (2 s after the first frame, offline copy installed)', 'allBytes', mb);
  row('downloaded, second visit', 'secondBytes', mb, false);
  lines.push('');
  if (Object.keys(out.screens).length) {
    lines.push(`With the processor throttled ${throttle}× (\`Emulation.setCPUThrottlingRate\`), over ${seconds} s of each screen, ` +
      `the mean of ${opt.rounds} rounds taken in turn forwards and backwards: ` +
      'animation frames a second (the screen refreshes at 60), the game\'s frames a second, and the main thread\'s busy ' +
      'time an animation frame (`TaskDuration` of the page\'s performance metrics). The bare program clears and presents.', '',
      `| screen | game: frames a second | game frames a second | main thread a frame | bare: frames a second | main thread a frame |${o ? ' before: frames a second | main thread a frame |' : ''}`,
      `| --- | ---: | ---: | ---: | ---: | ---: |${o ? ' ---: | ---: |' : ''}`);
    const names = { menu: 'menu', map: 'level map, sliding from page to page', level35: 'level 35, a shot every 4 s' };
    for (const [name, s] of Object.entries(out.screens)) {
      lines.push(`| ${names[name] || name} | ${s.game.fps.toFixed(1)} | ${s.game.gameFps.toFixed(1)} | ${s.game.taskMs.toFixed(2)} ms | ` +
        `${s.bare.fps.toFixed(1)} | ${s.bare.taskMs.toFixed(2)} ms |` +
        (s.before ? ` ${s.before.fps.toFixed(1)} | ${s.before.taskMs.toFixed(2)} ms |` : ''));
    }
    lines.push('');
  }
  lines.push(END);
  return lines.join('\n') + '\n';
}

const BEGIN = '<!-- bench/web/run.sh writes from here: do not edit by hand -->';
const END = '<!-- bench/web/run.sh writes up to here -->';
if (opt.write) {
  const doc = join(root, 'docs/performance.md');
  let text = readFileSync(doc, 'utf8');
  if (text.includes(BEGIN) && text.includes(END)) {
    text = text.slice(0, text.indexOf(BEGIN)) + section() + text.slice(text.indexOf(END) + END.length + 1);
  } else {
    text = text.replace(/\n*$/, '\n\n') + section();
  }
  writeFileSync(doc, text);
  say('wrote docs/performance.md');
} else {
  console.log(section());
}

// A level shared as a link, opened in Chromium on a phone's screen (844x390,
// 3 pixels a point, touch): the link opens straight into play, and the shot
// the solver proved wins it, as the board's next button then shows by going
// on to the level map. The editor's Prove in the page's workers gives the
// figures carom-solve gives for the same file; a page without workers
// proves in its frames instead.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { dirname, join } from 'node:path';
import { test } from 'node:test';

import {
  click, gotoGame, loadedFiles, offlineReady, openGame, root, runNative, shareSiteAndBrowser, siteBuild, toPage,
  waitFrames,
} from './support.mjs';

let site, browser;
shareSiteAndBrowser((s, b) => { site = s; browser = b; });

const level = join(root, 'tests/editor/open_field.json');
// The solver beside the native runner the other tests compare with.
const solver = process.env.CAROM_NATIVE ? join(dirname(process.env.CAROM_NATIVE), 'carom-solve')
                                        : join(root, 'build/carom-solve');
const solve = (args, file = level) => execFileSync(solver, ['--level', file, '--quiet', ...args], { encoding: 'utf8' }).trim();
const arrow = { x: 224, y: 320 };   // the level's arrow
const next = { x: 575, y: 425 };    // the level-complete board's next button

test('a shared link opens into play on a phone, and its proven shot wins it', async () => {
  const ratio = 3;
  const display = '2532x1170';
  const link = solve(['--link', '--address', site.url]);
  const shot = JSON.parse(solve([])).levels[0].win;
  // A made level is seen through the view every level has on this display.
  const view = runNative('wait 3\ngoto rm_level1\nwait 3\ndump\n', { display }).dumps[0].view;
  const at = (p) => toPage(view, p.x, p.y, ratio);
  const context = await browser.newContext({ viewport: { width: 844, height: 390 }, deviceScaleFactor: ratio,
                                             hasTouch: true, isMobile: true });
  try {
    const page = await openGame(context, link);
    const cdp = await context.newCDPSession(page);
    const touch = (type, p) => cdp.send('Input.dispatchTouchEvent',
                                        { type, touchPoints: p ? [{ x: p.x, y: p.y, id: 1 }] : [] });
    await page.waitForFunction(() => Module.caromScene === 'rm_made', null, { polling: 50, timeout: 30000 });
    await waitFrames(page, Math.max(2, shot.frame));
    const a = (shot.angle * Math.PI) / 180;
    const aim = at({ x: arrow.x + 200 * Math.cos(a), y: arrow.y - 200 * Math.sin(a) });
    await touch('touchStart', aim);
    await waitFrames(page, 2);
    await touch('touchEnd');
    await waitFrames(page, 240);
    await touch('touchStart', at(next));
    await waitFrames(page, 2);
    await touch('touchEnd');
    await page.waitForFunction(() => Module.caromScene === 'rm_LevelSelection', null, { polling: 50, timeout: 30000 });
    assert.equal(await page.evaluate(() => Module.caromScene), 'rm_LevelSelection', 'won, and on to the map');
  } finally {
    await context.close();
  }
});

const killBrick = { x: 500, y: 200 };  // the fixture's kill brick
const turn = { x: 404, y: 532 };       // the editor's tools
const prove = { x: 708, y: 532 };

// The fixture in the editor on the desktop's display, whose proof covers the
// four shapes alone: its kill brick turned (the link's level is proven
// already: a changed one is not), and Prove pressed.
const editorView = () => runNative('wait 3\ngoto rm_editor\nwait 3\ndump\n', { display: '720x480', os: 'linux' }).dumps[0].view;
async function changeAndProve(page, view) {
  await page.waitForFunction(() => Module.caromScene === 'rm_editor', null, { polling: 50, timeout: 30000 });
  await waitFrames(page, 3);
  for (const p of [killBrick, turn, prove]) await click(page, toPage(view, p.x, p.y, 1));
}
const editLink = () => solve(['--link', '--address', site.url]).replace('#play=', '#edit=');
async function proveInEditor(context) {
  const page = await openGame(context, editLink());
  await changeAndProve(page, editorView());
  return page;
}
const proven = (page) => page.waitForFunction(() => Module.caromProof && (Module.caromProof.taken || Module.caromProof.error),
                                              null, { polling: 100, timeout: 120000 });

// Whether the fixture's kill brick wears the selection's yellow mark: the
// pixels of the page's picture about it (a square of the page, 720x480) that
// are that yellow.
async function brickSelected(page, view) {
  const at = toPage(view, killBrick.x, killBrick.y, 1);
  const png = await page.screenshot({ clip: { x: at.x - 40, y: at.y - 90, width: 80, height: 180 } });
  return page.evaluate(async (b64) => {
    const bitmap = await createImageBitmap(await (await fetch('data:image/png;base64,' + b64)).blob());
    const g = new OffscreenCanvas(bitmap.width, bitmap.height).getContext('2d');
    g.drawImage(bitmap, 0, 0);
    const d = g.getImageData(0, 0, bitmap.width, bitmap.height).data;
    let yellow = 0;
    for (let i = 0; i < d.length; i += 4) if (d[i] > 230 && d[i + 1] > 195 && d[i + 1] < 245 && d[i + 2] < 40) yellow++;
    return yellow > 100;
  }, png.toString('base64'));
}

// The page hears of the focus again, while it has it, as the game starts
// (the canvas shown and focused): a press just after a reload is the
// player's first move, not the click that brings the focus back.
test('after a reload into the editor, one press selects a piece', async () => {
  const context = await browser.newContext({ viewport: { width: 720, height: 480 } });
  try {
    const view = editorView();
    const page = await openGame(context, editLink());
    await offlineReady(page);  // the reload starts from the offline copy, as quickly as a player's
    await page.waitForFunction(() => Module.caromScene === 'rm_editor', null, { polling: 50, timeout: 30000 });
    assert.equal(await brickSelected(page, view), false, 'nothing selected at the start');
    await gotoGame(page, page.url(), 'reload');
    // Pressed at the first frame, within a moment of that word of the focus.
    await click(page, toPage(view, killBrick.x, killBrick.y, 1));
    assert.equal(await page.evaluate(() => Module.caromScene), 'rm_editor');
    assert.equal(await brickSelected(page, view), true, 'one press selected the brick');
  } finally {
    await context.close();
  }
});

test('the workers prove a level with the figures of carom-solve, and the game takes them', async () => {
  const context = await browser.newContext({ viewport: { width: 720, height: 480 } });
  try {
    const page = await proveInEditor(context);
    await page.waitForFunction(() => Module.caromProof && (Module.caromProof.taken || Module.caromProof.error),
                               null, { polling: 100, timeout: 120000 });
    const proof = await page.evaluate(() => Module.caromProof);
    assert.equal(proof.error, null);
    assert.equal(proof.taken, 4, 'the game took the four shapes');
    const proven = JSON.parse(proof.text);
    assert.notDeepEqual(proven.instances, JSON.parse(readFileSync(level, 'utf8')).instances, 'the level was changed');
    const dir = mkdtempSync(join(tmpdir(), 'carom-prove-'));
    let want;
    try {
      writeFileSync(join(dir, 'proven.json'), proof.text);
      want = JSON.parse(solve([], join(dir, 'proven.json'))).levels;
    } finally {
      rmSync(dir, { recursive: true, force: true });
    }
    const got = proven.level.proof;
    assert.deepEqual(got.map((f) => f.display), want.map((r) => r.display));
    for (const [i, r] of want.entries()) {
      const f = got[i];
      assert.deepEqual([f.win_share, f.star1, f.star2, f.fastest_win, f.win.angle, f.win.frame,
                        Math.round(f.widest_run * 1000) / 10000],
                       [r.win_share, r.star1, r.star2, r.fastest_win, r.win.angle, r.win.frame,
                        Math.round(r.widest_run * 1000) / 1000], r.display);
    }
  } finally {
    await context.close();
  }
});

// Without workers the page proves in its frames at once; where the workers
// fail (their solver cannot be fetched) it says why and proves there too.
for (const [what, spoil, asked] of [
  ['a page without workers', (context) => context.addInitScript(() => { delete window.Worker; }), false],
  ['a page whose workers fail', (context) => context.route(/carom-prove\.[0-9a-f]+\.wasm$/, (r) => r.abort()), true],
]) {
  test(`${what} proves the level in its frames`, async () => {
    const context = await browser.newContext({ viewport: { width: 720, height: 480 } });
    await spoil(context);
    try {
      const page = await proveInEditor(context);
      await page.waitForFunction(() => Module.caromProofInFrames, null, { polling: 100, timeout: 120000 });
      assert.equal(await page.evaluate(() => Module.caromProofInFrames), 4);
      const proof = await page.evaluate(() => Module.caromProof);
      if (asked) assert.match(proof.error, /\S/, 'the workers said why');
      else assert.equal(proof, undefined, 'no worker was asked');
    } finally {
      await context.close();
    }
  });
}

// A worker that stops answering, without an error, is ended once its time
// for what it holds is up (shortened here to 1.5 s and 2 ms a shot; where a
// worker answers its plan, its start keeps a busy machine's time), and
// what it held goes to the other worker; with every worker silent the page
// proves in its frames. The page has two workers here; the stand-in for the
// workers' script is the real one with the second worker's parts unanswered,
// or a worker that answers nothing at all.
for (const [what, standIn, inWorkers, telling, planMs] of [
  ['a worker that stops answering hands its parts to the other',
   (real) => `${real}\n;if (self.name === 'carom-prove 2') {
     const take = self.onmessage;
     self.onmessage = (e) => { if (e.data.part === undefined) take(e); };
   }`, true, /proof worker/, 60000],
  ['workers that never answer leave the proof to the frames', () => 'self.onmessage = () => {};', false, /could not prove/,
   undefined],
]) {
  test(what, async () => {
    const context = await browser.newContext({ viewport: { width: 720, height: 480 }, serviceWorkers: 'block' });
    await context.addInitScript(() => Object.defineProperty(navigator, 'hardwareConcurrency', { get: () => 3 }));
    await context.route(/carom-prove\.[0-9a-f]+\.js$/, async (route) => {
      const response = await route.fetch();
      await route.fulfill({ response, body: standIn(await response.text()) });
    });
    try {
      const page = await openGame(context, editLink());
      await page.evaluate((planMs) => { Module.caromProofDeadline = { baseMs: 1500, perShotMs: 2, planMs }; }, planMs);
      const said = page.waitForEvent('console', { predicate: (m) => telling.test(m.text()), timeout: 60000 });
      await changeAndProve(page, editorView());
      const told = (await said).text();
      if (inWorkers) {
        assert.match(told, /proof worker 2 gave no answer within 2\.0 s: it is ended, and what it held goes to another \(1 left\)/);
        await proven(page);
        assert.deepEqual(await page.evaluate(() => [Module.caromProof.error, Module.caromProof.taken]), [null, 4]);
        assert.equal(await page.evaluate(() => Module.caromProofInFrames), undefined, 'proven in the workers');
      } else {
        assert.match(told, /no proof worker answered within 1\.5 s\); it is proven here instead/);
        await page.waitForFunction(() => Module.caromProofInFrames, null, { polling: 100, timeout: 120000 });
        assert.equal(await page.evaluate(() => Module.caromProofInFrames), 4);
      }
    } finally {
      await context.close();
    }
  });
}

// Every file the browser's storage holds for the game: name -> text (null for
// an erased one).
const storedFiles = (page) => page.evaluate(() => new Promise((ok, fail) => {
  const r = indexedDB.open('carom-saves', 1);
  r.onupgradeneeded = () => r.result.createObjectStore('files', { keyPath: 'name' });
  r.onerror = () => fail(r.error);
  r.onsuccess = () => {
    const db = r.result;
    const all = db.transaction('files').objectStore('files').getAll();
    all.onsuccess = () => {
      db.close();
      ok(Object.fromEntries(all.result.map((f) => [f.name, f.data === null ? null : new TextDecoder().decode(f.data)])));
    };
    all.onerror = () => fail(all.error);
  };
}));

// The page closed while its workers prove: they end with it, and the storage
// holds what it held before the proof, whole (the opened level, the save),
// for the next visit, which starts as usual.
test('closing the page while proving ends the workers and leaves the saved files whole', async () => {
  const context = await browser.newContext({ viewport: { width: 720, height: 480 } });
  try {
    const page = await openGame(context, editLink());
    // Opening the link kept its level in My levels; wait until the storage has it.
    let before;
    for (const until = Date.now() + 30000; ; await new Promise((ok) => setTimeout(ok, 100))) {
      before = await storedFiles(page);
      if (Object.keys(before).some((n) => /^opened-\d+\.json$/.test(n))) break;
      assert.ok(Date.now() < until, `the opened level is not kept: ${Object.keys(before)}`);
    }
    const workers = [];
    page.on('worker', (w) => {
      const seen = { ended: false };
      workers.push(seen);
      w.on('close', () => { seen.ended = true; });
    });
    await changeAndProve(page, editorView());
    await page.waitForFunction(() => Module.caromProof && Module.caromProof.done > 0 && !Module.caromProof.text,
                               null, { polling: 20, timeout: 60000 });
    assert.ok(workers.length > 0, 'workers prove');
    before = await storedFiles(page);  // a proof writes nothing: this is what the close meets
    await page.close({ runBeforeUnload: true });
    for (const until = Date.now() + 30000; workers.some((w) => !w.ended); await new Promise((ok) => setTimeout(ok, 50))) {
      assert.ok(Date.now() < until, `${workers.filter((w) => !w.ended).length} of ${workers.length} workers still run`);
    }

    const again = await openGame(context, site.url);
    const after = await storedFiles(again);
    assert.deepEqual(after, before, 'the storage as it was when the page closed');
    for (const [name, text] of Object.entries(after)) {
      assert.doesNotMatch(name, /\.tmp$/, 'no file half-written');
      if (name.endsWith('.json')) assert.doesNotThrow(() => JSON.parse(text), name);
    }
  } finally {
    await context.close();
  }
});

test('the workers\' files are fetched only at the first proof, and kept for proving offline after a reload', async () => {
  const { files } = siteBuild();
  const proving = ['prove.mjs', 'carom-prove.js', 'carom-prove.wasm'].map((f) => files[f]);
  const context = await browser.newContext({ viewport: { width: 720, height: 480 } });
  try {
    const page = await openGame(context, site.url);
    await offlineReady(page);
    assert.deepEqual((await loadedFiles(page)).filter((f) => proving.includes(f)), [], 'nothing of the proof at the start');
    await page.close();
    const editing = await proveInEditor(context);
    await proven(editing);
    assert.equal(await editing.evaluate(() => Module.caromProof.error), null);
    for (const f of proving) assert.ok(await editing.evaluate((name) => caches.match(name).then(Boolean), f), `${f} is kept`);
    await context.setOffline(true);
    await gotoGame(editing, editing.url(), 'reload');
    await changeAndProve(editing, editorView());
    await proven(editing);
    assert.deepEqual(await editing.evaluate(() => [Module.caromProof.error, Module.caromProof.taken]), [null, 4], 'offline');
  } finally {
    await context.close();
  }
});

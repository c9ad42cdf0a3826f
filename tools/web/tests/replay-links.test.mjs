// Replays in the page: a replay opened from the page's address plays as the
// native game plays it and wins as recorded; a replay file dropped on the
// page plays; a bad link is said on screen and the game goes on to the
// menu; and Share in the editor hands the level's link over, on the
// clipboard where the browser allows it, else in the address bar.
import assert from 'node:assert/strict';
import { execFileSync, spawnSync } from 'node:child_process';
import { mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { dirname, join } from 'node:path';
import { after, test } from 'node:test';

import { click, difference, openGame, root, runNative, shareSiteAndBrowser, toPage, waitFrames } from './support.mjs';

const native = process.env.CAROM_NATIVE || join(root, 'build/carom');
const solver = process.env.CAROM_NATIVE ? join(dirname(process.env.CAROM_NATIVE), 'carom-solve')
                                        : join(root, 'build/carom-solve');

// Level 1 won straight at the exit by the native runner, and its replay
// watched from the board: one dump a frame while the level is entered, then
// a picture of the replay in flight, `inFlight` frames after the entry.
const inFlight = 25;
const reference = (() => {
  const dir = mkdtempSync(join(tmpdir(), 'carom-replay-links-'));
  const entering = Array.from({ length: 30 }, () => 'wait 1\ndump\n').join('');
  const script = `wait 3\ngoto rm_level1\nwait 2\nmove 400 320\nwait 1\nrelease 400 320\nwait 120\n` +
                 `dump\ntap 640 224\n${entering}wait ${inFlight}\nshot ${join(dir, 'replay.png')}\n` +
                 `wait 10\nshot ${join(dir, 'later.png')}\n`;
  const run = spawnSync(native, ['--headless', '--os', 'linux', '--display', '720x480', '--data-dir', join(dir, 'data'),
                                 '--seed', '1', '--script', '-'], { input: script, encoding: 'utf8' });
  if (run.status !== 0) throw new Error(`native runner failed (${run.status}): ${run.stderr}`);
  const dumps = run.stdout.split('\n').filter(Boolean).map((l) => JSON.parse(l));
  // The level begins again for the replay: its instances are made anew.
  const board = dumps[0].instances[0].id;
  const entry = dumps.find((d) => d.scene === 'rm_level1' && d.instances[0].id !== board);
  if (!entry) throw new Error('the native replay never entered level 1');
  const last = dumps.at(-1).frame;
  const out = {
    replayFile: join(dir, 'data/replays/level1.txt'),
    replay: readFileSync(join(dir, 'data/replays/level1.txt'), 'utf8'),
    picture: readFileSync(join(dir, 'replay.png')),
    later: readFileSync(join(dir, 'later.png')),  // the same flight 10 frames on
    // Frames into the level the picture was taken at.
    at: last + inFlight - entry.frame,
  };
  return { ...out, cleanup: () => rmSync(dir, { recursive: true, force: true }) };
})();
const flight = Number(/^flight (\d+)$/m.exec(reference.replay)[1]);

let site, browser;
shareSiteAndBrowser((s, b) => { site = s; browser = b; });
after(() => reference.cleanup());

const query = '?os=linux&display=720x480';
const linkFor = (file) => execFileSync(solver, ['--replay', file, '--link', '--address', site.url + query],
                                       { encoding: 'utf8' }).trim();

async function newContext(options = {}) {
  return browser.newContext({ viewport: { width: 720, height: 480 }, deviceScaleFactor: 1, ...options });
}

// Waits until the replay has won in the page, and gives the frames it flew.
async function wonFlight(page) {
  await page.waitForFunction(() => Module.caromReplay === 'won', null, { polling: 50, timeout: 30000 });
  return page.evaluate(() => Module.caromReplayFlight);
}

test('a replay link opens into the replay, which looks as the native game draws it and wins as recorded', async () => {
  const context = await newContext();
  try {
    const page = await openGame(context, linkFor(reference.replayFile));
    // The frame the replay's level began in.
    await page.waitForFunction(() => Module.caromReplay === 'playing', null, { polling: 50, timeout: 30000 });
    const entry = await page.evaluate(() => Module.caromReplayFrom);
    // Held at the frame of the native picture while the page's picture is taken.
    await page.evaluate((at) => { Module.caromHoldAt = at; }, entry + reference.at);
    await page.waitForFunction((at) => Module.caromFrames === at, entry + reference.at, { polling: 50, timeout: 30000 });
    const shown = await page.screenshot();
    await page.evaluate(() => { Module.caromHoldAt = 0; });
    const d = await difference(browser, shown, reference.picture);
    console.log(`replay in flight: ${(d * 100).toFixed(2)}% of the pixels differ`);
    assert.ok(d < 0.02, `the replay in flight: ${(d * 100).toFixed(2)}% of the pixels differ from the native picture`);
    // The ball flies where the native one flew at that moment, not 10 frames on.
    const later = await difference(browser, shown, reference.later);
    console.log(`10 frames on: ${(later * 100).toFixed(2)}%`);
    assert.ok(d < later, `closer to the native flight at its moment (${d}) than 10 frames on (${later})`);
    assert.equal(await wonFlight(page), flight, 'won after the recorded flight');
  } finally {
    await context.close();
  }
});

test('a replay made on another display plays where it wins there too, and is refused with the reason where it does not', async () => {
  const context = await newContext({ viewport: { width: 1080, height: 720 } });
  const lost = join(dirname(reference.replayFile), 'lost.txt');
  writeFileSync(lost, reference.replay.replace(/^angle .*$/m, 'angle 90'));  // into the top bar
  try {
    const other = '?os=linux&display=1080x720';
    const page = await openGame(context, linkFor(reference.replayFile).replace(query, other));
    await page.waitForFunction(() => Module.caromReplay === 'won', null, { polling: 50, timeout: 30000 });
    const refused = await openGame(context, linkFor(lost).replace(query, other));
    await refused.waitForFunction(() => Module.caromTold, null, { polling: 50, timeout: 30000 });
    assert.equal(await refused.evaluate(() => Module.caromTold),
                 'This replay does not win here: it was\nmade on a 720x480 display, this one is 1080x720');
    assert.equal(await refused.evaluate(() => Module.caromReplay || ''), '', 'nothing plays');
  } finally {
    await context.close();
  }
});

// Drops a file of `text` named `name` on the game.
const drop = (page, name, text) => page.evaluate(([n, t]) => {
  const data = new DataTransfer();
  data.items.add(new File([t], n, { type: 'text/plain' }));
  document.getElementById('canvas').dispatchEvent(new DragEvent('drop', { dataTransfer: data, bubbles: true }));
}, [name, text]);

test('a replay file dropped on the page plays and wins; a level file dropped opens into play', async () => {
  const context = await newContext();
  try {
    const page = await openGame(context, site.url + query);
    await waitFrames(page, 30);
    await drop(page, 'level1.txt', reference.replay);
    assert.equal(await wonFlight(page), flight);
    await drop(page, 'open_field.json', readFileSync(join(root, 'tests/editor/open_field.json'), 'utf8'));
    await page.waitForFunction(() => Module.caromScene === 'rm_made', null, { polling: 50, timeout: 30000 });
  } finally {
    await context.close();
  }
});

test('a bad replay link, or a dropped file that is no replay, is said on screen and the game goes on', async () => {
  const context = await newContext();
  try {
    const link = linkFor(reference.replayFile);
    const page = await openGame(context, link.slice(0, link.indexOf('#replay=') + 12) + '!!');
    await page.waitForFunction(() => Module.caromTold, null, { polling: 50, timeout: 30000 });
    assert.equal(await page.evaluate(() => Module.caromTold),
                 'The link\'s replay cannot be played:\nthe link is damaged (cut short or changed)');
    await page.waitForFunction(() => Module.caromScene === 'rm_menu', null, { polling: 50, timeout: 30000 });

    await drop(page, 'mine.txt', 'carom-replay 1\nversion 0.1.0\nlevel 99\n');
    await page.waitForFunction(() => Module.caromTold.startsWith('This file cannot be opened'), null,
                               { polling: 50, timeout: 30000 });
    assert.match(await page.evaluate(() => Module.caromTold), /^This file cannot be opened:\nmine\.txt:3: /);
    await waitFrames(page, 10);
    assert.equal(await page.evaluate(() => Module.caromScene), 'rm_menu', 'still on the menu');
    assert.equal(await page.evaluate(() => Module.caromReplay || ''), '', 'nothing plays');
  } finally {
    await context.close();
  }
});

test('why a link or a dropped file is refused is said in the player\'s language, the file\'s own words as written', async () => {
  const context = await newContext({ locale: 'de-DE' });
  try {
    const page = await openGame(context, site.url + query + '#play=1!!!!');
    await page.waitForFunction(() => Module.caromTold, null, { polling: 50, timeout: 30000 });
    assert.equal(await page.evaluate(() => Module.caromTold),
                 'Der Level des Links lässt sich nicht öffnen:\nder Link ist beschädigt (gekürzt oder geändert)');
    await page.waitForFunction(() => Module.caromScene === 'rm_menu', null, { polling: 50, timeout: 30000 });
    const level = readFileSync(join(root, 'tests/editor/open_field.json'), 'utf8').replace('"x": 500', '"x": "500"');
    await page.evaluate(() => { Module.caromTold = ''; });
    await drop(page, 'mine.json', level);
    await page.waitForFunction(() => Module.caromTold, null, { polling: 50, timeout: 30000 });
    assert.equal(await page.evaluate(() => Module.caromTold),
                 'Diese Datei lässt sich nicht öffnen:\nmine.json: Teil 0: Feld "x" muss eine Zahl sein');
  } finally {
    await context.close();
  }
});

// Share in the editor, on a level opened from its link into the editor (the
// link keeps the proof, so it can be shared at once).
const share = { x: 784, y: 532 };
const editorView = runNative('wait 3\ngoto rm_editor\nwait 3\ndump\n', { display: '720x480', os: 'linux' }).dumps[0].view;
const levelLink = (address) => execFileSync(solver, ['--level', join(root, 'tests/editor/open_field.json'), '--quiet',
                                                     '--link', '--address', address], { encoding: 'utf8' }).trim();

async function shareFromEditor(page) {
  await page.waitForFunction(() => Module.caromScene === 'rm_editor', null, { polling: 50, timeout: 30000 });
  await waitFrames(page, 10);
  await click(page, toPage(editorView, share.x, share.y, 1));
  await page.waitForFunction(() => Module.caromTold, null, { polling: 50, timeout: 30000 });
  return page.evaluate(() => Module.caromTold);
}

test('Share in the editor puts the link on the clipboard where allowed, and says so', async () => {
  const context = await newContext();
  try {
    await context.grantPermissions(['clipboard-read', 'clipboard-write'], { origin: site.url });
    const page = await openGame(context, levelLink(site.url + query).replace('#play=', '#edit='));
    assert.equal(await shareFromEditor(page), 'The link is copied: paste it where you share it');
    const copied = await page.evaluate(() => navigator.clipboard.readText());
    assert.equal(copied, levelLink(site.url), 'the page\'s own address with the level');
  } finally {
    await context.close();
  }
});

test('where the clipboard is refused, the link is put in the address bar, and the game says so', async () => {
  const context = await newContext();
  try {
    await context.addInitScript(() => {
      Object.defineProperty(navigator, 'clipboard', {
        value: { writeText: () => Promise.reject(new DOMException('refused', 'NotAllowedError')) },
      });
    });
    const page = await openGame(context, levelLink(site.url + query).replace('#play=', '#edit='));
    assert.equal(await shareFromEditor(page), 'The link is in the address bar: copy it from there');
    assert.equal(page.url(), levelLink(site.url));
    // The address bar's link opens the level.
    const opened = await openGame(context, page.url());
    await opened.waitForFunction(() => Module.caromScene === 'rm_made', null, { polling: 50, timeout: 30000 });
  } finally {
    await context.close();
  }
});

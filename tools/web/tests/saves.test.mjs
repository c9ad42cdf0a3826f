// Saves in the browser: the merge of two copies of the progress file, two
// tabs that save in turn, a reset, and storage that fails.
import assert from 'node:assert/strict';
import { before, describe, test } from 'node:test';

import { mergeHigher } from '../../../web/saves.mjs';
import {
  click, difference, openGame, runNative, saveFile, saveKeys, sceneInstance, shareSiteAndBrowser, storedSave, toPage,
  waitForSave, waitForStored, waitFrames,
} from './support.mjs';

test('two copies of the progress file merge to the higher of every key', () => {
  const cases = [
    // [ours, theirs, merged]
    ['[Levels]\nLevel=2\nLevel11=1\n', '[Levels]\nLevel12=1\n', '[Levels]\nLevel=2\nLevel11=1\nLevel12=1\n'],
    ['[Levels]\nLevel=2\n', '[Levels]\nLevel=4\n', '[Levels]\nLevel=4\n'],
    ['[Levels]\nLevel=4\n', '[Levels]\nLevel=2\nLevel11=1\n', '[Levels]\nLevel=4\nLevel11=1\n'],
    ['[levels]\r\nlevel=3\r\n', '[Levels]\nLevel=2\n', '[levels]\r\nlevel=3\r\n'],  // names in any case; ours untouched
    ['[Levels]\nLevel=4\u0000junk\n', '[Levels]\nLevel=3\n', '[Levels]\nLevel=4\u0000junk\n'],  // a leading number
    ['[Levels]\nLevel=x\n', '[Levels]\nLevel=3\n', '[Levels]\nLevel=3\n'],
    ['; kept\n[Levels]\nLevel=2\n[Other]\nA=1\n', '[Levels]\nLevel92=1\n[Other]\nB=1\n[New]\nC=1\n',
     '; kept\n[Levels]\nLevel=2\nLevel92=1\n[Other]\nA=1\nB=1\n[New]\nC=1\n'],
    ['[Levels]\nLevel=2\nLevel=5\n', '[Levels]\nLevel=4\n', '[Levels]\nLevel=2\nLevel=5\n'],  // the last one counts
    [null, '[Levels]\nLevel=2\n', '[Levels]\nLevel=2\n'],
    ['[Levels]\nLevel=2\n', null, '[Levels]\nLevel=2\n'],
  ];
  for (const [ours, theirs, merged] of cases) {
    assert.equal(mergeHigher(ours, theirs), merged, JSON.stringify([ours, theirs]));
  }
});

const play = sceneInstance('rm_menu', 'playButton');
const settings = sceneInstance('rm_menu', 'settings');
const level1Button = sceneInstance('rm_LevelSelection', 'levelgotoButton', 'level 1');
const arrow = sceneInstance('rm_level1', 'arrow_ball');
const star2 = sceneInstance('rm_level1', 'collection2');
// The settings overlay's reset checkbox and close button, about the menu's
// centre; the level-complete board's buttons.
const reset = { x: 480 + 60, y: 320 + 20 };
const close = { x: 480 + 132, y: 320 - 176 };
const boardLevels = { x: 478, y: 425 };
const boardNext = { x: 575, y: 425 };
// Level 2 at (433, 339) from its arrow: star 1, and the exit.
const level2Shot = { x: 433, y: 339 };

const menuFrame = 160, settle = 30;
const display = '720x480';
const viewport = { width: 720, height: 480 };

let site, browser, at;
shareSiteAndBrowser((s, b) => { site = s; browser = b; });
before(() => {
  const view = runNative('wait 1\ndump\n', { display }).dumps[0].view;
  at = (p) => toPage(view, p.x, p.y, 1);
});

async function toMenu(page) {
  await page.waitForFunction((until) => Module.caromFrames >= until, menuFrame, { polling: 50 });
}
async function openLevel1(page) {
  await click(page, at(play));
  await waitFrames(page, settle);
  await click(page, at(level1Button));
  await waitFrames(page, settle);
}
async function shoot(page, p) {
  await click(page, at(p));
}
// Aims from straight ahead to `p` and lets go there.
async function aimAndShoot(page, p) {
  const start = at({ x: arrow.x + 200, y: arrow.y });
  await page.mouse.move(start.x, start.y);
  await page.mouse.down();
  await waitFrames(page, 2);
  const to = at(p);
  await page.mouse.move(to.x, to.y);
  await waitFrames(page, 3);
  await page.mouse.up();
  await waitFrames(page, 2);
}
async function front(page) {
  await page.bringToFront();
  await waitFrames(page, 2);
}

// The level map as the native runner draws it for a save file.
function nativeMap(save) {
  return runNative(`wait ${menuFrame}\ntap ${play.x} ${play.y}\nwait ${settle}\nshot map\n`, { display, save }).shots.map;
}
async function looksMoreLike(page, want, other, what) {
  const shown = await page.screenshot();
  const [toWant, toOther] = await Promise.all([difference(browser, shown, want, 24), difference(browser, shown, other, 24)]);
  assert.ok(toWant < toOther, `${what} (${toWant} against ${toOther})`);
}

test('two tabs that save in turn keep every win and every star', async () => {
  const context = await browser.newContext({ viewport });
  try {
    const a = await openGame(context, site.url);
    const b = await openGame(context, site.url);  // open since before A saves

    await front(a);
    await toMenu(a);
    await openLevel1(a);
    await shoot(a, { x: arrow.x + 200, y: arrow.y });  // straight: star 1 and the exit
    await waitForStored(a, { Level: 2, Level11: 1 });
    await waitForSave(b, 'Level', 2);  // B has taken it into its folder

    await front(b);
    await toMenu(b);
    await openLevel1(b);
    await aimAndShoot(b, star2);
    await waitForStored(b, { Level: 2, Level11: 1, Level12: 1 });
    await waitForSave(a, 'Level12', 1);

    await front(a);
    await click(a, at(boardNext));
    await waitFrames(a, settle);
    await shoot(a, level2Shot);
    const keys = await waitForStored(a, { Level: 3, Level11: 1, Level12: 1, Level21: 1 });
    assert.deepEqual(keys, { Level: 3, Level11: 1, Level12: 1, Level21: 1 });

    // B has it for its next look at the map: the map it opens from its board
    // shows what B held when it opened it; the play button reads the file.
    await waitForSave(b, 'Level', 3);
    await front(b);
    await click(b, at(boardLevels));
    await waitFrames(b, settle);
    await b.keyboard.press('Escape');
    await waitFrames(b, settle);
    await click(b, at(play));
    await waitFrames(b, settle);
    await looksMoreLike(b, nativeMap('[Levels]\nLevel=3\nLevel11=1\nLevel12=1\nLevel21=1\n'),
                        nativeMap('[Levels]\nLevel=2\nLevel11=1\nLevel12=1\n'), 'B shows level 3 open');
  } finally {
    await context.close();
  }
});

test('a reset erases the progress at once, in every tab: PLAY shows a new game, later saves start from it, and it stays erased', async () => {
  const context = await browser.newContext({ viewport });
  // Whether the page asks the browser to keep its storage.
  await context.addInitScript(() => {
    window.caromPersistAsked = 0;
    if (!navigator.storage) return;
    navigator.storage.persisted = async () => false;
    navigator.storage.persist = async () => { window.caromPersistAsked++; return true; };
  });
  try {
    const page = await openGame(context, site.url);
    await toMenu(page);
    await openLevel1(page);
    await shoot(page, { x: arrow.x + 200, y: arrow.y });
    await waitForStored(page, { Level: 2, Level11: 1 });
    assert.equal(await page.evaluate(() => window.caromPersistAsked), 1, 'asked to keep the storage');
    const other = await openGame(context, site.url);  // another tab, with the progress
    assert.equal(saveKeys(await saveFile(other)).Level, 2);
    await front(page);

    await click(page, at(boardLevels));
    await waitFrames(page, settle);
    await page.keyboard.press('Escape');  // back to the menu
    await waitFrames(page, settle);
    await click(page, at(settings));
    await click(page, at(reset));
    await waitFrames(page, 25);
    await click(page, at(close));
    assert.equal(await saveFile(page), '', 'the file is gone from the page');
    assert.equal(await storedSave(page), null, 'and from the storage');
    await other.waitForFunction(() => !Module.FS.readdir('/carom').includes('Levels.ini'), null, { polling: 50 });

    await click(page, at(play));
    await waitFrames(page, settle);
    await looksMoreLike(page, nativeMap(null), nativeMap('[Levels]\nLevel=2\nLevel11=1\n'), 'a new game on the map');

    await click(page, at(level1Button));
    await waitFrames(page, settle);
    await aimAndShoot(page, star2);
    await waitForStored(page, { Level: 2, Level12: 1 });
    assert.deepEqual(saveKeys(await storedSave(page)), { Level: 2, Level12: 1 }, 'nothing of before the reset');
    assert.deepEqual(saveKeys(await saveFile(page)), { Level: 2, Level12: 1 });
    // The other tab, brought back, writes none of what it held before.
    await front(other);
    await waitForSave(other, 'Level12', 1);
    await front(page);
    assert.deepEqual(saveKeys(await storedSave(page)), { Level: 2, Level12: 1 });
  } finally {
    await context.close();
  }
});

test('progress kept by the earlier versions of the page is taken over', async () => {
  const context = await browser.newContext({ viewport });
  try {
    // The earlier store: the runtime's, a database named after the folder.
    const setup = await context.newPage();
    await setup.goto(site.url + 'manifest.webmanifest');
    await setup.evaluate(() => new Promise((ok, fail) => {
      const r = indexedDB.open('/carom', 21);
      r.onupgradeneeded = () => r.result.createObjectStore('FILE_DATA').createIndex('timestamp', 'timestamp');
      r.onerror = () => fail(r.error);
      r.onsuccess = () => {
        const tx = r.result.transaction('FILE_DATA', 'readwrite');
        const store = tx.objectStore('FILE_DATA');
        store.put({ timestamp: new Date(), mode: 0o40777 }, '/carom');
        store.put({ timestamp: new Date(), mode: 0o100666, contents: new TextEncoder().encode('[Levels]\nLevel=5\nLevel41=1\n') },
                  '/carom/Levels.ini');
        tx.oncomplete = () => { r.result.close(); ok(); };
        tx.onerror = () => fail(tx.error);
      };
    }));
    await setup.close();
    const page = await openGame(context, site.url);
    assert.deepEqual(saveKeys(await saveFile(page)), { Level: 5, Level41: 1 });
    await waitForStored(page, { Level: 5, Level41: 1 });
  } finally {
    await context.close();
  }
});

describe('storage that fails', () => {
  // The save notice: the band across the top of the view, against the
  // native runner's picture of the same screen, which has none.
  const band = { x: 0, y: 0, width: 720, height: 40 };
  let won;
  before(() => {
    won = runNative(`wait ${menuFrame}\ntap ${play.x} ${play.y}\nwait ${settle}\ntap ${level1Button.x} ${level1Button.y}
wait ${settle}\ntap ${arrow.x + 200} ${arrow.y}\nwait 60\nshot won\n`, { display }).shots.won;
  });
  async function noticeShown(page) {
    await page.waitForFunction(() => window.caromStore.failures > 0, null, { polling: 50, timeout: 15000 });
    await waitFrames(page, 5);
    const d = await difference(browser, await page.screenshot(), won, 48, band);
    assert.ok(d > 0.05, `the notice shows (${(d * 100).toFixed(1)}% of the band differs)`);
  }

  test('storage cleared while playing: the notice shows, and the progress is written again', async () => {
    const context = await browser.newContext({ viewport });
    try {
      const page = await openGame(context, site.url);
      await toMenu(page);
      await openLevel1(page);
      const cdp = await context.newCDPSession(page);
      await cdp.send('Storage.clearDataForOrigin', { origin: site.url.replace(/\/$/, ''), storageTypes: 'indexeddb' });
      await shoot(page, { x: arrow.x + 200, y: arrow.y });
      await waitForSave(page, 'Level', 2);  // the level won (after its star)
      await noticeShown(page);
      await waitForStored(page, { Level: 2, Level11: 1 });
      await page.waitForFunction(() => window.caromStore.ok, null, { polling: 50 });
    } finally {
      await context.close();
    }
  });

  test('storage that takes nothing: the notice shows, the progress stays in memory and goes in once there is room',
       async () => {
    const context = await browser.newContext({ viewport });
    try {
      const page = await openGame(context, site.url);
      const cdp = await context.newCDPSession(page);
      const origin = site.url.replace(/\/$/, '');
      await cdp.send('Storage.overrideQuotaForOrigin', { origin, quotaSize: 1 });
      await toMenu(page);
      await openLevel1(page);
      await shoot(page, { x: arrow.x + 200, y: arrow.y });
      await waitForSave(page, 'Level', 2);  // the level won (after its star)
      await noticeShown(page);
      assert.equal(await storedSave(page), undefined, 'nothing reached the storage');
      assert.equal(saveKeys(await saveFile(page)).Level, 2, 'kept in memory');
      await cdp.send('Storage.overrideQuotaForOrigin', { origin });  // room again
      await waitForStored(page, { Level: 2, Level11: 1 });
    } finally {
      await context.close();
    }
  });
});

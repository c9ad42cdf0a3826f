// The page's sound through Web Audio (web/sound.js), as the page's own
// account of it tells (Module.caromSound.state()): the music, with nothing
// mixed on the main thread; the settings' sound box and
// volumes; a hidden page resting the sound.
import assert from 'node:assert/strict';
import { after, before, describe, test } from 'node:test';

import {
  click, gotoGame, openGame, runNative, sceneInstance, shareSiteAndBrowser, toPage, waitFrames,
} from './support.mjs';

let site, browser;
shareSiteAndBrowser((s, b) => { site = s; browser = b; });

const menuFrame = 160;
const settings = sceneInstance('rm_menu', 'settings');
const state = (page) => page.evaluate(() => Module.caromSound.state());
async function until(page, what, test) {
  await page.waitForFunction(test, null, { timeout: 20000, polling: 50 })
    .catch(async (e) => { throw new Error(`${what}: ${e.message}; ${JSON.stringify(await state(page))}`); });
}
const hears = (page, sound) => until(page, `${sound} heard`, `Module.caromSound.state().audible.includes('${sound}')`);
const music = (s) => s.voices.filter((v) => v.music);

describe('the sound at 720x480', () => {
  // The settings overlay's sound box, where the native runner has it.
  const ref = runNative(`wait ${menuFrame}\ntap ${settings.x} ${settings.y}\nwait 10\ndump\n`, { display: '720x480' });
  const open = ref.dumps[0];
  const box = open.instances.find((i) => i.kind === 'checkboxso');
  const at = (p) => toPage(open.view, p.x, p.y, 1);
  let context, page;

  before(async () => {
    context = await browser.newContext({ viewport: { width: 720, height: 480 } });
    // Counts the script processors the page makes: the old way of sound,
    // mixed in the page's main thread.
    await context.addInitScript(() => {
      window.caromScriptProcessors = 0;
      const real = BaseAudioContext.prototype.createScriptProcessor;
      BaseAudioContext.prototype.createScriptProcessor = function (...a) {
        window.caromScriptProcessors++;
        return real.apply(this, a);
      };
    });
    page = await openGame(context, site.url);
  });
  after(() => context.close());

  // (That the sound waits for the first input is web.test.mjs's.)
  test('the menu\'s music plays through Web Audio; nothing mixes on the main thread', async () => {
    await page.waitForFunction((n) => Module.caromFrames >= n, menuFrame, { polling: 50 });
    assert.deepEqual(music(await state(page)).map((v) => v.sound), ['snd_bgmusic'], 'the menu has asked for its music');
    await page.mouse.click(5, 5);
    await hears(page, 'snd_bgmusic');
    const s = await state(page);
    assert.equal(s.context, 'running');
    for (const effect of ['snd_buttonclick', 'snd_ballbounce', 'snd_collect']) assert.ok(s.decoded.includes(effect), effect);
    assert.equal(await page.evaluate(() => window.caromScriptProcessors), 0);
  });

  test('the sound box pauses the music where it is and brings it back; the click sounds', async () => {
    const clicks = (await state(page)).started.snd_buttonclick || 0;
    await click(page, at(settings));
    await waitFrames(page, 10);
    assert.equal((await state(page)).started.snd_buttonclick, clicks + 1, 'the settings button clicks');
    await click(page, at(box));  // sound off
    await until(page, 'the music paused', () => {
      const s = Module.caromSound.state();
      return s.voices.some((v) => v.music && v.paused) && !s.audible.includes('snd_bgmusic');
    });
    await click(page, at(box));  // on again
    await hears(page, 'snd_bgmusic');
    assert.equal(music(await state(page)).length, 1, 'the same music, not a second one');
  });

  test('a hidden page rests the sound, and it comes back when shown', async () => {
    // Hidden as a browser hides a page: it says so, and gives it no more
    // animation frames, so that the game hears of it only once shown again.
    const hide = async (hidden) => {
      if (hidden) {
        await page.evaluate(() => {
          window.caromParked = [];
          window.caromRealFrame = window.requestAnimationFrame;
          window.requestAnimationFrame = (f) => window.caromParked.push(f);
        });
        await page.waitForFunction(() => window.caromParked.length > 0, null, { polling: 10 });  // the frame under way is over
      }
      await page.evaluate((h) => {
        Object.defineProperty(document, 'hidden', { configurable: true, get: () => h });
        Object.defineProperty(document, 'visibilityState', { configurable: true, get: () => (h ? 'hidden' : 'visible') });
        document.dispatchEvent(new Event('visibilitychange'));
        if (!h) {
          window.requestAnimationFrame = window.caromRealFrame;
          for (const f of window.caromParked) requestAnimationFrame(f);
        }
      }, hidden);
    };
    await hide(true);
    await until(page, 'the sound resting', () => Module.caromSound.state().context === 'suspended');
    assert.deepEqual((await state(page)).audible, []);
    await hide(false);
    await hears(page, 'snd_bgmusic');
  });

  test('the volumes in the settings file are the ones the page plays at', async () => {
    await page.evaluate(() => {
      Module.FS.writeFile('/carom/Settings.ini', '[Settings]\nMusicVolume=40\nEffectsVolume=70\n');
      window.caromSaves = 0;
      window.caromStore.changed();
    });
    await page.waitForFunction(() => (window.caromSaves || 0) > 0, null, { timeout: 20000, polling: 50 });
    await gotoGame(page, site.url, 'reload');
    await until(page, 'the volumes', () => {
      const v = Module.caromSound.state().volumes;
      return v.music === 40 && v.effects === 70;
    });
  });
});

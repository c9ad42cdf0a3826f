// What comes after the first frame: the logo and the menu show from the
// first pack alone, as the native runner draws them; a screen that needs the
// rest waits behind the loading screen until it is in, and a pack that
// cannot be had at first is tried again.
import assert from 'node:assert/strict';
import { test } from 'node:test';

import {
  click, difference, openGame, runNative, sceneInstance, shareSiteAndBrowser, siteBuild, toPage, waitFrames,
} from './support.mjs';

let site, browser;
const { files } = siteBuild();
shareSiteAndBrowser((s, b) => { site = s; browser = b; });

const play = sceneInstance('rm_menu', 'playButton');
const menuFrame = 160, settle = 30;

test('the menu needs only the first pack; the map waits for the rest, fetched again after a failure', async () => {
  const ref = runNative(`wait ${menuFrame}\ndump\nshot menu\ntap ${play.x} ${play.y}\nwait ${settle}\nshot map\n`,
                        { display: '1080x720' });
  const at = toPage(ref.dumps[0].view, play.x, play.y, 1);
  const context = await browser.newContext({ viewport: { width: 1080, height: 720 } });
  // The rest's first fetch fails; the second is held until the test lets it go.
  let asked = 0, release;
  const released = new Promise((ok) => { release = ok; });
  await context.route('**/' + files['carom-rest.data'], async (route) => {
    if (++asked === 1) return route.abort('connectionreset');
    await released;
    return route.continue();
  });
  try {
    const page = await openGame(context, site.url);
    await page.waitForFunction((until) => Module.caromFrames >= until, menuFrame, { polling: 50 });
    assert.equal(await page.evaluate(() => window.caromWaited || 0), 0, 'the logo and the menu did not wait');
    const menu = await difference(browser, await page.screenshot(), ref.shots.menu);
    // The menu's balls fly at random.
    assert.ok(menu < 0.07, `the menu as the native runner draws it: ${(menu * 100).toFixed(2)}% differ`);

    await click(page, at);
    await page.waitForFunction(() => window.caromWaited >= 1, null, { timeout: 30000, polling: 50 });
    assert.equal(await page.isVisible('#loading'), true, 'the loading screen shows');
    // Ten animation frames of the browser go by without a frame of the game.
    const [was, now] = await page.evaluate(async () => {
      const was = Module.caromFrames;
      for (let i = 0; i < 10; ++i) await new Promise((ok) => requestAnimationFrame(ok));
      return [was, Module.caromFrames];
    });
    assert.equal(now, was, 'no frames while it waits');
    // The page tries again a second after the failure.
    for (const until = Date.now() + 30000; asked < 2;) {
      assert.ok(Date.now() < until, 'the rest is asked for again');
      await new Promise((ok) => setTimeout(ok, 50));
    }
    release();
    await page.waitForFunction(() => (window.caromPacks || []).includes('rest'), null, { timeout: 30000, polling: 50 });
    assert.equal(asked, 2, 'fetched again after the failure');
    await waitFrames(page, settle);
    assert.equal(await page.isVisible('#loading'), false, 'the loading screen is gone');
    const map = await difference(browser, await page.screenshot(), ref.shots.map);
    assert.ok(map < 0.02, `the map as the native runner draws it: ${(map * 100).toFixed(2)}% differ`);
  } finally {
    await context.close();
  }
});

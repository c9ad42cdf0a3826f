// A level shared as a link, opened in Chromium on a phone's screen (844x390,
// 3 pixels a point, touch): the link opens straight into play, and the shot
// the solver proved wins it, as the board's next button then shows by going
// on to the level map.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { dirname, join } from 'node:path';
import { after, before, test } from 'node:test';

import { launch, openGame, root, runNative, startSite, toPage, waitFrames } from './support.mjs';

let site, browser;
before(async () => {
  site = await startSite();
  browser = await launch();
});
after(async () => {
  await browser?.close();
  site?.server.close();
});

const level = join(root, 'tests/editor/open_field.json');
// The solver beside the native runner the other tests compare with.
const solver = process.env.CAROM_NATIVE ? join(dirname(process.env.CAROM_NATIVE), 'carom-solve')
                                        : join(root, 'build/carom-solve');
const solve = (args) => execFileSync(solver, ['--level', level, '--quiet', ...args], { encoding: 'utf8' }).trim();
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

// The web version in Chromium against the native runner: what it draws,
// mouse and touch play, saves across reloads, sound after the first input,
// offline starts, the frame rate and the 4x pictures.
import assert from 'node:assert/strict';
import { after, before, describe, test } from 'node:test';
import { setTimeout as sleep } from 'node:timers/promises';

import {
  click as clickAt, difference, frames, gotoGame, launch, offlineReady, openGame, pixelAt, runNative, saveFile,
  saveKeys, sceneInstance, shareSiteAndBrowser, siteBuild, toPage, waitForSave, waitForStored, waitFrames,
} from './support.mjs';

let site, browser;
const { files } = siteBuild();
shareSiteAndBrowser((s, b) => { site = s; browser = b; });

const play = sceneInstance('rm_menu', 'playButton');
const level1Button = sceneInstance('rm_LevelSelection', 'levelgotoButton', 'level 1');
const arrow = sceneInstance('rm_level1', 'arrow_ball');
const star2 = sceneInstance('rm_level1', 'collection2');

// Menu, level map, level 1, as the native runner goes through them. Each
// screen is looked at once the fade into it is over.
const menuFrame = 160, settle = 30;
const toLevel1 = `wait ${menuFrame}
dump
shot menu
tap ${play.x} ${play.y}
wait ${settle}
shot map
tap ${level1Button.x} ${level1Button.y}
wait ${settle}
shot level1
`;

// Below this share of differing pixels two pictures show the same screen
// (the two renderers round apart); the menu's balls fly at random, and take
// up to 4% of the pixels in other places.
const same = 0.02;
const withBalls = same + 0.05;
async function looksLike(shown, want, what, limit = same) {
  const d = await difference(browser, shown, want);
  console.log(`${what}: ${(d * 100).toFixed(2)}% of the pixels differ`);
  assert.ok(d < limit, `${what}: ${(d * 100).toFixed(2)}% of the pixels differ`);
}

describe('with the mouse at 1080x720', () => {
  const ratio = 1;
  const ref = runNative(toLevel1, { display: '1080x720' });
  const view = ref.dumps[0].view;
  const at = (p) => toPage(view, p.x, p.y, ratio);
  let context, page;
  const requested = [];

  before(async () => {
    context = await browser.newContext({ viewport: { width: 1080, height: 720 }, deviceScaleFactor: ratio });
    context.on('request', (r) => requested.push(new URL(r.url()).pathname));
    page = await openGame(context, site.url);
  });
  after(() => context.close());

  const click = (p) => clickAt(page, p);

  test('draws with WebGL, and needs no 4x pictures', async () => {
    assert.equal(await page.evaluate(() => document.getElementById('canvas').getContext('2d')), null,
                 'the canvas holds a WebGL context');
    assert.ok(!requested.includes('/' + files['carom-4x.data']), `fetched ${requested.join(' ')}`);
  });

  test('menu, level map and level 1 look as the native runner draws them; a straight shot wins and saves', async () => {
    await page.waitForFunction((until) => Module.caromFrames >= until, menuFrame, { polling: 50 });
    await looksLike(await page.screenshot(), ref.shots.menu, 'menu', withBalls);
    await click(at(play));
    await waitFrames(page, settle);
    await looksLike(await page.screenshot(), ref.shots.map, 'level map');
    await click(at(level1Button));
    await waitFrames(page, settle);
    await looksLike(await page.screenshot(), ref.shots.level1, 'level 1');

    const saves = await page.evaluate(() => window.caromSaves || 0);
    await click(at({ x: arrow.x + 200, y: arrow.y }));
    await waitForSave(page, 'Level', 2);
    assert.equal(saveKeys(await saveFile(page)).Level, 2, await saveFile(page));
    // Written back to the browser's storage.
    await page.waitForFunction((n) => (window.caromSaves || 0) > n, saves, { polling: 50 });
  });

  test('after a reload the map shows level 2 open, and the back key returns to the menu', async () => {
    await gotoGame(page, site.url, 'reload');
    assert.equal(saveKeys(await saveFile(page)).Level, 2, 'the save came back');
    await page.waitForFunction((until) => Module.caromFrames >= until, menuFrame, { polling: 50 });
    await click(at(play));
    await waitFrames(page, settle);
    const shown = await page.screenshot();
    const open = runNative(`wait ${menuFrame}\ntap ${play.x} ${play.y}\nwait ${settle}\nshot map\n`,
                           { display: '1080x720', save: '[Levels]\nLevel=2\n' }).shots.map;
    const openDiff = await difference(browser, shown, open, 24);
    const lockedDiff = await difference(browser, shown, ref.shots.map, 24);
    assert.ok(openDiff < lockedDiff, `like the map with level 2 open (${openDiff}) rather than locked (${lockedDiff})`);

    await page.goBack();  // the phone's Back button
    await waitFrames(page, settle);
    await looksLike(await page.screenshot(), ref.shots.menu, 'back on the menu', withBalls);
    await page.keyboard.press('Escape');  // the menu ends the game on the back key
    await page.waitForSelector('#closed:not([hidden])');
  });
});

describe('with touch at 844x390, 3 pixels a point', () => {
  const ratio = 3;
  const display = '2532x1170';
  const aim = { x: star2.x, y: star2.y };
  const ref = runNative(`${toLevel1}dump\npress ${arrow.x + 200} ${arrow.y}\nwait 2\nshot straight\nmove ${aim.x} ${aim.y}\nwait 3\nshot aimed
release ${aim.x} ${aim.y}\nwait 600\ndump\n`, { display });
  const view = ref.dumps[0].view;
  const at = (p) => toPage(view, p.x, p.y, ratio);
  let context, page, cdp;

  before(async () => {
    context = await browser.newContext({ viewport: { width: 844, height: 390 }, deviceScaleFactor: ratio,
                                         hasTouch: true, isMobile: true });
    page = await openGame(context, site.url);
    cdp = await context.newCDPSession(page);
  });
  after(() => context.close());

  const touch = (type, p) => cdp.send('Input.dispatchTouchEvent',
                                      { type, touchPoints: p ? [{ x: p.x, y: p.y, id: 1 }] : [] });
  async function tap(p) {
    await touch('touchStart', p);
    await waitFrames(page, 2);
    await touch('touchEnd');
    await waitFrames(page, 2);
  }

  test('the view fills the screen', async () => {
    assert.deepEqual(view.port, [0, 0, 2532, 1170], 'the game is told the page in device pixels');
    assert.deepEqual(await page.evaluate(() => [canvas.width, canvas.height]), [2532, 1170]);
    await page.waitForFunction((until) => Module.caromFrames >= until, menuFrame, { polling: 50 });
    await looksLike(await page.screenshot(), ref.shots.menu, 'menu, with no bars', withBalls);
  });

  test('the canvas refits when the phone turns, and upright the page asks to turn it back', async () => {
    await page.setViewportSize({ width: 390, height: 844 });
    await page.waitForFunction(() => canvas.width === 1170 && canvas.height === 2532, null, { polling: 50 });
    assert.ok(await page.isVisible('text=Turn your phone sideways to play'));
    await page.setViewportSize({ width: 844, height: 390 });
    await page.waitForFunction(() => canvas.width === 2532 && canvas.height === 1170, null, { polling: 50 });
    assert.ok(!(await page.isVisible('text=Turn your phone sideways to play')));
  });

  test('a drag aims, lifting the finger shoots, and the star of that angle is saved', async () => {
    await tap(at(play));
    await waitFrames(page, settle);
    await tap(at(level1Button));
    await waitFrames(page, settle);
    await touch('touchStart', at({ x: arrow.x + 200, y: arrow.y }));
    await waitFrames(page, 2);
    await looksLike(await page.screenshot(), ref.shots.straight, 'the arrow points at the finger');
    await touch('touchMove', at(aim));
    await waitFrames(page, 3);
    const aimed = await page.screenshot();
    await looksLike(aimed, ref.shots.aimed, 'the arrow follows the finger');
    const [toAimed, toStraight] = await Promise.all([difference(browser, aimed, ref.shots.aimed, 24),
                                                     difference(browser, aimed, ref.shots.straight, 24)]);
    assert.ok(toAimed < toStraight, `the arrow turned (${toAimed} against ${toStraight})`);
    await touch('touchEnd');
    const want = ref.dumps.at(-1).save.keys;
    assert.equal(want.Level12, 1, 'the native shot takes star 2');
    await waitForSave(page, 'Level', want.Level);
    assert.deepEqual(saveKeys(await saveFile(page)), want);
  });
});

// Fine aim on a phone: level 21's narrowest winning run on this display is
// 19.3 to 19.7 degrees, under a millimetre of a plain drag. The finger comes
// down 50 mm out at about 18.9 degrees (a losing shot), rests, and travels
// across the aim to the middle of the run, 19.5; the shot is played 3 mm
// short of that and 3 mm past it: both win, as the native runner's do.
describe('fine aim with touch at 844x390, 3 pixels a point', () => {
  const ratio = 3;
  const display = '2532x1170';
  const save = '[Levels]\nLevel=21\n';
  const arrowRight = sceneInstance('rm_LevelSelection', 'arrowright');
  const level21Button = sceneInstance('rm_LevelSelection', 'levelgotoButton', 'level 21');
  const arrow21 = sceneInstance('rm_level21', 'arrow_ball');
  const restFrames = 30, slide = 90, middle = 19.5, degreesPerMm = 0.05;
  const map = runNative(`wait ${menuFrame}\ntap ${play.x} ${play.y}\nwait ${settle}\ndump\ntap ${arrowRight.x} ${arrowRight.y}
wait ${slide}\ndump\ntap ${level21Button.x} ${level21Button.y}\nwait ${settle}\ndump\n`, { display, save });
  const [mapView, page2View, levelView] = map.dumps.map((d) => d.view);
  assert.equal(map.dumps[2].scene, 'rm_level21');
  // 160 CSS pixels an inch on a touch screen, at 3 display pixels each.
  const dpi = 160 * ratio;
  const mm = dpi / 25.4 / (levelView.port[2] / levelView.width);  // scene pixels a millimetre
  // Touches land on whole CSS pixels: each place is rounded so on the page,
  // and the native runner is given the same places in scene pixels.
  const onPage = (p) => { const q = toPage(levelView, p.x, p.y, ratio); return { x: Math.round(q.x), y: Math.round(q.y) }; };
  const toScene = (q) => ({ x: q.x * levelView.width * ratio / levelView.port[2] + levelView.left,
                            y: q.y * levelView.height * ratio / levelView.port[3] + levelView.top });
  const start = 18.9 * Math.PI / 180;
  const down = onPage({ x: arrow21.x + Math.cos(start) * 50 * mm, y: arrow21.y - Math.sin(start) * 50 * mm });
  const downAt = toScene(down);
  // Fine aim takes over from the plain aim in whole tenths, and measures the
  // travel across that aim.
  const base = Math.round(10 * Math.atan2(arrow21.y - downAt.y, downAt.x - arrow21.x) * 180 / Math.PI) / 10;
  const b = base * Math.PI / 180;
  const toMiddle = (middle - base) / degreesPerMm;
  const shots = [toMiddle - 3, toMiddle + 3].map((across) => onPage({
    x: downAt.x - Math.sin(b) * across * mm, y: downAt.y - Math.cos(b) * across * mm }));
  const toLevel21 = `wait ${menuFrame}\ntap ${play.x} ${play.y}\nwait ${settle}\ntap ${arrowRight.x} ${arrowRight.y}\nwait ${slide}
tap ${level21Button.x} ${level21Button.y}\nwait ${settle}\n`;
  // The travel in small steps, a frame each, as a thumb slides (a jump
  // would be a drag, which leaves fine aim).
  const steps = (to) => Array.from({ length: 10 }, (_, i) => ({
    x: down.x + (to.x - down.x) * (i + 1) / 10, y: down.y + (to.y - down.y) * (i + 1) / 10 }));
  const shot = (to, n) => {
    const slide = steps(to).map((s) => { const q = toScene(s); return `move ${q.x} ${q.y}\nwait 1\n`; }).join('');
    const q = toScene(to);
    return `press ${downAt.x} ${downAt.y}\nwait ${restFrames}\n${slide}wait 5\nrelease ${q.x} ${q.y}\nwait 400\ndump\nshot won${n}\n`;
  };
  // The board's restart button, between the two shots.
  const again = runNative(toLevel21 + shot(shots[0], 0), { display, save, dpi }).dumps[0].instances.find((i) => i.kind === 'restart');
  const ref = runNative(toLevel21 + shot(shots[0], 0) + `tap ${again.x} ${again.y}\nwait ${settle}\n` + shot(shots[1], 1),
                        { display, save, dpi });
  let context, page, cdp;

  before(async () => {
    context = await browser.newContext({ viewport: { width: 844, height: 390 }, deviceScaleFactor: ratio,
                                         hasTouch: true, isMobile: true });
    page = await openGame(context, site.url);
    // Level 21 open: the save written as the game writes it, kept by the
    // page's store, and read again by a reload.
    await page.evaluate((text) => {
      Module.FS.writeFile('/carom/Levels.ini', text);
      window.caromStore.changed();
    }, save);
    await waitForStored(page, { Level: 21 });
    await gotoGame(page, site.url, 'reload');
    cdp = await context.newCDPSession(page);
  });
  after(() => context.close());

  const touch = (type, p) => cdp.send('Input.dispatchTouchEvent',
                                      { type, touchPoints: p ? [{ x: p.x, y: p.y, id: 1 }] : [] });
  async function tap(view, p) {
    await touch('touchStart', toPage(view, p.x, p.y, ratio));
    await waitFrames(page, 2);
    await touch('touchEnd');
    await waitFrames(page, 2);
  }

  test('level 21 is won by a finger 3 mm off either way', async () => {
    for (const d of ref.dumps) assert.ok(d.instances.some((i) => i.kind === 'LevelCompleteMenu'), 'the native shot wins');
    await page.waitForFunction((until) => Module.caromFrames >= until, menuFrame, { polling: 50 });
    await tap(mapView, play);
    await waitFrames(page, settle);
    await tap(mapView, arrowRight);
    await waitFrames(page, slide);
    await tap(page2View, level21Button);
    await waitFrames(page, settle);
    for (const [n, to] of shots.entries()) {
      await touch('touchStart', down);
      await waitFrames(page, restFrames);
      for (const s of steps(to)) {
        await touch('touchMove', s);
        await waitFrames(page, 1);
      }
      await waitFrames(page, 5);
      await touch('touchEnd');
      if (n === 0) await waitForSave(page, 'Level', 22);
      await waitFrames(page, 400);
      await looksLike(await page.screenshot(), ref.shots[`won${n}`], `won with the finger ${n ? 3 : -3} mm off the middle`);
      if (n + 1 < shots.length) {
        await tap(levelView, again);
        await waitFrames(page, settle);
      }
    }
  });
});

test('sound: the audio context waits for the first input, and runs after it', async () => {
  const context = await browser.newContext({ viewport: { width: 720, height: 480 } });
  // Watches the page's audio context without touching it.
  await context.addInitScript(() => {
    const Real = window.AudioContext;
    const seen = (window.caromAudio = { states: [], atFirstInput: null, context: null });
    window.AudioContext = class extends Real {
      constructor(...a) {
        super(...a);
        seen.context = this;
        seen.states.push(this.state);
        this.addEventListener('statechange', () => seen.states.push(this.state));
      }
    };
    for (const type of ['pointerdown', 'mousedown', 'keydown', 'touchstart']) {
      window.addEventListener(type, () => {
        if (seen.atFirstInput === null) seen.atFirstInput = seen.context ? seen.context.state : 'none';
      }, { capture: true, passive: true });
    }
  });
  try {
    const page = await openGame(context, site.url);
    await sleep(500);
    await page.mouse.click(5, 5);
    await page.waitForFunction(() => window.caromAudio.context?.state === 'running', null, { timeout: 10000 });
    const seen = await page.evaluate(() => window.caromAudio);
    assert.equal(seen.atFirstInput, 'suspended');
    assert.equal(seen.states[0], 'suspended');
  } finally {
    await context.close();
  }
});

test('installable, and after one visit the game starts with the network off', async () => {
  const context = await browser.newContext({ viewport: { width: 720, height: 480 } });
  const before = site.served.length;
  try {
    const page = await openGame(context, site.url);
    const served = site.served.slice(before);
    for (const big of ['/' + files['carom.wasm'], '/' + files['carom.data']]) {
      assert.equal(served.filter((p) => p === big).length, 1, `${big} is fetched once: ${served.join(' ')}`);
    }
    const cdp = await context.newCDPSession(page);
    const manifest = await cdp.send('Page.getAppManifest');
    assert.deepEqual(manifest.errors, [], 'the manifest reads cleanly');
    assert.match(manifest.data, /"orientation": "landscape"/);
    await page.evaluate(async () => {
      await navigator.serviceWorker.ready;
      while (!navigator.serviceWorker.controller) await new Promise((ok) => setTimeout(ok, 50));
    });
    // What comes after the first frame is kept too, fetched once.
    assert.equal(site.served.slice(before).filter((p) => p === '/' + files['carom-rest.data']).length, 1,
                 site.served.slice(before).join(' '));
    await context.setOffline(true);
    await gotoGame(page, site.url, 'reload');
    await page.waitForFunction(() => (window.caromPacks || []).includes('rest'), null, { timeout: 30000, polling: 50 });
    await waitFrames(page, 30);
  } finally {
    await context.close();
  }
});

// Game frames per second over 5 s of the game's own time (a machine too
// busy to keep up lets some time pass without frames, and says how much),
// and animation frames per second.
async function rates(page) {
  const count = () => page.evaluate(() => [Module.caromFrames, Module.caromDroppedMs, window.caromAnimationFrames,
                                          performance.now()]);
  const [f0, d0, a0, t0] = await count();
  await sleep(5000);
  const [f1, d1, a1, t1] = await count();
  return { steps: ((f1 - f0) * 1000) / (t1 - t0 - (d1 - d0)), animation: ((a1 - a0) * 1000) / (t1 - t0),
           dropped: d1 - d0 };
}

async function countAnimationFrames(context) {
  await context.addInitScript(() => {
    window.caromAnimationFrames = 0;
    const tick = () => { window.caromAnimationFrames++; requestAnimationFrame(tick); };
    requestAnimationFrame(tick);
  });
}

test('60 game frames a second, whatever the screen\'s rate', async () => {
  const fast = await launch(['--disable-frame-rate-limit', '--disable-gpu-vsync']);
  try {
    for (const [name, b] of [['screen rate', browser], ['unlimited rate', fast]]) {
      const context = await b.newContext({ viewport: { width: 720, height: 480 } });
      await countAnimationFrames(context);
      const page = await openGame(context, site.url);
      const r = await rates(page);
      await context.close();
      console.log(`${name}: ${r.steps.toFixed(1)} game frames a second at ${r.animation.toFixed(1)} animation frames` +
                  ` (${Math.round(r.dropped)} ms let pass)`);
      assert.ok(r.steps > 56 && r.steps < 64, `${name}: ${r.steps} game frames a second`);
    }
  } finally {
    await fast.close();
  }
});

test('?os= and ?display= tell the game another system and display', async () => {
  // A desktop system takes its display as 720x480: on a wider page it shows
  // bars at the sides; as a phone (the default) it fills the page.
  const context = await browser.newContext({ viewport: { width: 1280, height: 480 } });
  try {
    const page = await openGame(context, site.url + '?os=linux');
    const edge = async () => pixelAt(browser, await page.screenshot(), 2, 240);
    const menu = () => page.waitForFunction((until) => Module.caromFrames >= until, menuFrame, { polling: 50 });
    await menu();
    assert.deepEqual(await edge(), [0, 0, 0], 'a bar at the left');
    await gotoGame(page, site.url + '?display=1280x480');
    await menu();
    assert.notDeepEqual(await edge(), [0, 0, 0], 'the view reaches the left edge');
  } finally {
    await context.close();
  }
});

test('the 4x pictures are fetched for a canvas that shows them, and kept for offline starts', async () => {
  const context = await browser.newContext({ viewport: { width: 1280, height: 800 }, deviceScaleFactor: 2 });
  const requested = [];
  context.on('request', (r) => requested.push(new URL(r.url()).pathname));
  try {
    const page = await openGame(context, site.url);
    await offlineReady(page);
    assert.ok(requested.includes('/' + files['carom-4x.data']), requested.join(' '));
    for (const f of ['carom-4x.js', 'carom-4x.data']) {
      assert.ok(await page.evaluate((name) => caches.match(name).then(Boolean), files[f]), `${f} is kept`);
    }
    await context.setOffline(true);
    await gotoGame(page, site.url, 'reload');
    await page.waitForFunction(() => (window.caromPacks || []).includes('4x'), null, { timeout: 30000, polling: 50 });
    await waitFrames(page, 5);
  } finally {
    await context.close();
  }
});

test('a page that loses the focus runs no frames until it has it again', async () => {
  const context = await browser.newContext({ viewport: { width: 720, height: 480 } });
  try {
    const page = await openGame(context, site.url);
    await waitFrames(page, 5);
    await page.evaluate(() => window.dispatchEvent(new FocusEvent('blur')));
    // The game hears of it in one more frame, and then its count stands still.
    await page.waitForFunction(() => {
      const now = performance.now();
      const last = window.caromLastCount;
      if (!last || last.frames !== Module.caromFrames) {
        window.caromLastCount = { frames: Module.caromFrames, since: now };
        return false;
      }
      return now - last.since > 300;
    }, null, { polling: 50, timeout: 15000 });
    const stopped = await frames(page);
    await sleep(500);
    assert.equal(await frames(page), stopped);
    await page.evaluate(() => window.dispatchEvent(new FocusEvent('focus')));
    await waitFrames(page, 5);
  } finally {
    await context.close();
  }
});

test('settings: the browser\'s language and wish for reduced motion at the first visit, kept across a reload', async () => {
  const context = await browser.newContext({ viewport: { width: 1080, height: 720 }, locale: 'de-DE',
                                             reducedMotion: 'reduce' });
  try {
    const page = await openGame(context, site.url);
    const view = runNative('wait 2\ndump\n', { display: '1080x720' }).dumps[0].view;
    const at = (x, y) => toPage(view, x, y, 1);
    const click = (p) => clickAt(page, p);
    const settingsFile = () => page.evaluate(() => {
      try { return Module.FS.readFile('/carom/Settings.ini', { encoding: 'utf8' }); } catch { return ''; }
    });
    await page.waitForFunction((until) => Module.caromFrames >= until, 160, { polling: 50 });
    await click(at(360, 400));  // the settings button
    await click(at(555, 430));  // "More settings"
    // The music a step down by the keys: the first change writes the file whole.
    const saves = await page.evaluate(() => window.caromSaves || 0);
    await page.keyboard.press('ArrowLeft');
    await page.waitForFunction(() => {
      try { return /MusicVolume=90/.test(Module.FS.readFile('/carom/Settings.ini', { encoding: 'utf8' })); }
      catch { return false; }
    }, null, { timeout: 30000, polling: 100 });
    await page.waitForFunction((n) => (window.caromSaves || 0) > n, saves, { polling: 50 });
    const written = saveKeys(await settingsFile());
    assert.equal(written.ReducedMotion, 1, await settingsFile());
    assert.match(await settingsFile(), /Language=de/);
    assert.equal(saveKeys(await saveFile(page)).MusicVolume, undefined, 'the save keeps only its own lines');

    await gotoGame(page, site.url, 'reload');
    const again = await settingsFile();
    assert.equal(saveKeys(again).MusicVolume, 90, again);
    assert.equal(saveKeys(again).ReducedMotion, 1, again);
    assert.match(again, /Language=de/);
  } finally {
    await context.close();
  }
});

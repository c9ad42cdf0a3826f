// What the browser tests share: the served site, Chromium, the native
// runner for reference pictures and states, and picture comparison.
import { spawnSync } from 'node:child_process';
import { accessSync, constants, mkdirSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { dirname, join, resolve } from 'node:path';
import { after, before } from 'node:test';
import { fileURLToPath } from 'node:url';

import { chromium } from 'playwright-core';

import { serve } from '../serve.mjs';

const here = dirname(fileURLToPath(import.meta.url));
export const root = resolve(here, '../../..');
const site = process.env.CAROM_WEB_SITE || join(root, 'build-web/site');
const native = process.env.CAROM_NATIVE || join(root, 'build/carom');

export async function startSite(dir = site) {
  return serve(dir);
}

// The site and the browser a file's tests share: started before its first
// test, closed after its last; `take` gets them once they are up.
export function shareSiteAndBrowser(take) {
  let site, browser;
  before(async () => {
    site = await startSite();
    browser = await launch();
    take(site, browser);
  });
  after(async () => {
    await browser?.close();
    site?.server.close();
  });
}

// What the build wrote into a site's page: its version, its files by their
// plain names ('carom.wasm': 'carom.0123456789abcdef.wasm') and their sizes.
export function siteBuild(dir = site) {
  const page = readFileSync(join(dir, 'index.html'), 'utf8');
  return JSON.parse(/window\.caromBuild = (\{.*\});/.exec(page)[1]);
}
export const siteDir = site;

function findChromium() {
  if (process.env.CHROMIUM) return process.env.CHROMIUM;
  for (const dir of (process.env.PATH || '').split(':')) {
    for (const name of ['chromium', 'chromium-browser']) {
      const p = join(dir, name);
      try {
        accessSync(p, constants.X_OK);
        return p;
      } catch { /* not here */ }
    }
  }
  throw new Error('no chromium on PATH');
}

// Headless Chromium drawing WebGL in software. The sandbox needs a user
// other than root.
export async function launch(extraArgs = []) {
  const args = ['--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--ignore-gpu-blocklist', ...extraArgs];
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  return chromium.launch({ executablePath: findChromium(), args, headless: true });
}

// Opens the game in a new page and waits for its first frame (by the page's
// own message, so that nothing here counts as a user's gesture).
export async function openGame(context, url) {
  const page = await context.newPage();
  page.on('pageerror', (e) => console.error('page error:', e.message));
  page.on('console', (m) => { if (m.type() === 'error') console.error('page:', m.text()); });
  await gotoGame(page, url);
  return page;
}

export async function gotoGame(page, url, how = 'goto') {
  const first = page.waitForEvent('console', { predicate: (m) => m.text().startsWith('carom: first frame'), timeout: 60000 });
  if (how === 'reload') await page.reload();
  else await page.goto(url);
  await first;
  // A page opened beside others need not be the one in front; the game runs
  // no frames without the focus, as a phone's app does in the background.
  await page.bringToFront();
}

export async function frames(page) {
  return page.evaluate(() => Module.caromFrames);
}

// Waits until the game has run `n` more frames.
export async function waitFrames(page, n) {
  const start = await frames(page);
  try {
    await page.waitForFunction((until) => Module.caromFrames >= until, start + n, { timeout: 30000, polling: 50 });
  } catch (e) {
    const state = await page.evaluate(() => ({
      frames: Module.caromFrames, focused: document.hasFocus(), visibility: document.visibilityState,
    }));
    throw new Error(`${e.message}: ${n} frames wanted after ${start}; the page: ${JSON.stringify(state)}`);
  }
}

export async function saveFile(page) {
  return page.evaluate(() => {
    try {
      return Module.FS.readFile('/carom/Levels.ini', { encoding: 'utf8' });
    } catch {
      return '';
    }
  });
}

// Waits until the save file in the page holds `key` = `value`.
export async function waitForSave(page, key, value) {
  await page.waitForFunction(([k, v]) => {
    let text = '';
    try {
      text = Module.FS.readFile('/carom/Levels.ini', { encoding: 'utf8' });
    } catch { /* not saved yet */ }
    return text.split('\n').some((line) => line.replace(/\s/g, '') === `${k}=${v}`);
  }, [key, value], { timeout: 30000, polling: 100 });
}

// The progress file as the browser's storage holds it: its text, null for
// an erased one, undefined when the storage has never held it.
export async function storedSave(page) {
  return page.evaluate(() => new Promise((ok, fail) => {
    const r = indexedDB.open('carom-saves', 1);
    r.onupgradeneeded = () => r.result.createObjectStore('files', { keyPath: 'name' });
    r.onerror = () => fail(r.error);
    r.onsuccess = () => {
      const db = r.result;
      const get = db.transaction('files').objectStore('files').get('Levels.ini');
      get.onsuccess = () => {
        db.close();
        const v = get.result;
        ok(v === undefined ? undefined : v.data === null ? null : new TextDecoder().decode(v.data));
      };
      get.onerror = () => fail(get.error);
    };
  }));
}

// Waits until the browser's storage holds at least the keys of `want` with
// their values; gives the keys it holds.
export async function waitForStored(page, want, timeout = 30000) {
  const until = Date.now() + timeout;
  for (;;) {
    const text = await storedSave(page);
    const keys = saveKeys(text || '');
    if (Object.entries(want).every(([k, v]) => keys[k] === v)) return keys;
    if (Date.now() > until) throw new Error(`the storage holds ${JSON.stringify(text)}, not ${JSON.stringify(want)}`);
    await new Promise((ok) => setTimeout(ok, 100));
  }
}

// A click with the mouse at a page point, held for two game frames.
export async function click(page, p) {
  await page.mouse.move(p.x, p.y);
  await page.mouse.down();
  await waitFrames(page, 2);
  await page.mouse.up();
  await waitFrames(page, 2);
}

// Waits until the page's offline copy is whole and in charge: the service
// worker of the build `version` (the page's own unless given) controls the
// page, with nothing more on the way.
export async function offlineReady(page, version, timeout = 60000) {
  const until = Date.now() + timeout;
  const ready = () => page.evaluate(async (v) => {
    const reg = await navigator.serviceWorker.getRegistration();
    return Boolean(navigator.serviceWorker.controller && reg?.active?.state === 'activated' && !reg.installing &&
      !reg.waiting && await caches.has('carom-' + (v || window.caromBuild.version)));
  }, version);
  while (!(await ready())) {
    if (Date.now() > until) throw new Error(`the offline copy of ${version || 'the page\'s build'} is not ready`);
    await new Promise((ok) => setTimeout(ok, 100));
  }
}

// The build's files (by their names in the site) that the page has loaded.
export async function loadedFiles(page) {
  return page.evaluate(() => performance.getEntriesByType('resource').map((e) => new URL(e.name).pathname.split('/').pop())
    .filter((n) => /\.[0-9a-f]{16}\./.test(n)));
}

export function saveKeys(text) {
  const keys = {};
  for (const line of text.split('\n')) {
    const m = /^\s*([^=\s]+)\s*=\s*(.*?)\s*$/.exec(line);
    if (m) keys[m[1]] = Number(m[2]);
  }
  return keys;
}

// Runs the native headless runner with a script (its `shot NAME` lines write
// NAME.png into a fresh folder). Returns the dumps and a function giving a
// shot's PNG.
export function runNative(script, { display, os = 'ios', save = null, dpi = null }) {
  const dir = mkdtempSync(join(tmpdir(), 'carom-web-test-'));
  const data = join(dir, 'data');
  const text = script.replace(/^shot (\S+)$/gm, (_, name) => `shot ${join(dir, name + '.png')}`);
  const args = ['--headless', '--os', os, '--display', display, '--data-dir', data, '--seed', '1', '--script', '-'];
  if (dpi !== null) args.push('--dpi', String(dpi));
  if (save !== null) {
    mkdirSync(data, { recursive: true });
    writeFileSync(join(data, 'Levels.ini'), save);
  }
  const run = spawnSync(native, args, { input: text, encoding: 'utf8' });
  if (run.status !== 0) throw new Error(`native runner failed (${run.status}): ${run.stderr}`);
  const dumps = run.stdout.split('\n').filter(Boolean).map((l) => JSON.parse(l));
  const shots = {};
  for (const m of text.matchAll(/^shot (\S+)$/gm)) shots[m[1].slice(dir.length + 1, -4)] = readFileSync(m[1]);
  rmSync(dir, { recursive: true, force: true });
  return { dumps, shots };
}

// Scene coordinates to page coordinates, for a canvas that fills the page
// and shows the view `v` (a native dump's view) on its whole port.
export function toPage(v, x, y, ratio) {
  const k = v.port[2] / v.width / ratio;
  return { x: (x - v.left) * k, y: (y - v.top) * (v.port[3] / v.height / ratio) };
}

// The share of pixels of two PNGs of one size whose colours differ by more
// than `tolerance` in any channel (1 when the sizes differ). Decoded by a
// blank page of the browser.
// `region` ({ x, y, width, height } in pixels) compares only that part.
export async function difference(browser, pngA, pngB, tolerance = 48, region = null) {
  const page = await browser.newPage();
  try {
    return await page.evaluate(async ([a, b, tol, r]) => {
      const decode = async (b64) => {
        const bitmap = await createImageBitmap(await (await fetch('data:image/png;base64,' + b64)).blob());
        const c = new OffscreenCanvas(bitmap.width, bitmap.height);
        const g = c.getContext('2d');
        g.drawImage(bitmap, 0, 0);
        return r ? g.getImageData(r.x, r.y, r.width, r.height) : g.getImageData(0, 0, bitmap.width, bitmap.height);
      };
      const [x, y] = await Promise.all([decode(a), decode(b)]);
      if (x.width !== y.width || x.height !== y.height) return 1;
      let off = 0;
      for (let i = 0; i < x.data.length; i += 4) {
        if (Math.abs(x.data[i] - y.data[i]) > tol || Math.abs(x.data[i + 1] - y.data[i + 1]) > tol ||
            Math.abs(x.data[i + 2] - y.data[i + 2]) > tol) off++;
      }
      return off / (x.width * x.height);
    }, [pngA.toString('base64'), pngB.toString('base64'), tolerance, region]);
  } finally {
    await page.close();
  }
}

// The colour [r, g, b] of one pixel of a PNG.
export async function pixelAt(browser, png, x, y) {
  const page = await browser.newPage();
  try {
    return await page.evaluate(async ([b64, px, py]) => {
      const bitmap = await createImageBitmap(await (await fetch('data:image/png;base64,' + b64)).blob());
      const g = new OffscreenCanvas(1, 1).getContext('2d');
      g.drawImage(bitmap, px, py, 1, 1, 0, 0, 1, 1);
      return Array.from(g.getImageData(0, 0, 1, 1).data.slice(0, 3));
    }, [png.toString('base64'), x, y]);
  } finally {
    await page.close();
  }
}

export function sceneInstance(scene, kind, role = '') {
  const data = JSON.parse(readFileSync(join(root, 'assets/scenes', scene + '.json'), 'utf8'));
  const found = data.instances.find((i) => i.kind === kind && (i.role || '') === role);
  if (!found) throw new Error(`no ${kind} ${role} in ${scene}`);
  return found;
}

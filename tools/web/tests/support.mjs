// What the browser tests share: the served site, Chromium, the native
// runner for reference pictures and states, and picture comparison.
import { spawnSync } from 'node:child_process';
import { accessSync, constants, mkdirSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';

import { chromium } from 'playwright-core';

import { serve } from '../serve.mjs';

const here = dirname(fileURLToPath(import.meta.url));
export const root = resolve(here, '../../..');
const site = process.env.CAROM_WEB_SITE || join(root, 'build-web/site');
const native = process.env.CAROM_NATIVE || join(root, 'build/carom');

export async function startSite() {
  return serve(site);
}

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
export async function difference(browser, pngA, pngB, tolerance = 48) {
  const page = await browser.newPage();
  try {
    return await page.evaluate(async ([a, b, tol]) => {
      const decode = async (b64) => {
        const bitmap = await createImageBitmap(await (await fetch('data:image/png;base64,' + b64)).blob());
        const c = new OffscreenCanvas(bitmap.width, bitmap.height);
        const g = c.getContext('2d');
        g.drawImage(bitmap, 0, 0);
        return g.getImageData(0, 0, bitmap.width, bitmap.height);
      };
      const [x, y] = await Promise.all([decode(a), decode(b)]);
      if (x.width !== y.width || x.height !== y.height) return 1;
      let off = 0;
      for (let i = 0; i < x.data.length; i += 4) {
        if (Math.abs(x.data[i] - y.data[i]) > tol || Math.abs(x.data[i + 1] - y.data[i + 1]) > tol ||
            Math.abs(x.data[i + 2] - y.data[i + 2]) > tol) off++;
      }
      return off / (x.width * x.height);
    }, [pngA.toString('base64'), pngB.toString('base64'), tolerance]);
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

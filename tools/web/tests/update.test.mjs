// The site on a host: a second visit fetches nothing of the game, a new
// build deployed over the old one arrives whole and never breaks a start,
// offline starts work before and after, and any folder serves it, with or
// without the trailing slash.
import assert from 'node:assert/strict';
import { cpSync, mkdirSync, mkdtempSync, readdirSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { after, before, test } from 'node:test';

import { assemble } from '../../../web/site.mjs';
import { gotoGame, launch, loadedFiles, offlineReady, openGame, root, siteBuild, siteDir, startSite } from './support.mjs';

let browser, dir;
before(async () => {
  browser = await launch();
  dir = mkdtempSync(join(tmpdir(), 'carom-host-'));
});
after(async () => {
  await browser?.close();
  if (dir) rmSync(dir, { recursive: true, force: true });
});

const viewport = { width: 720, height: 480 };

// Puts a site in place of what the folder held, as a deploy does.
function deploy(from, to) {
  mkdirSync(to, { recursive: true });
  for (const f of readdirSync(to)) rmSync(join(to, f), { recursive: true, force: true });
  cpSync(from, to, { recursive: true });
}

// The page's build, and that every file of the build that it loaded is one
// of that build's.
async function startedBuild(page) {
  const build = await page.evaluate(() => window.caromBuild);
  const own = new Set(Object.values(build.files));
  const loaded = await loadedFiles(page);
  assert.ok(loaded.length >= 3, `loaded ${loaded.join(' ')}`);
  for (const f of loaded) assert.ok(own.has(f), `${f} is not of build ${build.version}: ${loaded.join(' ')}`);
  return build.version;
}

test('a second visit fetches none of the game\'s files; a new build arrives whole; offline starts before and after', async () => {
  const first = siteBuild();
  const secondDir = join(dir, 'second');
  const second = assemble(join(root, 'web'), join(siteDir, '..', 'out'), secondDir, { stamp: 'a second build' });
  assert.notEqual(second.version, first.version);
  assert.notEqual(second.files['carom.wasm'], first.files['carom.wasm']);

  const host = join(dir, 'host');
  deploy(siteDir, host);
  const site = await startSite(host);
  const context = await browser.newContext({ viewport });
  try {
    const page = await openGame(context, site.url);
    assert.equal(await startedBuild(page), first.version);
    await offlineReady(page);

    const before = site.served.length;
    await gotoGame(page, site.url, 'reload');
    const fetched = site.served.slice(before).filter((p) => p !== '/sw.js');  // the browser's look for a new build
    assert.deepEqual(fetched, [], 'a second visit fetches nothing of the game');
    assert.equal(await startedBuild(page), first.version);

    await context.setOffline(true);
    await gotoGame(page, site.url, 'reload');
    assert.equal(await startedBuild(page), first.version, 'offline, before the deploy');
    await context.setOffline(false);

    deploy(secondDir, host);
    // The next start is still the old build, whole, while the new one is
    // fetched behind it; once that is in, the start after is the new one.
    await gotoGame(page, site.url, 'reload');
    assert.equal(await startedBuild(page), first.version);
    await offlineReady(page, second.version);
    await gotoGame(page, site.url, 'reload');
    assert.equal(await startedBuild(page), second.version);

    await context.setOffline(true);
    await gotoGame(page, site.url, 'reload');
    assert.equal(await startedBuild(page), second.version, 'offline, after the deploy');
    await gotoGame(page, site.url + '?os=linux');
    assert.equal(await startedBuild(page), second.version, 'offline, with a query');
  } finally {
    await context.close();
    site.server.close();
  }
});

test('a deploy cut short (a file missing) leaves the old build serving', async () => {
  const first = siteBuild();
  const secondDir = join(dir, 'partial');
  const second = assemble(join(root, 'web'), join(siteDir, '..', 'out'), secondDir, { stamp: 'a partial build' });
  rmSync(join(secondDir, second.files['carom.wasm']));

  const host = join(dir, 'host-partial');
  deploy(siteDir, host);
  const site = await startSite(host);
  const context = await browser.newContext({ viewport });
  try {
    const page = await openGame(context, site.url);
    await offlineReady(page);
    deploy(secondDir, host);
    const wasm = '/' + second.files['carom.wasm'];
    await gotoGame(page, site.url, 'reload');  // the browser finds the new worker, which cannot fetch its wasm
    const until = Date.now() + 30000;
    while (!site.served.includes(wasm)) {
      assert.ok(Date.now() < until, 'the new build was looked for');
      await new Promise((ok) => setTimeout(ok, 100));
    }
    await offlineReady(page, first.version);  // its cache went with it
    await gotoGame(page, site.url, 'reload');
    assert.equal(await startedBuild(page), first.version);
    await context.setOffline(true);
    await gotoGame(page, site.url, 'reload');
    assert.equal(await startedBuild(page), first.version, 'offline');
  } finally {
    await context.close();
    site.server.close();
  }
});

test('from a folder of the host, with and without the trailing slash', async () => {
  const host = join(dir, 'folders');
  deploy(siteDir, join(host, 'sub', 'carom'));
  const site = await startSite(host);
  try {
    for (const path of ['sub/carom', 'sub/carom/', 'sub/carom/index.html?os=linux']) {
      const context = await browser.newContext({ viewport });
      try {
        const page = await openGame(context, site.url + path);
        assert.equal(await startedBuild(page), siteBuild().version, path);
        assert.match(await page.evaluate(() => location.pathname), /^\/sub\/carom\//, path);
      } finally {
        await context.close();
      }
    }
    assert.ok(!site.served.some((p) => /^\/sub\/carom\.[0-9a-f]+\./.test(p) || p === '/sub/sw.js'),
              `nothing asked for beside the folder: ${site.served.join(' ')}`);
  } finally {
    site.server.close();
  }
});

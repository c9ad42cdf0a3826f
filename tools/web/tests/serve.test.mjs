// The little file server: it serves the regular files inside its folder and
// nothing else, and no request, however odd, stops it.
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import { mkdirSync, mkdtempSync, renameSync, rmSync, symlinkSync, unlinkSync, writeFileSync } from 'node:fs';
import { request } from 'node:http';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { after, before, describe, test } from 'node:test';

import { serve } from '../serve.mjs';

// A raw request, so that paths reach the server exactly as written.
function get(url, path, method = 'GET') {
  return new Promise((ok, fail) => {
    const req = request(url, { method, path }, (res) => {
      const chunks = [];
      res.on('data', (c) => chunks.push(c));
      res.on('end', () => ok({ status: res.statusCode, headers: res.headers, body: Buffer.concat(chunks).toString() }));
      res.on('error', fail);
    });
    req.on('error', fail);
    req.end();
  });
}

describe('serve.mjs', () => {
  let dir, root, outside, site;
  before(async () => {
    dir = mkdtempSync(join(tmpdir(), 'carom-serve-'));
    root = join(dir, 'root');
    outside = join(dir, 'outside');
    mkdirSync(join(root, 'sub', 'index.html'), { recursive: true });  // a folder with the page's name
    mkdirSync(join(root, 'game'));
    mkdirSync(outside);
    writeFileSync(join(root, 'index.html'), '<p>page</p>');
    writeFileSync(join(root, 'game', 'index.html'), '<p>game</p>');
    writeFileSync(join(root, 'carom.js'), 'ok();');
    writeFileSync(join(outside, 'secret.txt'), 'secret');
    symlinkSync(outside, join(root, 'out'));
    symlinkSync(join(outside, 'secret.txt'), join(root, 'secret.txt'));
    symlinkSync('/etc', join(root, 'etc'));
    symlinkSync('carom.js', join(root, 'alias.js'));  // a link that stays inside
    spawnSync('mkfifo', [join(root, 'pipe')]);
    site = await serve(root);
  });
  after(() => {
    site?.server.close();
    rmSync(dir, { recursive: true, force: true });
  });

  test('what it serves and what it refuses', async () => {
    const cases = [
      ['/', 200, '<p>page</p>'],
      ['/carom.js', 200, 'ok();'],
      ['/carom.js?v=1', 200, 'ok();'],
      ['/game', 200, '<p>game</p>'],        // a folder's page, with or without the slash
      ['/game/', 200, '<p>game</p>'],
      ['/alias.js', 200, 'ok();'],
      ['/sub/', 404],                       // its index.html is a folder
      ['/sub/index.html', 404],
      ['/missing.js', 404],
      ['/out/secret.txt', 404],             // links out of the folder
      ['/secret.txt', 404],
      ['/etc/passwd', 404],
      ['/pipe', 404],                       // not a regular file (and never waited on)
      ['/../outside/secret.txt', 404],
      ['/%2e%2e/outside/secret.txt', 404],
      ['/%2e%2e%2foutside%2fsecret.txt', 404],
      ['/a%00b', 404],
      ['/%zz', 400],
    ];
    for (const [path, status, body] of cases) {
      const res = await get(site.url, path);
      assert.equal(res.status, status, `${path}: ${res.status} ${res.body}`);
      if (body !== undefined) assert.equal(res.body, body, path);
    }
    const js = await get(site.url, '/carom.js');
    assert.match(js.headers['content-type'], /^text\/javascript/);
    assert.equal(js.headers['content-length'], '5');
    const head = await get(site.url, '/carom.js', 'HEAD');
    assert.equal(head.status, 200);
    assert.equal(head.body, '');
    assert.equal((await get(site.url, '/carom.js', 'POST')).status, 405);
  });

  test('a file that comes and goes while it is asked for', async () => {
    // As during a rebuild: every answer is the whole file or a 404, and the
    // server is still there at the end.
    const file = join(root, 'flicker.data');
    const body = 'x'.repeat(200000);
    let stop = false;
    const churn = (async () => {
      while (!stop) {
        writeFileSync(file + '.tmp', body);  // put in place whole, as a build does
        renameSync(file + '.tmp', file);
        await new Promise((ok) => setImmediate(ok));
        try { unlinkSync(file); } catch { /* already gone */ }
        await new Promise((ok) => setImmediate(ok));
      }
    })();
    const seen = new Set();
    try {
      for (let i = 0; i < 300; i++) {
        const res = await get(site.url, '/flicker.data');
        seen.add(res.status);
        if (res.status === 200) assert.equal(res.body.length, body.length);
        else assert.equal(res.status, 404);
      }
    } finally {
      stop = true;
      await churn;
    }
    assert.equal((await get(site.url, '/carom.js')).status, 200, 'still serving');
  });
});

// Every shipped solver shot, as a replay, ends alike in the browser's build
// (its runner for node, on the same arithmetic as the page) and the native
// one: the same outcome, the same flight, the same last frame and the ball
// in the same place to the last bit. One run of each plays them all.
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import { mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { dirname, join, resolve } from 'node:path';
import { test } from 'node:test';
import { fileURLToPath } from 'node:url';

const root = resolve(dirname(fileURLToPath(import.meta.url)), '../../..');

const native = process.env.CAROM_NATIVE || join(root, 'build/carom');
const forNode = process.env.CAROM_WEB_NODE || join(root, 'build-web/carom-node.js');

function replayAll(command, args, files) {
  const run = spawnSync(command, [...args, '--headless', ...files.flatMap((f) => ['--replay', f])],
    { encoding: 'utf8', maxBuffer: 64 << 20 });
  // A shot's replay tells no flight of its own: 1 ("not as recorded") is expected.
  assert.ok(run.status === 0 || run.status === 1, `${command} failed (${run.status}): ${run.stderr.slice(0, 400)}`);
  return run.stdout.split('\n').filter(Boolean);
}

test('every shipped shot replays alike in node and natively', () => {
  const dir = mkdtempSync(join(tmpdir(), 'carom-shots-'));
  try {
    const made = spawnSync('python3', [join(root, 'tools/replays/shipped_shots.py'), dir], { encoding: 'utf8' });
    assert.equal(made.status, 0, made.stderr);
    const files = made.stdout.split('\n').filter(Boolean);
    assert.ok(files.length > 0);
    const here = replayAll(native, [], files);
    const there = replayAll(process.execPath, [forNode], files);
    assert.equal(here.length, files.length);
    assert.deepEqual(there, here);
  } finally {
    rmSync(dir, { recursive: true, force: true });
  }
});

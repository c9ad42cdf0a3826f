// The page's start: the canvas's WebGL context is made while the code comes
// (compiled by a worker of its own), with the attributes the game's renderer
// asks for, so that the renderer gets that very context; a page that cannot
// have the worker compiles the code itself and starts all the same.
import assert from 'node:assert/strict';
import { test } from 'node:test';

import { gotoGame, shareSiteAndBrowser, waitFrames } from './support.mjs';

let site, browser;
shareSiteAndBrowser((s, b) => { site = s; browser = b; });

// Every context the page's canvas is asked for: its kind and attributes,
// whether the game's code had begun to run by then, and whether the canvas
// gave the context of the first ask.
function watchContexts() {
  const get = HTMLCanvasElement.prototype.getContext;
  window.contextAsks = [];
  HTMLCanvasElement.prototype.getContext = function (type, attributes) {
    const gl = get.call(this, type, attributes);
    window.firstContext ??= gl;
    window.contextAsks.push({ type, attributes: { ...attributes }, started: !!window.Module?.calledRun,
                              same: gl !== null && gl === window.firstContext });
    return gl;
  };
}

// What a context is made with: the attributes asked for over WebGL's defaults.
const defaults = { alpha: true, depth: true, stencil: false, antialias: true, premultipliedAlpha: true,
                   preserveDrawingBuffer: false, powerPreference: 'default', failIfMajorPerformanceCaveat: false };
const effective = (asked) => Object.fromEntries(Object.entries(defaults).map(([k, v]) => [k, asked[k] ?? v]));

const cases = [
  { name: 'its code loader', aside: true },
  { name: 'a browser without workers', setUp: () => { window.Worker = undefined; } },
  { name: 'a code loader that fails', setUp: () => {
    const Real = window.Worker;
    window.Worker = function () { return new Real('data:text/javascript,throw new Error("broken")'); };
  } },
];

for (const c of cases) {
  test(`the context is made before the game runs, and is the renderer's: ${c.name}`, async () => {
    const context = await browser.newContext({ viewport: { width: 844, height: 390 } });
    try {
      await context.addInitScript(watchContexts);
      if (c.setUp) await context.addInitScript(c.setUp);
      const warnings = [];
      const game = await context.newPage();
      game.on('console', (m) => { if (m.type() === 'warning') warnings.push(m.text()); });
      game.on('pageerror', (e) => console.error('page error:', e.message));
      await gotoGame(game, site.url);
      await waitFrames(game, 10);

      const asks = await game.evaluate(() => window.contextAsks);
      assert.ok(asks.length >= 2, `the page and the renderer asked: ${JSON.stringify(asks)}`);
      assert.equal(asks[0].started, false, 'the page made the context before the game began');
      assert.ok(asks.slice(1).some((a) => a.started), 'the renderer asked once the game ran');
      for (const a of asks) {
        assert.equal(a.type, 'webgl');
        assert.ok(a.same, 'every ask got the first context');
        assert.deepEqual(effective(a.attributes), effective(asks[0].attributes), 'the attributes the renderer asks for');
      }
      const onPage = warnings.some((w) => w.includes('compiled on the page'));
      assert.equal(onPage, !c.aside && c.name !== 'a browser without workers', warnings.join('\n'));
    } finally {
      await context.close();
    }
  });
}

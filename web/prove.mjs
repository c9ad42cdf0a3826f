// The editor's Prove on the page's side: the level handed to a few workers
// that each run the solver (carom-prove.js, started with prove-worker.js
// before it), the parts of the proof dealt out to whichever worker is free
// (two at a time, the next at hand), as the window's threads take them, and
// the parts' results merged by one worker into the level's text with its
// proof. The game loads this module only when a level is first proven.
//
//   prove({files, level, width, height, workers, onProgress, signal, deadline}) -> Promise<text>
// files: the build's names of its files (caromBuild.files); onProgress(share)
// as parts come back; signal (an AbortSignal) gives the proof up. The promise
// fails with the reason when a worker does.
//
// A worker that stops answering (a browser that starves it, a solver caught
// in a loop) is given a time for each thing it was asked: `deadline.baseMs`
// and `deadline.perShotMs` for every shot of a part; its start and plan, which
// count from the worker's making, `deadline.planMs` (baseMs unless given).
// Past it the worker is
// ended and what it held goes to the others; with none left the proof fails,
// and the game proves in its frames instead.

// Generous beside a part's usual tenth of a second: a slow phone with every
// core busy still answers in time.
export const DEADLINE = { baseMs: 4000, perShotMs: 25 };

// The solver's WebAssembly, compiled once for every worker and every proof
// of this page (the workers share the compiled code); a failed compile is
// tried again at the next proof.
let compiling = null;
function solver(url) {
  if (!compiling) {
    compiling = (async () => {
      const response = await fetch(url);
      if (!response.ok) throw new Error(`the solver cannot be fetched: ${response.status}`);
      // Streaming needs the host to call it application/wasm; else from its bytes.
      if (WebAssembly.compileStreaming) {
        try {
          return await WebAssembly.compileStreaming(response.clone());
        } catch { /* compiled from the bytes below */ }
      }
      return WebAssembly.compile(await response.arrayBuffer());
    })();
    compiling.catch(() => { compiling = null; });
  }
  return compiling;
}

// As many workers as the machine has cores but one, which the game's own
// frames keep, as the window's proof leaves one to its loop.
const cores = () => Math.max(1, (navigator.hardwareConcurrency || 4) - 1);

export async function prove({ files, level, width, height, workers = cores(), onProgress, signal, deadline }) {
  const baseMs = Number(deadline?.baseMs) > 0 ? Number(deadline.baseMs) : DEADLINE.baseMs;
  const perShotMs = Number(deadline?.perShotMs) >= 0 ? Number(deadline.perShotMs) : DEADLINE.perShotMs;
  const planMs = Number(deadline?.planMs) > 0 ? Number(deadline.planMs) : baseMs;
  const module = await solver(new URL(files['carom-prove.wasm'], document.baseURI).href);
  const count = Math.max(1, Math.min(32, workers | 0));
  const url = new URL(files['carom-prove.js'], document.baseURI).href;
  // Each worker with what it was asked and not yet answered, oldest first
  // ('plan', 'merge' or a part's number), and since when it works on the oldest.
  const pool = Array.from({ length: count }, (_, i) => ({
    id: i + 1, worker: new Worker(url, { name: `carom-prove ${i + 1}` }), asked: [], since: 0, planned: false, alive: true,
  }));
  let watch = null;
  try {
    return await new Promise((resolve, reject) => {
      let plan = null, sizes = [], next = 0, total = 0, done = 0, back = 0, merger = null;
      const results = [];
      const again = [];  // parts taken back from a worker that stopped answering
      const fail = (why) => reject(new Error(why));
      const ask = (h, what, message) => {
        if (!h.asked.length) h.since = performance.now();
        h.asked.push(what);
        h.worker.postMessage(message);
      };
      const answered = (h, what) => {
        const at = h.asked.indexOf(what);
        if (at >= 0) h.asked.splice(at, 1);
        h.since = performance.now();
      };
      const give = (h) => {
        const part = again.length ? again.shift() : next < sizes.length ? next++ : -1;
        if (part >= 0) ask(h, part, { part });
      };
      const merge = () => {
        merger = pool.find((h) => h.alive && h.planned) || null;
        if (merger) ask(merger, 'merge', { merge: { results, level } });
      };
      const allowed = (what) => (what === 'plan' ? planMs : baseMs + (typeof what === 'number' ? sizes[what] * perShotMs : 0));
      // Ends the workers that sat too long on what they were asked.
      const check = () => {
        const now = performance.now();
        for (const h of pool) {
          if (!h.alive || !h.asked.length || now - h.since <= allowed(h.asked[0])) continue;
          h.alive = false;
          h.worker.terminate();
          const held = h.asked.splice(0);
          again.unshift(...held.filter((what) => typeof what === 'number'));
          const left = pool.filter((o) => o.alive);
          const seconds = (allowed(held[0]) / 1000).toFixed(1);
          if (!left.length) return fail(`no proof worker answered within ${seconds} s`);
          console.warn(`carom: proof worker ${h.id} gave no answer within ${seconds} s: it is ended, ` +
                       `and what it held goes to another (${left.length} left)`);
          if (held.includes('merge')) merge();
          for (const o of left) while (o.planned && o.asked.length < 2 && again.length) give(o);
        }
      };
      watch = setInterval(check, Math.max(50, Math.min(1000, baseMs / 4)));
      // Given up: the workers end with the promise.
      if (signal) signal.addEventListener('abort', () => fail('the proof was given up'), { once: true });
      for (const h of pool) {
        const w = h.worker;
        w.onerror = (e) => { e.preventDefault(); fail(`a worker could not run: ${e.message || 'no reason given'}`); };
        w.onmessage = ({ data }) => {
          if (!h.alive) return;
          if (data.error) return fail(data.error);
          if (data.plan !== undefined) {
            answered(h, 'plan');
            // Every worker makes the same plan from the same level.
            if (plan === null) {
              plan = data.plan;
              sizes = plan.split(' ').slice(2).map(Number);
              total = sizes.reduce((a, b) => a + b, 0);
            } else if (data.plan !== plan) {
              return fail('the workers planned the proof differently');
            }
            h.planned = true;
            if (sizes.length && back === sizes.length && !merger) return merge();  // the merger it had stopped answering
            // Two parts at a time, so that a worker has the next at hand
            // while the page, busy with the game's frame, hears of the last.
            give(h);
            return give(h);
          }
          if (data.part !== undefined) {
            answered(h, data.part);
            if (results[data.part] !== undefined) return fail('a part came back twice');
            results[data.part] = data.result;
            done += sizes[data.part];
            if (onProgress) onProgress(total ? done / total : 1);
            if (++back === sizes.length && !merger) merge();
            return give(h);
          }
          if (data.merged !== undefined && h === merger) resolve(data.merged);
        };
        w.postMessage({ module });
        ask(h, 'plan', { plan: { level, width, height } });
      }
    });
  } finally {
    clearInterval(watch);
    for (const h of pool) h.worker.terminate();
  }
}

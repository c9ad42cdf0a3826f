// The editor's Prove on the page's side: the level handed to a few workers
// that each run the solver (carom-prove.js, started with prove-worker.js
// before it), the parts of the proof dealt out to whichever worker is free
// (two at a time, the next at hand), as the window's threads take them, and
// the parts' results merged by one worker into the level's text with its
// proof. The game loads this module only when a level is first proven.
//
//   prove({files, level, width, height, workers, onProgress}) -> Promise<text>
// files: the build's names of its files (caromBuild.files); onProgress(share)
// as parts come back; signal (an AbortSignal) gives the proof up. The promise
// fails with the reason when a worker does.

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

export async function prove({ files, level, width, height, workers = cores(), onProgress, signal }) {
  const module = await solver(new URL(files['carom-prove.wasm'], document.baseURI).href);
  const count = Math.max(1, Math.min(32, workers | 0));
  const pool = Array.from({ length: count }, () => new Worker(new URL(files['carom-prove.js'], document.baseURI).href));
  try {
    return await new Promise((resolve, reject) => {
      let plan = null, sizes = [], next = 0, total = 0, done = 0, back = 0, merging = false;
      const results = [];
      const give = (w) => {
        if (next < sizes.length) w.postMessage({ part: next++ });
      };
      const fail = (why) => reject(new Error(why));
      // Given up: the workers end with the promise.
      if (signal) signal.addEventListener('abort', () => fail('the proof was given up'), { once: true });
      pool.forEach((w, i) => {
        w.onerror = (e) => { e.preventDefault(); fail(`a worker could not run: ${e.message || 'no reason given'}`); };
        w.onmessage = ({ data }) => {
          if (data.error) return fail(data.error);
          if (data.plan !== undefined) {
            // Every worker makes the same plan from the same level.
            if (plan === null) {
              plan = data.plan;
              sizes = plan.split(' ').slice(2).map(Number);
              total = sizes.reduce((a, b) => a + b, 0);
            } else if (data.plan !== plan) {
              return fail('the workers planned the proof differently');
            }
            // Two parts at a time, so that a worker has the next at hand
            // while the page, busy with the game's frame, hears of the last.
            give(w);
            return give(w);
          }
          if (data.part !== undefined) {
            if (results[data.part] !== undefined) return fail('a part came back twice');
            results[data.part] = data.result;
            done += sizes[data.part];
            if (onProgress) onProgress(total ? done / total : 1);
            if (++back === sizes.length && !merging) {
              merging = true;
              pool[0].postMessage({ merge: { results, level } });
            }
            return give(w);
          }
          if (data.merged !== undefined && i === 0) resolve(data.merged);
        };
        w.postMessage({ module });
        w.postMessage({ plan: { level, width, height } });
      });
    });
  } finally {
    for (const w of pool) w.terminate();
  }
}

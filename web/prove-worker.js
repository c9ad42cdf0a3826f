// The worker side of the editor's Prove (put before the solver's code in
// carom-prove.js). The page (prove.mjs) starts the worker as
// carom-prove.js?wasm=NAME, NAME being the build's own name of the
// solver's WebAssembly, and talks to it in messages:
//   {plan: {level, width, height}} -> {plan: "parts N n1 n2 ..."}
//   {part: i}                      -> {part: i, result: "..."}
//   {merge: {results, level}}      -> {merged: "the level's text, proven"}
// and {error: "why"} for any of them.
var Module = typeof Module === 'object' ? Module : {};
(function () {
  const wasm = new URL(self.location.href).searchParams.get('wasm');
  if (wasm) Module.locateFile = (path) => (path.endsWith('.wasm') ? new URL(wasm, self.location.href).href : path);
  Module.print = (text) => console.log(text);
  Module.printErr = (text) => console.warn(text);
  const waiting = [];
  let ready = false;
  const call = (name, types, args) => Module.ccall(name, 'string', types, args);
  const answer = (text, ok) => (text.startsWith('error: ') ? { error: text.slice(7) } : ok(text));
  function take(m) {
    try {
      if (m.plan) {
        postMessage(answer(call('carom_prove_plan', ['string', 'number', 'number'],
                                [m.plan.level, m.plan.width, m.plan.height]), (t) => ({ plan: t })));
      } else if (m.part !== undefined) {
        postMessage(answer(call('carom_prove_part', ['number'], [m.part]), (t) => ({ part: m.part, result: t })));
      } else if (m.merge) {
        postMessage(answer(call('carom_prove_merge', ['string', 'string'], [m.merge.results.join('\n'), m.merge.level]),
                           (t) => ({ merged: t })));
      }
    } catch (e) {
      postMessage({ error: String(e && e.message || e) });
    }
  }
  Module.onRuntimeInitialized = () => {
    ready = true;
    for (const m of waiting.splice(0)) take(m);
  };
  Module.onAbort = (what) => postMessage({ error: 'the solver stopped: ' + what });
  self.onmessage = (e) => (ready ? take(e.data) : waiting.push(e.data));
})();

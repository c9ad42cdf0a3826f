// The worker side of the editor's Prove (put before the solver's code in
// carom-prove.js). The page (prove.mjs) starts the worker, hands it the
// solver's WebAssembly compiled, and talks to it in messages:
//   {module: WebAssembly.Module}    (first; no answer)
//   {plan: {level, width, height}} -> {plan: "parts N n1 n2 ..."}
//   {part: i}                      -> {part: i, result: "..."}
//   {merge: {results, level}}      -> {merged: "the level's text, proven"}
// and {error: "why"} for any of them.
var Module = typeof Module === 'object' ? Module : {};
(function () {
  // The solver's WebAssembly comes compiled from the page, which compiles it
  // once for all its workers: the first message is {module}.
  let compiled = null, asked = null;
  const instantiate = () => {
    if (!compiled || !asked) return;
    WebAssembly.instantiate(compiled, asked.imports).then((instance) => asked.receive(instance, compiled),
      (e) => postMessage({ error: 'the solver cannot start: ' + String((e && e.message) || e) }));
  };
  Module.instantiateWasm = (imports, receive) => {
    asked = { imports, receive };
    instantiate();
    return {};
  };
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
  self.onmessage = (e) => {
    if (e.data.module) {
      compiled = e.data.module;
      return instantiate();
    }
    return ready ? take(e.data) : waiting.push(e.data);
  };
})();

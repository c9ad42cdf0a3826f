// The page's code loader, a worker of its own: fetches the game's code and
// compiles it as it downloads, off the page's main thread, which meanwhile
// makes the canvas's WebGL context and takes the packs in (web/index.html).
// The page sends { url, keep }: the code's address, and the name of the
// cache that keeps it for the offline copy on a first visit ('' for none).
// The worker answers with { asked } once the code is asked for, { got } as
// bytes come (for the loading bar),
// { kept } once the cache has the code (or could not take it), and last
// { module } or { error }.
self.onmessage = async ({ data: { url, keep } }) => {
  try {
    const asking = fetch(url);
    postMessage({ asked: true });
    const response = await asking;
    if (!response.ok) throw new Error(url + ': ' + response.status + ' ' + response.statusText);
    if (keep && self.caches) {
      const copy = response.clone();
      caches.open(keep).then((cache) => cache.put(url, copy))
        .catch(() => { /* the offline copy downloads it */ })
        .finally(() => postMessage({ kept: true }));
    } else {
      postMessage({ kept: true });
    }
    const counted = count(response.clone());
    let module = null;
    if (WebAssembly.compileStreaming) {
      try {
        module = await WebAssembly.compileStreaming(response);
      } catch (e) {
        // A host that gives the code another type than application/wasm:
        // compiled once it is whole.
        if (!(e instanceof TypeError)) throw e;
      }
    }
    await counted;
    if (!module) module = await WebAssembly.compile(await (await fetch(url)).arrayBuffer());
    postMessage({ module });
  } catch (e) {
    postMessage({ error: e.message || String(e) });
  }
};

// The bytes as they come, told a few times a second at most.
async function count(response) {
  if (!response.body) return;
  const reader = response.body.getReader();
  let got = 0, told = 0;
  for (;;) {
    const { done, value } = await reader.read();
    if (done) break;
    got += value.length;
    const now = performance.now();
    if (now - told > 50) {
      postMessage({ got });
      told = now;
    }
  }
  postMessage({ got });
}

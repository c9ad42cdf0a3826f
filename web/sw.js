// carom's service worker: the offline copy of the game, and the way a new
// build arrives.
//
// Each build has a cache of its own, named by the build, and every start is
// served from the cache of one build: the page and the files it names (by
// their content) always belong together. A new build is fetched in the
// background, when the browser finds this file changed; it takes over only
// once every one of its files is in its cache, and the next start is then
// the new build's. Until then the old one serves, also offline, and a page
// of the old build that is still starting finds its files.
const VERSION = '@CAROM_VERSION@';
const CACHE = 'carom-' + VERSION;
// What every start needs; the page first.
const FILES = @CAROM_FILES@;
// What only some screens need (the 2x and 4x pictures): kept once a page
// fetches it, and fetched with a build where the device has used them.
const LATER = @CAROM_LATER@;

const PAGE = './';
const scope = new URL('./', self.location).pathname;
const contentNamed = (name) => /\.[0-9a-f]{16}\.[a-z0-9]+$/.test(name);
// A file's name without its content's part: what stays from build to build.
const family = (name) => name.replace(/\.[0-9a-f]{16}\./, '.');

// A build's file: from a cache that has it already (files named by their
// content are the same in every build that names them), else from the host.
async function fetchInto(cache, name) {
  if (await cache.match(name)) return;
  if (contentNamed(name)) {
    const hit = await caches.match(name);
    if (hit) return cache.put(name, hit);
  }
  const response = await fetch(new Request(name, { cache: contentNamed(name) ? 'default' : 'no-cache' }));
  if (!response.ok) throw new Error(`${name}: ${response.status}`);
  if (name === PAGE) {
    // A host part way through a deploy may still give the other build's page.
    const text = await response.clone().text();
    if (!text.includes(VERSION)) throw new Error('the page on the host is of another build');
  }
  return cache.put(name, response);
}

// The LATER files this device uses: the packs (a data file and its script)
// of which an earlier build kept a file, or the page kept one on its first
// visit.
const pack = (name) => family(name).replace(/\.[a-z0-9]+$/, '');
async function laterInUse() {
  const packs = new Set(LATER.map(pack)), used = new Set();
  for (const key of await caches.keys()) {
    if (!key.startsWith('carom-')) continue;
    for (const request of await (await caches.open(key)).keys()) {
      const p = pack(new URL(request.url).pathname.slice(scope.length));
      if (packs.has(p)) used.add(p);
    }
  }
  return LATER.filter((name) => used.has(pack(name)));
}

self.addEventListener('install', (event) => {
  event.waitUntil((async () => {
    const cache = await caches.open(CACHE);
    try {
      const wanted = [...FILES, ...(await laterInUse())];
      for (const name of wanted) await fetchInto(cache, name);
    } catch (e) {
      // Not whole: this build is not installed, and the browser tries again
      // at a later start. The old build serves meanwhile.
      console.warn(`carom: build ${VERSION} is not installed: ${e.message}`);
      await caches.delete(CACHE);
      throw e;
    }
    await self.skipWaiting();
  })());
});

// The build before stays too: a page of that build may still be starting,
// and must find its files. Older ones go.
self.addEventListener('activate', (event) => {
  event.waitUntil((async () => {
    const others = (await caches.keys()).filter((k) => k.startsWith('carom-') && k !== CACHE);
    for (const key of others.slice(0, -1)) await caches.delete(key);
    await self.clients.claim();
  })());
});

// The page from this build's cache, whatever the query (?os=, ?display=);
// the files named by their content from whichever cache has them; anything
// else, and what is not cached yet, from the host.
self.addEventListener('fetch', (event) => {
  const request = event.request;
  const url = new URL(request.url);
  if (request.method !== 'GET' || url.origin !== self.location.origin || !url.pathname.startsWith(scope)) return;
  const name = url.pathname.slice(scope.length);
  const page = request.mode === 'navigate' && (name === '' || name === 'index.html');
  if (!page && !FILES.includes(name) && !contentNamed(name)) return;
  event.respondWith((async () => {
    const cache = await caches.open(CACHE);
    const hit = await cache.match(page ? PAGE : name, { ignoreSearch: true }) ||
      (contentNamed(name) && await caches.match(name, { ignoreSearch: true }));
    if (hit) return hit;
    const response = await fetch(request);
    if (response.ok && LATER.includes(name)) await cache.put(name, response.clone());
    return response;
  })());
});

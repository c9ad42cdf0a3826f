// carom's saves in the browser. The game keeps its files in a folder of the
// page's memory; this module keeps that folder in the browser's storage
// (IndexedDB), which every tab of the game shares:
//
// - Every change is written back at once, in one transaction that reads
//   what the storage holds first, so two tabs never undo each other: the
//   progress file takes the higher number of every key (the higher level,
//   every star) from both, any other file the last change made to it.
// - Each tab tells the others when it has written; they take the news into
//   their own folder, so the game sees it the next time it reads the file.
// - Erasing a file leaves a mark in the storage, so that no tab brings back
//   what was erased from the copy it held.
// - A write that fails is kept in memory and tried again, and the page is
//   told, so that the game can say that progress cannot be saved.

const DATABASE = 'carom-saves';
const STORE = 'files';
const CHANNEL = 'carom-saves';
// The folder's earlier home (the runtime's own store), taken over once.
const EARLIER = { database: '/carom', store: 'FILE_DATA' };

// Files whose keys only ever grow: a key's higher number wins.
const GROWING = new Set(['Levels.ini']);

const RETRY_FIRST_MS = 1000;
const RETRY_MOST_MS = 30000;

// ---------------------------------------------------------------------------
// Merging two versions of an INI file

// Names match as the game's INI reader matches them: ASCII letters in any case.
const fold = (s) => s.replace(/[A-Z]/g, (c) => c.toLowerCase());

function parseIni(text) {
  const lines = text.split(/\r\n|\r|\n/);
  if (lines.length && lines[lines.length - 1] === '') lines.pop();
  const keys = [];
  let section = '';
  lines.forEach((raw, at) => {
    const s = raw.trim();
    if (s.length >= 2 && s.startsWith('[') && s.endsWith(']')) {
      section = s.slice(1, -1).trim();
      keys.push({ at, section, header: true });
    } else if (s && s[0] !== ';' && s[0] !== '#' && s.indexOf('=') > 0) {
      const eq = s.indexOf('=');
      keys.push({ at, section, key: s.slice(0, eq).trim(), value: s.slice(eq + 1).trim() });
    }
  });
  return { lines, keys };
}

// A value's number as the game reads it (its leading number), or NaN.
const numberOf = (value) => parseFloat(value.replace(/^\uFEFF/, ''));

// `ours` with every key of `theirs` that it lacks, and every value of
// `theirs` that is higher; the layout and everything else stay as in `ours`.
export function mergeHigher(ours, theirs) {
  if (ours === null) return theirs;
  if (theirs === null) return ours;
  const a = parseIni(ours), b = parseIni(theirs);
  const id = (k) => fold(k.section) + '\n' + fold(k.key);
  // The last of repeated keys counts, as the game reads them.
  const mine = new Map(), their = new Map();
  for (const k of a.keys) if (!k.header) mine.set(id(k), k);
  for (const k of b.keys) if (!k.header) their.set(id(k), k);
  const higher = (x, y) => {
    const nx = numberOf(x), ny = numberOf(y);
    return Number.isNaN(ny) ? !Number.isNaN(nx) : nx > ny;
  };
  const lines = [...a.lines];
  const added = new Map();  // section (folded) -> { section, lines }
  let changed = false;
  for (const [key, k] of their) {
    const m = mine.get(key);
    if (!m) {
      const s = fold(k.section);
      if (!added.has(s)) added.set(s, { section: k.section, lines: [] });
      added.get(s).lines.push(`${k.key}=${k.value}`);
      changed = true;
    } else if (higher(k.value, m.value)) {
      lines[m.at] = `${m.key}=${k.value}`;
      changed = true;
    }
  }
  if (!changed) return ours;
  // New keys go at the end of their section; a new section at the end, and
  // keys outside any section at the top.
  const ends = new Map();
  for (const k of a.keys) ends.set(fold(k.section), k.at);
  const out = [];
  lines.forEach((line, at) => {
    out.push(line);
    for (const [s, add] of added) if (ends.get(s) === at) out.push(...add.lines);
  });
  for (const [s, add] of added) {
    if (ends.has(s)) continue;
    if (s === '') out.unshift(...add.lines);
    else out.push(`[${add.section}]`, ...add.lines);
  }
  return out.join('\n') + '\n';
}

// ---------------------------------------------------------------------------
// The storage

const request = (r) => new Promise((ok, fail) => {
  r.onsuccess = () => ok(r.result);
  r.onerror = () => fail(r.error);
});

function done(tx) {
  return new Promise((ok, fail) => {
    tx.oncomplete = () => ok();
    tx.onerror = () => fail(tx.error || new Error('the write failed'));
    tx.onabort = () => fail(tx.error || new Error('the write was abandoned'));
  });
}

function openDatabase() {
  const r = indexedDB.open(DATABASE, 1);
  r.onupgradeneeded = () => r.result.createObjectStore(STORE, { keyPath: 'name' });
  return request(r);
}

// The files of the earlier store, or none; a database that is not there is
// not made by looking.
async function earlierFiles(folder) {
  let db;
  try {
    db = await new Promise((ok, fail) => {
      const r = indexedDB.open(EARLIER.database);
      r.onupgradeneeded = () => r.transaction.abort();
      r.onsuccess = () => ok(r.result);
      r.onerror = () => fail(r.error);
    });
  } catch {
    return [];
  }
  try {
    if (!db.objectStoreNames.contains(EARLIER.store)) return [];
    const store = db.transaction(EARLIER.store).objectStore(EARLIER.store);
    const [keys, values] = await Promise.all([request(store.getAllKeys()), request(store.getAll())]);
    const files = [];
    keys.forEach((key, i) => {
      const v = values[i];
      const name = String(key).startsWith(folder + '/') ? String(key).slice(folder.length + 1) : '';
      const regular = v && (v.mode & 0o170000) === 0o100000 && v.contents;
      if (name && !name.includes('/') && regular) files.push({ name, data: new Uint8Array(v.contents) });
    });
    return files;
  } catch {
    return [];
  } finally {
    db.close();
  }
}

const same = (a, b) => {
  if (a === b) return true;
  if (!a || !b || a.length !== b.length) return false;
  for (let i = 0; i < a.length; i++) if (a[i] !== b[i]) return false;
  return true;
};

const describe = (e) => (e && (e.message || e.name)) || String(e);

export class SaveStore {
  // `onState(ok, why)` hears whether the storage takes the saves.
  constructor({ folder = '/carom', onState = () => {}, onWritten = () => {} } = {}) {
    this.folder = folder;
    this.onState = onState;
    this.onWritten = onWritten;
    this.fs = null;
    this.db = null;
    this.ok = true;
    this.failures = 0;       // writes (and reads) the storage refused
    this.known = new Map();  // name -> { data, generation }: the storage as this tab last saw it
    this.loaded = false;     // whether `known` came from the storage
    this.running = false;
    this.again = false;
    this.retry = null;
    this.delay = RETRY_FIRST_MS;
    this.asked = false;      // for lasting storage
    this.reading = this.read();
    this.channel = typeof BroadcastChannel === 'function' ? new BroadcastChannel(CHANNEL) : null;
    if (this.channel) this.channel.onmessage = () => this.changed();
  }

  // Reads the storage, as soon as the page starts.
  async read() {
    try {
      const db = await this.database();
      const records = await request(db.transaction(STORE).objectStore(STORE).getAll());
      const earlier = records.length ? [] : await earlierFiles(this.folder);
      this.loaded = true;
      for (const r of records) this.known.set(r.name, { data: r.data, generation: r.generation });
      return { records, earlier };
    } catch (e) {
      this.failed(e);
      return { records: [], earlier: [] };
    }
  }

  // Fills the game's folder before the game starts; `fs` is the runtime's
  // file system.
  async attach(fs) {
    this.fs = fs;
    fs.mkdir(this.folder);
    const { records, earlier } = await this.reading;
    for (const r of records) if (r.data) this.writeLocal(r.name, r.data);
    for (const f of earlier) this.writeLocal(f.name, f.data);
    this.changed();  // the earlier store's files into this one, and what other tabs wrote meanwhile
    addEventListener('visibilitychange', () => { if (document.visibilityState === 'visible') this.changed(); });
  }

  // The game changed a file (or another tab wrote): brings the folder and
  // the storage together, one run at a time.
  changed() {
    if (!this.fs) return;
    if (this.running) {
      this.again = true;
      return;
    }
    this.running = true;
    this.again = false;
    this.sync().then(() => this.settled(true), (e) => this.settled(false, e));
  }

  settled(ok, error) {
    this.running = false;
    clearTimeout(this.retry);
    this.retry = null;
    if (ok) {
      this.delay = RETRY_FIRST_MS;
      if (!this.ok) {
        this.ok = true;
        console.log('carom: the progress is kept again');
        this.onState(true, '');
      }
    } else {
      this.failed(error);
      this.retry = setTimeout(() => this.changed(), this.delay);
      this.delay = Math.min(this.delay * 2, RETRY_MOST_MS);
    }
    if (this.again) this.changed();
  }

  failed(error) {
    try { this.db?.close(); } catch { /* closed already */ }
    this.db = null;  // the next try opens the storage anew
    this.failures++;
    if (!this.ok) return;
    this.ok = false;
    console.error('carom: cannot keep the progress: ' + describe(error) + '; it is kept in memory and tried again');
    this.onState(false, describe(error));
  }

  async database() {
    if (!this.db) this.db = await openDatabase();
    return this.db;
  }

  path(name) {
    return this.folder + '/' + name;
  }

  localNames() {
    const names = [];
    for (const name of this.fs.readdir(this.folder)) {
      if (name === '.' || name === '..' || name.endsWith('.tmp')) continue;
      try {
        if (this.fs.isFile(this.fs.stat(this.path(name)).mode)) names.push(name);
      } catch { /* gone */ }
    }
    return names;
  }

  readLocal(name) {
    try {
      return this.fs.readFile(this.path(name));
    } catch {
      return null;
    }
  }

  // Replaces the file whole (a new file, so that the game's store, which
  // keeps what it read while the file stays the same one, reads it again).
  writeLocal(name, data) {
    try { this.fs.unlink(this.path(name)); } catch { /* not there */ }
    if (data) this.fs.writeFile(this.path(name), data);
  }

  // What a file becomes, from the storage's record, the copy this tab last
  // saw and the folder's copy.
  resolve(name, stored, known, local, fresh) {
    const sGen = stored ? stored.generation : 0;
    const kGen = known ? known.generation : fresh ? sGen : 0;
    const sData = stored ? stored.data : null;
    const kData = known ? known.data : null;
    const mine = !same(local, kData);
    if (sGen > kGen) return { data: sData, generation: sGen };  // another tab erased it since
    if (mine && local === null) return { data: null, generation: Math.max(sGen, kGen) + 1 };  // erased here
    const generation = Math.max(sGen, kGen);
    if (GROWING.has(name)) {
      const text = (d) => (d === null ? null : new TextDecoder().decode(d));
      const merged = mergeHigher(text(local), text(sData));
      const data = merged === text(local) ? local : merged === text(sData) ? sData : new TextEncoder().encode(merged);
      return { data, generation };
    }
    if (mine || !stored) return { data: local, generation };  // changed here, or the storage lost it
    return { data: sData, generation };
  }

  async sync() {
    const db = await this.database();
    const tx = db.transaction(STORE, 'readwrite');
    const finished = done(tx);
    const store = tx.objectStore(STORE);
    const fresh = !this.loaded;
    const outcome = new Map();
    let wrote = false;
    const all = store.getAll();
    all.onsuccess = () => {
      const stored = new Map(all.result.map((r) => [r.name, r]));
      const names = new Set([...stored.keys(), ...this.known.keys(), ...this.localNames()]);
      for (const name of names) {
        const local = this.readLocal(name);
        const s = stored.get(name);
        const result = this.resolve(name, s, this.known.get(name), local, fresh);
        outcome.set(name, { local, result });
        if (!s ? result.data !== null : s.generation !== result.generation || !same(s.data, result.data)) {
          store.put({ name, data: result.data, generation: result.generation });
          wrote = true;
        }
      }
    };
    await finished;
    this.loaded = true;
    for (const [name, { local, result }] of outcome) {
      this.known.set(name, result);
      // The game may have saved again meanwhile: that is for the next run.
      if (!same(this.readLocal(name), local)) this.again = true;
      else if (!same(local, result.data)) this.writeLocal(name, result.data);
    }
    if (wrote) {
      this.channel?.postMessage('written');
      this.onWritten();
      this.keepLasting();
    }
  }

  // Asks the browser, once, to keep the storage even when space runs short.
  keepLasting() {
    if (this.asked || !navigator.storage?.persist) return;
    this.asked = true;
    navigator.storage.persisted()
      .then((yes) => yes || navigator.storage.persist())
      .catch(() => { /* the browser decides */ });
  }
}

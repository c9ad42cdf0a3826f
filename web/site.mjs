// Puts the web version's site together from what the compiler and the
// packer made:
//   node web/site.mjs WEB OUT SITE [--stamp TEXT]
// WEB is this folder (the page, the service worker, the save store, the
// code's loader, written into the page, the manifest and icons), OUT the compiler's folder (carom.js, carom.wasm,
// carom.data, carom-data.js, carom-rest.js, carom-rest.data, carom-2x.js, carom-2x.data, carom-4x.js, carom-4x.data), SITE the folder to write, made
// anew. The large files get their content in their names
// (carom.0123456789abcdef.wasm), so that no cache of a browser or a host can
// give a page the files of another build; the page and the service worker
// are written with those names, the sizes and the build's version. A stamp
// (say, the commit) is carried in the code, where a build can be told apart
// from another built from the same sources.
import { createHash } from 'node:crypto';
import { cpSync, mkdirSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { basename, join } from 'node:path';
import { fileURLToPath } from 'node:url';

const sha256 = (data) => createHash('sha256').update(data).digest('hex');

// A custom section, which the browser skips, at the end of a WebAssembly module.
function withCustomSection(wasm, name, text) {
  const leb = (n) => {
    const out = [];
    do {
      let b = n & 0x7f;
      n >>>= 7;
      if (n) b |= 0x80;
      out.push(b);
    } while (n);
    return out;
  };
  const nameBytes = Buffer.from(name), payload = Buffer.from(text);
  const body = Buffer.concat([Buffer.from(leb(nameBytes.length)), nameBytes, payload]);
  return Buffer.concat([wasm, Buffer.from([0, ...leb(body.length)]), body]);
}

export function assemble(web, out, site, { stamp = '' } = {}) {
  const built = {};
  for (const f of ['carom.js', 'carom.wasm', 'carom.data', 'carom-data.js', 'carom-rest.js', 'carom-rest.data', 'carom-2x.js', 'carom-2x.data', 'carom-4x.js',
                  'carom-4x.data', 'carom-prove.js', 'carom-prove.wasm']) built[f] = readFileSync(join(out, f));
  built['saves.mjs'] = readFileSync(join(web, 'saves.mjs'));
  built['prove.mjs'] = readFileSync(join(web, 'prove.mjs'));
  if (stamp) {
    built['carom.wasm'] = withCustomSection(built['carom.wasm'], 'carom-build', stamp);
    built['carom.js'] = Buffer.concat([built['carom.js'], Buffer.from(`\n// carom build: ${stamp.replace(/\s+/g, ' ')}\n`)]);
  }
  const files = {}, sizes = {};
  for (const [f, data] of Object.entries(built)) {
    const dot = f.indexOf('.');
    files[f] = `${f.slice(0, dot)}.${sha256(data).slice(0, 16)}${f.slice(dot)}`;
    sizes[files[f]] = data.length;
  }

  const page = readFileSync(join(web, 'index.html'), 'utf8');
  const worker = readFileSync(join(web, 'sw.js'), 'utf8');
  const fixed = ['manifest.webmanifest', 'icons/icon-192.png', 'icons/icon-512.png'];
  const codeWorker = readFileSync(join(web, 'code-worker.js'), 'utf8');
  const version = sha256([page, worker, codeWorker, ...Object.values(files), ...fixed.map((f) => sha256(readFileSync(join(web, f))))]
    .join('\n')).slice(0, 16);

  rmSync(site, { recursive: true, force: true });
  mkdirSync(site, { recursive: true });
  for (const [f, data] of Object.entries(built)) writeFileSync(join(site, files[f]), data);
  cpSync(join(web, 'manifest.webmanifest'), join(site, 'manifest.webmanifest'));
  cpSync(join(web, 'icons'), join(site, 'icons'), { recursive: true });

  const build = { version, files, sizes, ...(stamp ? { stamp } : {}) };
  writeFileSync(join(site, 'index.html'), page.replace('@CAROM_BUILD@', () => JSON.stringify(build))
    .replace('@CAROM_SAVES@', () => files['saves.mjs'])
    .replace('@CAROM_CODE_WORKER@', () => JSON.stringify(codeWorker).replace(/</g, '\\u003c')));
  // The 2x and 4x pictures, and the editor's Prove (its workers' solver),
  // which only some players use.
  const later = ['carom-2x.js', 'carom-2x.data', 'carom-4x.js', 'carom-4x.data', 'prove.mjs', 'carom-prove.js',
                 'carom-prove.wasm'].map((f) => files[f]);
  const first = ['./', ...fixed, ...Object.values(files).filter((f) => !later.includes(f))];
  writeFileSync(join(site, 'sw.js'), worker.replace('@CAROM_VERSION@', () => version)
    .replace('@CAROM_FILES@', () => JSON.stringify(first))
    .replace('@CAROM_LATER@', () => JSON.stringify(later)));
  return build;
}

if (process.argv[1] === fileURLToPath(import.meta.url)) {
  const args = process.argv.slice(2);
  const at = args.indexOf('--stamp');
  const stamp = at >= 0 ? args.splice(at, 2)[1] : '';
  if (args.length !== 3) {
    console.error(`usage: node ${basename(process.argv[1])} WEB OUT SITE [--stamp TEXT]`);
    process.exit(2);
  }
  const build = assemble(...args, { stamp });
  console.log(`carom: the site of build ${build.version} is in ${args[2]}`);
}

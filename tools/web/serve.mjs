// A static file server for the web version, on 127.0.0.1 only.
//   node tools/web/serve.mjs DIR [PORT]
// Also used by the browser tests, which start it on a free port.
//
// It serves the regular files inside DIR and nothing else: a link that leads
// out of the folder, a folder, a pipe or a device is "not found". A folder's
// page is its index.html, asked for with or without the trailing slash, as
// some hosts do. No request stops the server: a file that goes between the
// look and the read (a rebuild while serving) is "not found" too, and a read
// that fails half way only ends that answer.
import { constants } from 'node:fs';
import { open, realpath } from 'node:fs/promises';
import { createServer } from 'node:http';
import { extname, join, resolve, sep } from 'node:path';
import { pipeline } from 'node:stream/promises';
import { fileURLToPath } from 'node:url';

const types = {
  '.html': 'text/html; charset=utf-8', '.js': 'text/javascript; charset=utf-8', '.mjs': 'text/javascript; charset=utf-8',
  '.wasm': 'application/wasm', '.data': 'application/octet-stream', '.png': 'image/png',
  '.webmanifest': 'application/manifest+json', '.json': 'application/json', '.txt': 'text/plain; charset=utf-8',
};

// The build names its large files by their content (carom.0123abcd.wasm):
// those never change, everything else may change with any deploy.
const contentNamed = /\.[0-9a-f]{16,}\.[a-z0-9]+$/;

class NotFound extends Error {}

function inside(root, path) {
  return path === root || path.startsWith(root.endsWith(sep) ? root : root + sep);
}

// The file that `path` (the request's, decoded) names: its real path, inside
// `root`, or NotFound.
async function locate(root, path) {
  if (path.includes('\0')) throw new NotFound();
  const asked = resolve(root, '.' + path);
  if (!inside(root, asked)) throw new NotFound();
  const real = await realpath(asked).catch(() => { throw new NotFound(); });
  if (!inside(root, real)) throw new NotFound();
  return real;
}

// Opens the file itself, without following a last link and without waiting
// on a pipe, and makes sure that what was opened is a regular file: the size
// and the bytes then come from that one open file, whatever happens to the
// name meanwhile.
async function openRegular(file) {
  let handle;
  try {
    handle = await open(file, constants.O_RDONLY | constants.O_NOFOLLOW | constants.O_NONBLOCK);
  } catch {
    throw new NotFound();
  }
  const st = await handle.stat().catch(() => null);
  if (st?.isFile()) return { handle, size: st.size, folder: false };
  await handle.close().catch(() => {});
  if (st?.isDirectory()) return { handle: null, size: 0, folder: true };
  throw new NotFound();
}

async function answer(root, req, res) {
  if (req.method !== 'GET' && req.method !== 'HEAD') {
    res.writeHead(405, { Allow: 'GET, HEAD' }).end();
    return;
  }
  let path;
  try {
    path = decodeURIComponent(new URL(req.url, 'http://x').pathname);
  } catch {
    res.writeHead(400, { 'Content-Type': 'text/plain' }).end('bad request\n');
    return;
  }
  let file = await locate(root, path);
  let found = await openRegular(file);
  if (found.folder) {
    file = await locate(root, join('/', file.slice(root.length), 'index.html'));
    found = await openRegular(file);
    if (found.folder) throw new NotFound();
  }
  const { handle, size } = found;
  try {
    res.writeHead(200, {
      'Content-Type': types[extname(file)] || 'application/octet-stream', 'Content-Length': size,
      'Cache-Control': contentNamed.test(file) ? 'public, max-age=31536000, immutable' : 'no-cache',
    });
    if (req.method === 'HEAD' || size === 0) {
      res.end();
      return;
    }
    let sent = 0;
    const stream = handle.createReadStream({ start: 0, end: size - 1, autoClose: false });
    stream.on('data', (chunk) => { sent += chunk.length; });
    await pipeline(stream, res);
    // A file cut short while it was read: the answer must not look whole.
    if (sent !== size) res.destroy();
  } finally {
    await handle.close().catch(() => {});
  }
}

// Resolves to { server, url, served, root } once it listens; port 0 takes a
// free one. `served` lists the paths asked for, in order.
export async function serve(dir, port = 0) {
  const root = await realpath(resolve(dir));
  const served = [];
  const server = createServer((req, res) => {
    served.push(req.url);
    answer(root, req, res).catch((e) => {
      if (res.headersSent) {
        res.destroy();
      } else if (e instanceof NotFound) {
        res.writeHead(404, { 'Content-Type': 'text/plain' }).end('not found\n');
      } else {
        res.writeHead(500, { 'Content-Type': 'text/plain' }).end('cannot read the file\n');
      }
    });
  });
  server.on('clientError', (e, socket) => socket.destroy());
  return new Promise((ok, fail) => {
    server.once('error', fail);
    server.listen(port, '127.0.0.1', () => ok({ server, served, root, url: `http://127.0.0.1:${server.address().port}/` }));
  });
}

if (process.argv[1] === fileURLToPath(import.meta.url)) {
  const [dir, port = '8080'] = process.argv.slice(2);
  if (!dir) {
    console.error('usage: node tools/web/serve.mjs DIR [PORT]');
    process.exit(2);
  }
  serve(dir, Number(port)).then(({ url }) => console.log(`carom: serving ${dir} at ${url} (Ctrl+C stops)`),
                                (e) => { console.error(`carom: cannot serve: ${e.message}`); process.exit(1); });
}

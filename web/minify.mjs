// Makes the page's scripts smaller than the compiler leaves them (it only
// takes the blanks out): the local names shortened and the code compacted,
// the top level's names (Module and what the packs' scripts share) kept.
//   node web/minify.mjs FILE...   (in place)
// Needs Debian's node-terser (tools/web/build.sh installs it), found
// through NODE_PATH.
import { readFileSync, writeFileSync } from 'node:fs';
import { createRequire } from 'node:module';

const require = createRequire(import.meta.url);
let terser;
try {
  terser = require('terser');
} catch {
  console.error('minify: no terser (install node-terser; NODE_PATH=/usr/share/nodejs)');
  process.exit(1);
}
for (const file of process.argv.slice(2)) {
  const source = readFileSync(file, 'utf8');
  const out = await terser.minify(source, { ecma: 2020, toplevel: false, compress: true, mangle: true });
  if (!out.code) throw new Error(`minify: ${file}: nothing came out`);
  writeFileSync(file, out.code);
}

#!/usr/bin/env bash
# The browser benchmark (bench/web/web_bench.mjs): builds the web version,
# the bare SDL program beside it and the native game (which says where the
# buttons are), installs Chromium and Playwright's core as the browser tests
# do, and writes the figures into docs/performance.md.
#   bench/web/run.sh [web_bench.mjs options...]   (--no-write prints them instead)
set -euo pipefail
cd "$(dirname "$0")/../.."

write=(--write)
args=()
for a in "$@"; do
  if [ "$a" = --no-write ]; then write=(); else args+=("$a"); fi
done

tools/web/build.sh
export NODE_PATH=/usr/share/nodejs
cmake --build --preset web --target carom_bare_web -j "${CAROM_JOBS:-4}" >/dev/null
[ -n "${CAROM_NATIVE:-}" ] || [ -x build/carom ] || { cmake --preset default >/dev/null && cmake --build --preset default -j "${CAROM_JOBS:-4}" --target carom; }
tools/web/apt-install.sh chromium
command -v npm >/dev/null || tools/web/apt-install.sh npm
if [ ! -d tools/web/node_modules/playwright-core ] || [ tools/web/package-lock.json -nt tools/web/node_modules ]; then
  (cd tools/web && npm ci --no-audit --no-fund --loglevel=error && touch node_modules)
fi
exec node bench/web/web_bench.mjs "${write[@]}" "${args[@]}"

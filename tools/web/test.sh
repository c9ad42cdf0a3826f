#!/usr/bin/env bash
# The browser tests: builds the web version and the native runner (the
# reference), installs Chromium and Playwright's core as needed, and runs
# tools/web/tests/ with node's test runner.
set -euo pipefail
cd "$(dirname "$0")/../.."

tools/web/build.sh
[ -n "${CAROM_NATIVE:-}" ] || [ -x build/carom ] || { cmake --preset default >/dev/null && cmake --build --preset default -j "$(nproc)" --target carom; }

missing=()
command -v chromium >/dev/null || command -v chromium-browser >/dev/null || missing+=(chromium)
command -v node >/dev/null || missing+=(nodejs)
command -v npm >/dev/null || missing+=(npm)
if [ ${#missing[@]} -gt 0 ]; then
  echo "carom: installing ${missing[*]}"
  sudo=()
  [ "$(id -u)" -eq 0 ] || sudo=(sudo)
  "${sudo[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq "${missing[@]}"
fi
if [ ! -d tools/web/node_modules/playwright-core ] || [ tools/web/package-lock.json -nt tools/web/node_modules ]; then
  (cd tools/web && npm ci --no-audit --no-fund --loglevel=error && touch node_modules)
fi
node --test tools/web/tests/

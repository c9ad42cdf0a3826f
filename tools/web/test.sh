#!/usr/bin/env bash
# The browser tests: builds the web version and the native runner (the
# reference), installs Chromium and Playwright's core as needed, and runs
# tools/web/tests/ with node's test runner.
set -euo pipefail
cd "$(dirname "$0")/../.."

tools/web/build.sh
[ -n "${CAROM_NATIVE:-}" ] || { [ -x build/carom ] && [ -x build/carom-solve ]; } || { cmake --preset default >/dev/null && cmake --build --preset default -j "$(nproc)" --target carom carom-solve; }

tools/web/apt-install.sh chromium
command -v node >/dev/null || tools/web/apt-install.sh nodejs
command -v npm >/dev/null || tools/web/apt-install.sh npm
if [ ! -d tools/web/node_modules/playwright-core ] || [ tools/web/package-lock.json -nt tools/web/node_modules ]; then
  (cd tools/web && npm ci --no-audit --no-fund --loglevel=error && touch node_modules)
fi
node --test tools/web/tests/

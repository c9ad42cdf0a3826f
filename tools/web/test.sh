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
# Each file starts a site of its own on a free port and a browser with a
# profile of its own, and its temporary files are its own, so the files run
# side by side. Much of a file's time is spent waiting on the page (its loads,
# its frames), so one more file than there are cores keeps them busy.
jobs="${CAROM_WEB_TEST_JOBS:-$(($(nproc) + 1))}"
node --test --test-concurrency="$jobs" tools/web/tests/

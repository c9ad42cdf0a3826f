#!/usr/bin/env bash
# How long the browser's Prove takes: the editor's fixture levels and level
# 56 exported (four bricks on paths, so every tenth launch frame too), each
# proven RUNS times on the four display shapes by the page's workers (one a
# core but one) in headless Chromium, with the game running beside them.
# Prints the median and range of each, and the game's frames a second while
# proving.
#
#   bench/web_prove.sh [RUNS]     (after tools/web/build.sh and the native build)
#   CAROM_PROVE_WORKERS=N bench/web_prove.sh    (N workers instead)
set -euo pipefail
cd "$(dirname "$0")/.."
runs=${1:-5}
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
build/carom-solve --all --export "$scratch" >/dev/null
node bench/web_prove.mjs "$runs" tests/editor/open_field.json tests/editor/walled_off.json "$scratch/level-56.json"

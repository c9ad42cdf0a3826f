#!/usr/bin/env bash
# A stand-in script with the faults the check names.
set -euo pipefail
version="$(emcc --version | head -1)"
if dpkg -l | grep -q libsdl2-dev; then echo "$version"; fi
# A comment may say | head -1 freely.
ok="$(emcc --version | sed -n 1p)"
[ -n "$ok" ] || true

#!/usr/bin/env bash
# Makes the screenshots that the package's metadata shows, with the game's
# own renderer (the runner's `shot`), into this folder.
#   dist/screenshots/make.sh [BUILD_DIR]
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
build="$(realpath "${1:-$here/../../build}")"
data="$(mktemp -d)"
trap 'rm -rf "$data"' EXIT
cd "$here"
"$build/carom" --headless --seed 1 --data-dir "$data" --script shots.script >/dev/null
ls -l "$here"/*.png

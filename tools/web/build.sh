#!/usr/bin/env bash
# Builds the web version into build-web/site/: installs what is missing
# (emscripten and the tools that unpack source packages), builds the
# libraries once into the cache folder (tools/web/build-deps.sh), then the
# game with the `web` preset.
set -euo pipefail
cd "$(dirname "$0")/../.."

tools/web/apt-install.sh cmake make python3 emscripten dpkg-dev nlohmann-json3-dev node-terser
# The versions of the libraries come from the package lists.
apt-cache show libsdl2-dev >/dev/null 2>&1 || { [ "$(id -u)" -eq 0 ] && apt-get update -qq || sudo apt-get update -qq; }

export NODE_PATH=/usr/share/nodejs  # emscripten's own scripts need Debian's node modules
CAROM_WEB_PREFIX="$(tools/web/build-deps.sh | tail -1)"
export CAROM_WEB_PREFIX
# A new prefix (new library versions) configures afresh: the old one's paths are cached.
fresh=()
[ "$(cat build-web/.prefix 2>/dev/null)" = "$CAROM_WEB_PREFIX" ] || fresh=(--fresh)
cmake --preset web "${fresh[@]}" >/dev/null
echo "$CAROM_WEB_PREFIX" >build-web/.prefix
cmake --build --preset web -j "${CAROM_JOBS:-$(nproc)}"
echo "carom: the web version is in build-web/site/"

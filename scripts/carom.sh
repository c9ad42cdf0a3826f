#!/usr/bin/env bash
# Sets up a fresh Debian or Ubuntu machine for carom, builds it, and then
# plays the game (`play`) or runs every test (`test`).
set -euo pipefail
cd "$(dirname "$0")/.."

packages=(cmake g++ make pkg-config nlohmann-json3-dev libgtest-dev libgmock-dev libbenchmark-dev
  libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev libsdl2-mixer-dev libpng-dev fonts-dejavu-core
  librsvg2-bin sox xvfb xauth xdotool x11-utils openbox imagemagick lintian)

install_missing() {
  local missing=()
  for p in "${packages[@]}"; do
    [ "$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null)" = 'install ok installed' ] || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "carom: installing ${missing[*]}"
  local sudo=()
  [ "$(id -u)" -eq 0 ] || sudo=(sudo)
  if ! command -v apt-get >/dev/null; then
    echo "carom: no apt-get here; please install: ${missing[*]}" >&2
    return 1
  fi
  "${sudo[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq "${missing[@]}"
}

build() {  # build [TARGET]: everything, or the one target
  cmake --preset default >/dev/null
  cmake --build --preset default -j "$(nproc)" ${1:+--target "$1"}
}

case "${1:-}" in
  play)
    shift
    install_missing
    build carom
    exec ./build/carom "$@"
    ;;
  test)
    install_missing
    build
    ctest --preset default
    scripts/fuzz.sh 15
    scripts/sanitize.sh
    scripts/test-windows.sh
    tools/web/test.sh
    ;;
  web)
    tools/web/build.sh
    exec node tools/web/serve.mjs build-web/site "${2:-8080}"
    ;;
  *)
    echo "usage: scripts/carom.sh play [game options] | scripts/carom.sh test | scripts/carom.sh web [PORT]" >&2
    exit 2
    ;;
esac

#!/usr/bin/env bash
# Sets up a fresh Debian or Ubuntu machine for carom, builds it, and then
# plays the game (`play`) or runs every test (`test`).
set -euo pipefail
case "$0" in */*) cd "${0%/*}/.." ;; *) cd .. ;; esac

# What building and running the game needs, and what the tests add.
game_packages=(cmake g++ make pkg-config nlohmann-json3-dev
  libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev libsdl2-mixer-dev libpng-dev fonts-dejavu-core)
test_packages=(python3 libgtest-dev libgmock-dev libbenchmark-dev librsvg2-bin sox xvfb xauth xdotool
  x11-utils openbox imagemagick lintian dpkg-dev appstream)

# install_missing NAME PACKAGE...: installs those of the packages not
# installed. A stamp in the build folder remembers the list NAME found
# complete; while dpkg's database is no newer than it, the same list is not
# asked for again.
install_missing() {
  local stamp="build/.packages-$1"
  shift
  local want="$*"
  if [ -f "$stamp" ] && [ "$stamp" -nt /var/lib/dpkg/status ] && [ "$(<"$stamp")" = "$want" ]; then
    return 0
  fi
  local installed missing=() p
  installed=" $(dpkg-query -W -f='${Package} ${Status}\n' "$@" 2>/dev/null | sed -n 's/ install ok installed$//p' | tr '\n' ' ')"
  for p in "$@"; do
    [[ "$installed" == *" $p "* ]] || missing+=("$p")
  done
  if [ ${#missing[@]} -gt 0 ]; then
    echo "carom: installing ${missing[*]}"
    local sudo=()
    [ "$(id -u)" -eq 0 ] || sudo=(sudo)
    if ! command -v apt-get >/dev/null; then
      echo "carom: no apt-get here; please install: ${missing[*]}" >&2
      return 1
    fi
    "${sudo[@]}" apt-get update -qq
    DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq "${missing[@]}"
  fi
  mkdir -p build
  echo "$want" >"$stamp"
}

configure() {
  cmake --preset default >/dev/null
}

build() {  # build [TARGET]: everything, or the one target
  cmake --build --preset default -j "$(nproc)" ${1:+--target "$1"}
}

# stage NAME COMMAND...: runs one stage of the tests and says how long it took,
# so that a slow machine's log shows where its time went.
stage() {
  local name="$1" start=$SECONDS
  shift
  "$@"
  echo "carom: $name took $((SECONDS - start)) s"
}

# True when the game's binary is built and nothing it is built from changed
# since: its sources, the build's files, the installed libraries. (A removed
# file changes its folder, which counts too.)
game_is_current() {
  local built=build/.carom-built
  [ -x build/carom ] && [ -f "$built" ] && [ -f build/CMakeCache.txt ] || return 1
  [ "$built" -nt /var/lib/dpkg/status ] || return 1
  [ -z "$(find src cmake CMakeLists.txt CMakePresets.json -newer "$built" -print -quit)" ]
}

case "${1:-}" in
  play)
    shift
    if ! game_is_current; then
      install_missing game "${game_packages[@]}"
      # A configured tree regenerates itself when its files change.
      [ -f build/CMakeCache.txt ] || configure
      build carom
      touch build/.carom-built
    fi
    exec ./build/carom "$@"
    ;;
  test)
    install_missing test "${game_packages[@]}" "${test_packages[@]}"
    # Again, so that libraries installed since the last run are found.
    configure
    stage build build
    stage tests ctest --preset default
    stage fuzzing scripts/fuzz.sh 15
    stage sanitizers scripts/sanitize.sh
    stage windows scripts/test-windows.sh
    stage web tools/web/test.sh
    echo "carom: every test passed in $SECONDS s"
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

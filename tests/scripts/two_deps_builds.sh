#!/usr/bin/env bash
# Two builds of a library cache at once, as two clones or a test and a build
# sharing ~/.cache/carom make them: neither may destroy the other's work, and
# both must end with the one finished folder.
#
#   two_deps_builds.sh SCRIPT     tools/windows/deps.sh or tools/web/build-deps.sh
#
# The expensive parts (apt, the compilers, cmake) are stand-ins on PATH that
# make empty source trees and builds. The first build stops inside its first
# library's build until the second has either started building too or is
# waiting for the first; then both go on. A build whose folder went from
# under it fails, and so does the test. The stand-in compiler also prints a
# long version text, so that a reader stopping at its first line fails under
# pipefail on every run.
set -euo pipefail
script="$(realpath "$1")"
t="$(mktemp -d)"
pids=()
cleanup() {
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
  rm -rf "$t"
}
trap cleanup EXIT
mkdir -p "$t/bin" "$t/cache"
real_flock="$(command -v flock)"

# A package's source name from its binary's: libsdl2-image-dev -> libsdl2-image, libfreetype-dev -> freetype.
cat >"$t/bin/source-of" <<'STUB'
#!/bin/sh
s="${1%-dev}"; [ "$s" = libfreetype ] && s=freetype; echo "$s"
STUB
cat >"$t/bin/dpkg-query" <<'STUB'
#!/bin/sh
# dpkg-query -W -f=FORMAT PACKAGE
for a; do pkg="$a"; done
case "$*" in
  *Status*) printf 'install ok installed' ;;
  *source:Package*) printf '%s=1.0-1\n' "$(source-of "$pkg")" ;;
  *) printf '1.0-1' ;;
esac
STUB
cat >"$t/bin/apt-cache" <<'STUB'
#!/bin/sh
for a; do pkg="$a"; done
printf 'Package: %s\nSource: %s\nVersion: 1.0-1\n\n' "$pkg" "$(source-of "$pkg")"
STUB
cat >"$t/bin/apt-get" <<'STUB'
#!/bin/sh
# indextargets: one suite; update: nothing; source: an unpacked tree (or a .dsc) for each NAME=VERSION.
case " $* " in
  *" indextargets "*) echo "http://deb.example/debian stable main" ;;
  *" source "*)
    for a; do
      case "$a" in *=*) n="${a%%=*}"; v="${a#*=}"
        case " $* " in *" --download-only "*) echo "$n $v" >"$n.dsc" ;; *) unpacked "$n-${v%-*}" ;; esac ;;
      esac
    done ;;
esac
exit 0
STUB
cat >"$t/bin/dpkg-source" <<'STUB'
#!/bin/sh
read -r n v <"$2"; unpacked "$n-${v%-*}"
STUB
# An unpacked source tree: its licence files and an stb header, nothing to build.
cat >"$t/bin/unpacked" <<'STUB'
#!/bin/sh
mkdir -p "$1/docs" "$1/src"
for f in LICENSE.txt LICENSE.TXT docs/FTL.TXT docs/GPLv2.TXT; do echo "the terms of $1" >"$1/$f"; done
printf '/*\nThis software is available under 2 licenses\n*/\n' >"$1/src/stb_image.h"
STUB
cat >"$t/bin/emcc" <<'STUB'
#!/bin/sh
echo "emcc (stand-in) 1.0"
seq 200000
STUB
cat >"$t/bin/emcmake" <<'STUB'
#!/bin/sh
exec "$@"
STUB
# cmake: a configure makes the build folder and notes the install prefix; the
# first build of each caller waits for the test's go, then checks that its
# folder is still there; an install makes the files the scripts edit after it.
cat >"$t/bin/cmake" <<'STUB'
#!/bin/bash
set -eu
case "$1" in
  -S)
    b="" p=""
    for a; do case "$a" in -DCMAKE_INSTALL_PREFIX=*) p="${a#*=}" ;; esac; done
    while [ $# -gt 0 ]; do [ "$1" = -B ] && b="$2"; shift; done
    mkdir -p "$b"; echo "$p" >"$b/prefix.txt" ;;
  --build)
    b="$2"
    if [ ! -e "$FAKE_DIR/$FAKE_WHO.building" ]; then
      touch "$FAKE_DIR/$FAKE_WHO.building"
      for _ in $(seq 1200); do [ -e "$FAKE_DIR/go" ] && break; sleep 0.1; done
    fi
    [ -f "$b/prefix.txt" ] || { echo "stand-in cmake: the build folder $b went from under this build" >&2; exit 1; } ;;
  --install)
    p="$(cat "$2/prefix.txt")"
    mkdir -p "$p/lib/cmake/SDL2_image"; touch "$p/lib/cmake/SDL2_image/SDL2_imageConfig.cmake" ;;
esac
STUB
cat >"$t/bin/flock" <<STUB
#!/bin/sh
touch "\$FAKE_DIR/\$FAKE_WHO.at-lock"
exec "$real_flock" "\$@"
STUB
chmod +x "$t/bin/"*

export PATH="$t/bin:$PATH" XDG_CACHE_HOME="$t/cache" FAKE_DIR="$t" CAROM_JOBS=1

show_logs() { for f in "$t"/*.out "$t"/*.err; do echo "--- $(basename "$f")"; cat "$f"; done; }
wait_for() {  # wait_for PID WHAT FILE... : until one of the files is there, while PID runs, two minutes at most
  local pid="$1" what="$2" f
  shift 2
  for _ in $(seq 1200); do
    for f; do [ -e "$f" ] && return 0; done
    kill -0 "$pid" 2>/dev/null || { echo "FAIL: the build ended before $what"; show_logs; exit 1; }
    sleep 0.1
  done
  echo "FAIL: $what did not happen in two minutes"
  show_logs
  exit 1
}

FAKE_WHO=a "$script" >"$t/a.out" 2>"$t/a.err" &
pids+=($!)
wait_for "${pids[0]}" "the first build reaching its libraries" "$t/a.building"
FAKE_WHO=b "$script" >"$t/b.out" 2>"$t/b.err" &
pids+=($!)
wait_for "${pids[1]}" "the second build starting" "$t/b.building" "$t/b.at-lock"
[ -e "$t/b.building" ] && echo "note: the second build built while the first did"
touch "$t/go"
status=0
wait "${pids[0]}" || { echo "FAIL: the first build failed:"; cat "$t/a.err"; status=1; }
wait "${pids[1]}" || { echo "FAIL: the second build failed:"; cat "$t/b.err"; status=1; }
pids=()
[ $status = 0 ] || exit 1
a="$(tail -n 1 "$t/a.out")" b="$(tail -n 1 "$t/b.out")"
if [ -z "$a" ] || [ "$a" != "$b" ] || [ ! -d "$a" ]; then
  echo "FAIL: the builds ended with different folders: '$a' and '$b'"
  exit 1
fi
case "$a" in "$t/cache/"*) ;; *) echo "FAIL: the folder $a is outside the cache"; exit 1 ;; esac
left="$(find "$t/cache" -mindepth 2 -maxdepth 3 -type d \( -name '.build-*' -o -name work \) | sed -n 1p)"
[ -z "$left" ] || { echo "FAIL: a build's work folder was left behind: $left"; exit 1; }
echo "ok: $(basename "$(dirname "$script")")/$(basename "$script"): two builds at once end with one folder, neither harmed"

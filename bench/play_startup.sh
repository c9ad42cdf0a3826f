#!/usr/bin/env bash
# What `scripts/carom.sh play` adds to the game's start once the game is
# built: the median of RUNS starts of the binary itself and of the play
# command, each running the game headless through a one-frame script, and
# their ratio. (The first `play` builds; it is run once before timing.)
#
#   bench/play_startup.sh [RUNS]
set -euo pipefail
cd "$(dirname "$0")/.."
runs=${1:-21}
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
printf 'wait 1\n' >"$scratch/script"
args=(--headless --data-dir "$scratch/data" --seed 1 --script "$scratch/script")

median_ms() {
  local times=() t0 t1
  for _ in $(seq "$runs"); do
    t0=$(date +%s%N)
    "$@" >/dev/null 2>&1
    t1=$(date +%s%N)
    times+=($(((t1 - t0) / 1000)))
  done
  printf '%s\n' "${times[@]}" | sort -n | awk '{v[NR]=$1} END {printf "%.1f", v[int((NR+1)/2)] / 1000}'
}

scripts/carom.sh play "${args[@]}" >/dev/null
binary_ms=$(median_ms build/carom "${args[@]}")
play_ms=$(median_ms scripts/carom.sh play "${args[@]}")
echo "median of $runs runs, ms"
echo "build/carom               $binary_ms"
echo "scripts/carom.sh play     $play_ms"
awk -v b="$binary_ms" -v p="$play_ms" 'BEGIN {printf "play / binary             %.2f\n", p / b}'

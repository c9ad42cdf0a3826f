#!/usr/bin/env bash
# Start-up of the headless runner, timed on the real binaries: /bin/true (the
# cost of starting any program), the game binary run headless (which loads
# the window's libraries too) and the runner built alone, each running a
# one-frame script; then the loading of the game's data by itself, from the
# benchmark binary. Prints the median of RUNS runs of each, in milliseconds.
#
#   bench/headless_startup.sh [BUILD_DIR] [RUNS]
set -euo pipefail
build=${1:-build}
runs=${2:-31}
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
printf 'wait 1\n' >"$scratch/script"

# Median wall time of a command in milliseconds, over $runs runs.
median_ms() {
  local times=()
  for _ in $(seq "$runs"); do
    local t0 t1
    t0=$(date +%s%N)
    "$@" >/dev/null 2>&1
    t1=$(date +%s%N)
    times+=($(((t1 - t0) / 1000)))
  done
  printf '%s\n' "${times[@]}" | sort -n | awk '{v[NR]=$1} END {printf "%.2f", v[int((NR+1)/2)] / 1000}'
}

run_args=(--data-dir "$scratch/data" --seed 1 --script "$scratch/script")
true_ms=$(median_ms /bin/true)
full_ms=$(median_ms "$build/carom" --headless "${run_args[@]}")
alone_ms=$(median_ms "$build/carom-headless" "${run_args[@]}")
load_ms=$("$build/carom_bench" --benchmark_filter='^BM_LoadGameData$' --benchmark_format=csv 2>/dev/null |
  awk -F, '/BM_LoadGameData/ {print $3}')  # the benchmark reports milliseconds

echo "median of $runs runs, ms"
echo "/bin/true                 $true_ms"
echo "carom --headless          $full_ms"
echo "carom-headless            $alone_ms"
echo "loading the data (alone)  $load_ms"
awk -v t="$true_ms" -v a="$alone_ms" -v l="$load_ms" -v f="$full_ms" 'BEGIN {
  printf "carom-headless / (3 x true + load) = %.2f\n", a / (3 * t + l)
  printf "carom --headless / (3 x true + load) = %.2f\n", f / (3 * t + l)
}'

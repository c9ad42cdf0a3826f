#!/usr/bin/env bash
# Times `carom-solve --all` of an older commit and of this tree side by side:
# both built the same way (RelWithDebInfo, as the default preset), both pinned
# to the same cores with the same number of threads, one after the other. It
# prints the wall and processor time of each and the ratios, and tells whether
# this tree's output is byte for byte the docs/levels.md and docs/levels.json
# it ships (neither run writes into docs/).
#   bench/solve_side_by_side.sh BASE_COMMIT [CPUS] [THREADS]
#   e.g. bench/solve_side_by_side.sh 7463843 5-10 6
# The older tree is built in a worktree of its own under build-solve-base/.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
base="${1:?usage: bench/solve_side_by_side.sh BASE_COMMIT [CPUS] [THREADS]}"
cpus="${2:-0-$(($(nproc) - 1))}"
threads="${3:-$(nproc)}"
jobs=4
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

base_tree="$root/build-solve-base/tree"
if [ ! -d "$base_tree" ]; then
  git -C "$root" worktree add --detach "$base_tree" "$base" >/dev/null
else
  git -C "$base_tree" checkout -q --detach "$base"
fi
build() {  # SOURCE BUILD_DIR
  cmake -S "$1" -B "$2" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
  cmake --build "$2" -j"$jobs" --target carom-solve >/dev/null
}
build "$base_tree" "$root/build-solve-base/build"
build "$root" "$root/build"

run() {  # NAME BINARY
  mkdir -p "$work/$1"
  taskset -c "$cpus" /usr/bin/time -f "%e %U" -o "$work/$1.time" \
    "$2" --all --docs "$work/$1" --threads "$threads" --quiet >/dev/null 2>"$work/$1.err" || true
  read -r wall cpu <"$work/$1.time"
  printf '%-7s wall %7.1f s   processor %8.1f s\n' "$1" "$wall" "$cpu"
  eval "${1}_wall=$wall ${1}_cpu=$cpu"
}
echo "carom-solve --all, cores $cpus, $threads threads: $base against $(git -C "$root" rev-parse --short HEAD)"
run before "$root/build-solve-base/build/carom-solve"
run now "$root/build/carom-solve"
awk -v bw="$before_wall" -v nw="$now_wall" -v bc="$before_cpu" -v nc="$now_cpu" \
  'BEGIN { printf "ratio   wall %6.2fx        processor %7.2fx\n", bw / nw, bc / nc }'
if cmp -s "$work/now/levels.md" "$root/docs/levels.md" && cmp -s "$work/now/levels.json" "$root/docs/levels.json"; then
  echo "output: byte for byte docs/levels.md and docs/levels.json"
else
  echo "output: DIFFERS from docs/levels.md or docs/levels.json" >&2
  exit 1
fi

#!/usr/bin/env bash
# The headless runner's sessions, counted side by side: an older commit's
# game binary and this tree's, run headless, run the same scripts under callgrind, which
# counts the instructions each executes (a count that a busy machine does not
# change). A script that only starts the game is counted too and taken off,
# so a figure is the sessions' own frames. Each session ends with dumps, and
# the two builds' dumps are compared line for line.
#
#   bench/runner_sessions.sh BASE_COMMIT [BUILD_DIR]
#   bench/runner_sessions.sh OLDER_GAME_BINARY [BUILD_DIR]
#   e.g. bench/runner_sessions.sh 7463843
#
# The sessions:
#   aim33   level 33, the pointer moving every frame: the arrow turns and
#           its aim line is drawn every frame (600 frames)
#   shots33 level 33, eight shots at spread angles, each flown 150 frames
#   train53 level 53 and its train of kill bricks, six shots
#   walk    menu, the level map slid to its last page and back, a level
# The older tree is built (RelWithDebInfo, the game binary, run --headless) under
# build-base/BASE/.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
base="${1:?usage: bench/runner_sessions.sh BASE_COMMIT [BUILD_DIR]}"
now_build="${2:-$root/build}"
command -v valgrind >/dev/null || { echo "runner_sessions: valgrind is missing (apt-get install valgrind)" >&2; exit 2; }
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

base_dir="$root/build-base/$base"
if [ -f "$base" ] && [ -x "$base" ]; then  # a game binary built already
  base_bin="$(cd "$(dirname "$base")" && pwd)/$(basename "$base")"
elif [ ! -x "$base_dir/build/carom" ]; then
  rm -rf "$base_dir/src"
  mkdir -p "$base_dir/src"
  git -C "$root" archive "$base" | tar -x -C "$base_dir/src"
  cmake -S "$base_dir/src" -B "$base_dir/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCAROM_TESTS=OFF \
    -DCAROM_BENCH=OFF >/dev/null
  cmake --build "$base_dir/build" -j4 --target carom >/dev/null
fi
base_bin="${base_bin:-$base_dir/build/carom}"
cmake --build "$now_build" -j4 --target carom >/dev/null

# --- the scripts ---------------------------------------------------------
printf 'wait 1\n' >"$work/start"
{
  printf 'wait 3\ngoto rm_level33\nwait 2\n'
  # round and round the arrow (at 200, 320), a degree and a half a frame
  awk 'BEGIN { for (i = 0; i < 600; i++) { a = i * 0.026; printf "move %d %d\nwait 1\n", 200 + 300 * cos(a), 320 - 300 * sin(a) } }'
  printf 'dump\n'
} >"$work/aim33"
shots() {  # SCENE ARROW_X ARROW_Y ANGLES...
  local scene=$1 ax=$2 ay=$3
  shift 3
  printf 'wait 3\ngoto %s\nwait 2\n' "$scene"
  for deg in "$@"; do
    awk -v x="$ax" -v y="$ay" -v d="$deg" 'BEGIN { a = d * 3.14159265 / 180; printf "release %d %d\n", x + 400 * cos(a), y - 400 * sin(a) }'
    printf 'wait 150\ndump\n'
  done
}
shots rm_level33 200 320 10 25 40 55 70 -15 -30 -50 >"$work/shots33"
arrow53=$(python3 -c 'import json,sys; d=json.load(open(sys.argv[1])); a=[i for i in d["instances"] if i["kind"]=="arrow_ball"][0]; print(a["x"], a["y"])' \
  "$root/assets/scenes/rm_level53.json" 2>/dev/null || echo "200 320")
shots rm_level53 $arrow53 5 20 35 -10 -25 50 >"$work/train53"
{
  printf 'wait 60\ntap 360 400\nwait 30\ngoto rm_LevelSelection\nwait 10\n'
  for page in 0 1 2; do printf 'tap %d 320\nwait 48\n' $((800 + 960 * page)); done
  for page in 3 2 1; do printf 'tap %d 320\nwait 48\n' $((160 + 960 * page)); done
  printf 'dump\ntap 248 212\nwait 60\ndump\nrelease 600 300\nwait 120\ndump\n'
} >"$work/walk"

# Instructions executed by BINARY running SCRIPT (callgrind's total).
count() {  # BINARY SCRIPT OUT
  local data="$work/data.$RANDOM"
  mkdir -p "$data"
  valgrind --tool=callgrind --callgrind-out-file="$work/cg.out" "$1" --headless --data-dir "$data" --seed 1 \
    --script "$2" >"$3" 2>"$work/cg.err"
  awk '/^summary:|^totals:/ { print $2; exit }' "$work/cg.out"
  rm -rf "$data" "$work/cg.out"
}
frames() {  # SCRIPT: frames it runs
  awk '$1 == "wait" { n += $2 } $1 == "tap" { n += 2 } END { print n }' "$1"
}

echo "carom --headless under callgrind: $(basename "$base") against $(git -C "$root" rev-parse --short HEAD) (instructions a frame, the start-up taken off)"
printf '%-8s %7s %14s %14s %8s  %s\n' session frames before now ratio dumps
b0=$(count "$base_bin" "$work/start" /dev/null)
n0=$(count "$now_build/carom" "$work/start" /dev/null)
status=0
for s in aim33 shots33 train53 walk; do
  b=$(count "$base_bin" "$work/$s" "$work/$s.before")
  n=$(count "$now_build/carom" "$work/$s" "$work/$s.now")
  f=$(frames "$work/$s")
  same=same
  cmp -s "$work/$s.before" "$work/$s.now" || { same=DIFFER; status=1; }
  awk -v s="$s" -v f="$f" -v b="$b" -v n="$n" -v b0="$b0" -v n0="$n0" -v same="$same" \
    'BEGIN { pb = (b - b0) / f; pn = (n - n0) / f; printf "%-8s %7d %14.0f %14.0f %7.2fx  %s\n", s, f, pb, pn, pb / pn, same }'
done
exit $status

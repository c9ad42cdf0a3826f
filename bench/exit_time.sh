#!/usr/bin/env bash
# How long the game takes to end: starts the real binary on a virtual
# display, presses Escape on the menu (the back key there ends the game) and
# prints when the window disappeared and when the process ended, for each of
# N runs.
#   bench/exit_time.sh [BINARY] [N]
set -euo pipefail
binary="$(realpath "${1:-build/carom}")"
runs="${2:-5}"
if [ -z "${DISPLAY:-}" ]; then
  exec xvfb-run -a -s "-screen 0 1280x1024x24" "$0" "$binary" "$runs"
fi
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
now() { date +%s.%N; }
for ((i = 1; i <= runs; i++)); do
  "$binary" --data-dir "$work/data" >"$work/out" 2>&1 &
  pid=$!
  W="$(timeout 20 xdotool search --sync --name '^carom$' | sed -n 1p)"
  xdotool windowfocus --sync "$W" 2>/dev/null || true
  sleep 3  # the logo screen lasts two seconds; then the menu
  pressed="$(now)"
  xdotool key --clearmodifiers Escape
  while xdotool search --name '^carom$' >/dev/null 2>&1; do :; done
  gone="$(now)"
  wait "$pid" || true
  ended="$(now)"
  printf 'run %d: window gone %.3f s after Escape, process ended %.3f s after it (%.3f s after the window)\n' \
    "$i" "$(echo "$gone - $pressed" | bc -l)" "$(echo "$ended - $pressed" | bc -l)" "$(echo "$ended - $gone" | bc -l)"
done

#!/usr/bin/env bash
# The window's place across three starts under a window manager (openbox on a
# virtual display): run by window_place_test.cpp as
#   xvfb-run -a -s '-screen 0 1280x800x24' place_session.sh CAROM OUT
# Every wait polls with a deadline; nothing sleeps for a fixed time.
set -u
carom=$1 out=$2
export HOME="$out/home" SDL_AUDIODRIVER=dummy SDL_RENDER_DRIVER=software
mkdir -p "$HOME/Pictures" "$out/data"
openbox > "$out/openbox.log" 2>&1 &
until_true() {  # until_true SECONDS COMMAND...
  local n=0 limit=$(( $1 * 10 )); shift
  until "$@" >/dev/null 2>&1; do n=$((n + 1)); [ $n -ge $limit ] && return 1; sleep 0.1; done
}
# Openbox is up once it has worked out the screen's work area, late in its start.
until_true 30 sh -c 'xprop -root _NET_WORKAREA | grep -q =' || { echo "no window manager"; exit 1; }
geometry() { xdotool getwindowgeometry --shell "$id" | grep -E '^(X|Y|WIDTH|HEIGHT)=' | tr '\n' ' '; }
# The window manager may place a window a moment after it sizes it.
at_place() { [ "$(geometry)" = "$1" ]; }
has_size() { xdotool getwindowgeometry --shell "$id" | grep -q "^WIDTH=$1\$" &&
             xdotool getwindowgeometry --shell "$id" | grep -q "^HEIGHT=$2\$"; }
start() {
  "$carom" --data-dir "$out/data" > "$out/carom$1.out" 2> "$out/carom$1.err" &
  pid=$!
  # The game's window once the window manager has put its frame around it
  # (a window that the game makes again, for another renderer, goes by).
  managed() {
    for w in $(xdotool search --name '^carom$'); do
      xprop -id "$w" _NET_FRAME_EXTENTS 2>/dev/null | grep -q '=' && { echo "$w"; return 0; }
    done
    return 1
  }
  until_true 30 managed || {
    echo "run $1: no window"; xwininfo -root -tree | grep -i carom; ps -o pid,stat,cmd -C openbox; cat "$out/openbox.log"
    cat "$out/carom$1.err"; exit 1; }
  id=$(managed)
  xdotool windowfocus --sync "$id" 2>/dev/null
}
stop() { kill -TERM "$pid"; wait "$pid"; echo "run $1 status $?"; }

# 1: moved, resized, then full screen and a screenshot.
start 1
xdotool windowsize --sync "$id" 800 560
xdotool windowmove --sync "$id" 50 60
until_true 30 has_size 800 560
place1=$(geometry)
echo "run 1 windowed: $place1"
xdotool key F11
until_true 30 has_size 1280 800 || echo "run 1: not full screen"
xdotool key F12
until_true 30 grep -q 'screenshot saved' "$out/carom1.out" || echo "run 1: no screenshot told"
stop 1

# 2: starts full screen; F11 gives back the place of run 1.
start 2
until_true 30 has_size 1280 800 && echo "run 2 starts full screen"
xdotool key F11
until_true 30 at_place "$place1"
echo "run 2 windowed: $(geometry)"
stop 2

# 3: a place on a screen that is gone: the window opens where it would at first.
sed -i 's/^X=.*/X=5000/' "$out/data/Window.ini"
start 3
until_true 30 has_size 720 480 && echo "run 3 opens at its first size"
stop 3

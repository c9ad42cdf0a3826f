#!/usr/bin/env bash
# The Windows build, made with mingw-w64 and tried under Wine: the headless
# runner of carom.exe plays the same scripts as the Linux binary and must
# print the same dumps, and the window, on a virtual display, must show the
# menu. Installs what it needs; the libraries are built once
# (tools/windows/deps.sh) and reused.
#
#   scripts/test-windows.sh    build build-windows/carom/ (carom.exe, its DLLs, assets) and test it
set -euo pipefail
cd "$(dirname "$0")/.."

packages=(cmake ninja-build dpkg-dev gcc-mingw-w64-x86-64-posix g++-mingw-w64-x86-64-posix nlohmann-json3-dev
  wine wine64 xvfb xauth xdotool imagemagick unzip)
missing=()
for p in "${packages[@]}"; do
  [ "$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null)" = 'install ok installed' ] || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "windows: installing ${missing[*]}"
  sudo=()
  [ "$(id -u)" -eq 0 ] || sudo=(sudo)
  "${sudo[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi

jobs="$(nproc)"
[ "$jobs" -gt 6 ] && jobs=6
cmake --preset windows >/dev/null
cmake --build --preset windows -j "$jobs"
cmake --install build-windows --strip >/dev/null
exe="$PWD/build-windows/carom/carom.exe"
linux="$PWD/build/carom"
[ -x "$linux" ] || { cmake --preset default >/dev/null && cmake --build --preset default -j "$jobs" --target carom; }

export WINEPREFIX="${XDG_CACHE_HOME:-$HOME/.cache}/carom/wine"
export WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=" SDL_AUDIODRIVER=dummy
unset DISPLAY
mkdir -p "$WINEPREFIX"
wineboot --init >/dev/null 2>&1 || true

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
# Z: is the whole Unix file system in a Wine prefix.
winpath() { local p="$1"; echo "Z:${p//\//\\}"; }

passed=0
failed=0
result() {  # result NAME OK [DETAIL]
  if [ "$2" = 0 ]; then
    echo "windows: ok   $1"
    passed=$((passed + 1))
  else
    echo "windows: FAIL $1${3:+: $3}"
    failed=$((failed + 1))
  fi
}

# The same script through both binaries, each with a save folder of its own;
# RUNS runs in a row share the folder, so the later ones start from the
# earlier ones' save.
same_dumps() {  # same_dumps NAME SCRIPT RUNS OPTIONS...
  local name="$1" script="$2" runs="$3" d="$work/$1" ok=0 i
  shift 3
  mkdir -p "$d/linux" "$d/windows"
  for ((i = 1; i <= runs; i++)); do
    "$linux" --headless --script "$script" --data-dir "$d/linux/data" "$@" >"$d/linux/$i.txt" 2>"$d/linux/$i.err" || ok=1
    wine "$exe" --headless --script "$(winpath "$PWD/$script")" --data-dir "$(winpath "$d/windows/data")" "$@" \
      >"$d/windows/$i.txt" 2>"$d/windows/$i.err" || ok=1
    [ -s "$d/linux/$i.txt" ] && cmp -s "$d/linux/$i.txt" "$d/windows/$i.txt" || ok=1
  done
  local detail=""
  [ $ok = 0 ] || detail="$(cat "$d/windows/"*.err | sed -n 1,3p) $(diff <(tr ',' '\n' <"$d/linux/$i.txt" 2>/dev/null) \
    <(tr ',' '\n' <"$d/windows/$((i - 1)).txt" 2>/dev/null) | sed -n 1,6p)"
  result "$name" $ok "$detail"
}

same_dumps "whole visit, desktop" tests/app/scripts/whole_flow.script 1 --seed 1
same_dumps "whole visit, 16:9 phone" tests/app/scripts/whole_flow.script 1 --os android --display 1920x1080 --seed 5
same_dumps "level 1 won twice, the second start reading the first's save" tests/level/scripts/level1_win.txt 2 --seed 3

# Every shipped solver shot, as a replay, plays to the same outcome and the
# same last frame in both builds: one run of each plays them all.
same_shots() {
  local d="$work/shots" ok=0 f
  local -a mine=() theirs=()
  while IFS= read -r f; do
    mine+=(--replay "$f")
    theirs+=(--replay "$(winpath "$f")")
  done < <(python3 tools/replays/shipped_shots.py "$d")
  # A shot's replay tells no flight of its own: status 1 (not "as recorded") is expected.
  "$linux" --headless "${mine[@]}" >"$work/shots-linux.txt" 2>/dev/null || [ $? -eq 1 ] || ok=1
  wine "$exe" --headless "${theirs[@]}" >"$work/shots-windows.txt" 2>"$work/shots-windows.err" || [ $? -eq 1 ] || ok=1
  [ "$(wc -l <"$work/shots-linux.txt")" -eq $((${#mine[@]} / 2)) ] || ok=1  # a line a shot
  cmp -s "$work/shots-linux.txt" "$work/shots-windows.txt" || ok=1
  result "every shipped shot replays alike ($(grep -c '"won":true' "$work/shots-linux.txt") of $((${#mine[@]} / 2)) win)" $ok \
    "$(head -3 "$work/shots-windows.err") $(diff "$work/shots-linux.txt" "$work/shots-windows.txt" | sed -n 1,4p)"
}
same_shots

# carom.exe carries its icon (and the icon group Explorer shows), its version
# information and its manifest: per-monitor DPI awareness and UTF-8.
resources="$(x86_64-w64-mingw32-objdump -p "$exe" | sed -n '/The .rsrc Resource Directory section/,$p' |
  sed -n 's/^0[0-9a-f]*   Entry: ID: 0x\([0-9a-f]*\),.*/\1/p' | tr '\n' ' ')"
manifest="$(strings "$exe")"
if [[ " $resources" == *" 000003 "* && " $resources" == *" 00000e "* && " $resources" == *" 000010 "* &&
  " $resources" == *" 000018 "* ]] && grep -E 'PerMonitorV2' <<<"$manifest" >/dev/null &&
  grep -E '<activeCodePage[^>]*>UTF-8<' <<<"$manifest" >/dev/null; then
  result "carom.exe has its icon, version information and manifest" 0
else
  result "carom.exe has its icon, version information and manifest" 1 "resource types: $resources"
fi

# --version and --help typed in a console reach it, though carom.exe is a
# windowed program: run in a terminal, Wine gives it the terminal's console.
version="$(sed -n 's/^project(carom VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)"
on_console() {  # what carom.exe ARGS writes on the console of a terminal, without the terminal's codes
  timeout 60 script -qec "wine '$exe' $*" /dev/null </dev/null 2>/dev/null |
    sed 's/\x1b\[1C/ /g; s/\x1b\[[0-9;?]*[A-Za-z]//g' | tr -d '\r' || true
}
console_version="$(on_console --version)"
console_help="$(on_console --help)"
if grep -F "carom $version" <<<"$console_version" >/dev/null && grep -F -- "--data-dir" <<<"$console_help" >/dev/null; then
  result "--version and --help reach the console they were typed in" 0
else
  result "--version and --help reach the console they were typed in" 1 "saw '$console_version'"
fi

# Without --data-dir the save lands in the per-user application data folder.
appdata="$WINEPREFIX/drive_c/users/$(id -un)/AppData/Roaming/carom"
rm -rf "$appdata"
wine "$exe" --headless --script "$(winpath "$PWD/tests/level/scripts/level1_win.txt")" --seed 3 >/dev/null 2>&1 || true
if grep -q '^Level *= *2' "$appdata/Levels.ini" 2>/dev/null; then
  result "the save goes to %APPDATA%\\carom" 0
else
  result "the save goes to %APPDATA%\\carom" 1 "no Levels.ini with level 2 in $appdata"
fi
rm -rf "$appdata"

# Wine's desktop process of a session without a display would refuse windows:
# the window starts a session of its own.
wineserver -w
# The window on a virtual display: its screenshot is taken again and again
# until it looks like the menu as the Linux build draws it (the menu's balls
# move, hence the tolerance), or the time is up.
printf 'wait 200\nshot %s\n' "$work/menu_linux.png" >"$work/menu.script"
"$linux" --headless --script "$work/menu.script" --seed 1 >/dev/null
cat >"$work/window.sh" <<EOF
set -u
cd '$work'
SDL_RENDER_DRIVER=software wine '$exe' --data-dir '$(winpath "$work/window-data")' >window.out 2>window.err &
pid=\$!
W=\$(timeout 60 xdotool search --sync --name '^carom$' | sed -n 1p)
status=1
if [ -n "\$W" ]; then
  deadline=\$((SECONDS + 60))
  while [ \$SECONDS -lt \$deadline ]; do
    import -window "\$W" menu_wine.png 2>/dev/null || continue
    diff=\$(compare -metric AE -fuzz 12% menu_wine.png menu_linux.png null: 2>&1 || true)
    echo "\$diff" >diff
    # Fewer than 6 % of the pixels differ: the menu, its balls elsewhere.
    if [ "\${diff%%.*}" -lt 20736 ] 2>/dev/null; then status=0; break; fi
  done
fi
kill \$pid 2>/dev/null
wait \$pid 2>/dev/null
exit \$status
EOF
if xvfb-run -a -s "-screen 0 1280x1024x24" bash "$work/window.sh"; then
  result "window under Wine shows the menu" 0
else
  result "window under Wine shows the menu" 1 "$(cat "$work/diff" 2>/dev/null) pixels differ; $(head -3 "$work/window.err")"
fi

# The zip holds the same folder.
rm -f build-windows/carom-*-windows-x86_64.zip
cpack --preset windows >"$work/cpack.log" 2>&1 || true
zip="$(ls build-windows/carom-*-windows-x86_64.zip 2>/dev/null | sed -n 1p)"
listing="$([ -n "$zip" ] && unzip -l "$zip" || true)"
if grep -q '/carom.exe$' <<<"$listing" && grep -q '/SDL2_ttf.dll$' <<<"$listing" &&
  grep -q '/assets/scenes/rm_menu.json$' <<<"$listing"; then
  result "the zip holds carom.exe, its DLLs and assets" 0
else
  result "the zip holds carom.exe, its DLLs and assets" 1 "$(tail -3 "$work/cpack.log")"
fi
missing_texts=()
for f in README.txt LICENSE.txt licenses/SDL2/LICENSE.txt licenses/SDL2_image/LICENSE.txt \
  licenses/SDL2_mixer/LICENSE.txt licenses/SDL2_ttf/LICENSE.txt licenses/FreeType/FTL.TXT \
  licenses/stb/LICENSE.txt licenses/mingw-w64/copyright.txt licenses/gcc-runtime/copyright.txt \
  assets/fonts/LICENSE.txt; do
  grep -F "/$f" <<<"$listing" >/dev/null || missing_texts+=("$f")
done
if [ ${#missing_texts[@]} -eq 0 ]; then
  result "the zip has a readme and the licence of every library it ships" 0
else
  result "the zip has a readme and the licence of every library it ships" 1 "missing: ${missing_texts[*]}"
fi

echo "windows: $passed passed, $failed failed"
[ "$failed" -eq 0 ]

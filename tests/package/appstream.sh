#!/usr/bin/env bash
# Installs a finished build into a scratch tree as the package would and
# checks what a software centre and a reader of the manual page meet there:
# the AppStream metadata is valid (pedantic, without the network), names the
# installed desktop entry, and every document the manual page names is
# installed. Skipped (77) where appstreamcli is missing.
#   appstream.sh BUILD_DIR
set -euo pipefail
build="$1"
command -v appstreamcli >/dev/null || { echo "no appstreamcli here: skipped"; exit 77; }
tree="$(mktemp -d)"
trap 'rm -rf "$tree"' EXIT
DESTDIR="$tree" cmake --install "$build" --prefix /usr --strip >/dev/null
status=0
fail() { echo "FAIL: $*"; status=1; }

metainfo=("$tree"/usr/share/metainfo/*.metainfo.xml)
[ -f "${metainfo[0]}" ] || { echo "FAIL: no metainfo installed"; exit 1; }
# Any issue, down to the pedantic ones, is a fault.
for run in "validate ${metainfo[0]}" "validate-tree $tree"; do
  out="$(appstreamcli ${run%% *} --pedantic --no-net "${run#* }" 2>&1)" || fail "appstreamcli ${run%% *}: $out"
  if grep -E '^[EWIP]: ' <<<"$out" >/dev/null; then fail "appstreamcli ${run%% *} has things to say:"; echo "$out"; fi
done

desktop="$(sed -n 's|.*<launchable type="desktop-id">\(.*\)</launchable>.*|\1|p' "${metainfo[0]}")"
[ -n "$desktop" ] && [ -f "$tree/usr/share/applications/$desktop" ] ||
  fail "the metainfo's desktop id '$desktop' is not an installed desktop entry"
id="$(sed -n 's|.*<id>\(.*\)</id>.*|\1|p' "${metainfo[0]}")"
[ "$(basename "${metainfo[0]}")" = "$id.metainfo.xml" ] || fail "the metainfo file is not named after its id $id"

# Every path of the game's own that the manual page names is in the tree.
man="$(gzip -dc "$tree"/usr/share/man/man6/carom.6.gz)"
while read -r path; do
  [ -e "$tree$path" ] || fail "the manual page names $path, which the package does not install"
done < <(grep -oE '/usr/share/(doc/)?carom[^ ]*' <<<"$man" | sed 's/[),.]*$//' | sort -u)

[ $status = 0 ] && echo "appstream: valid; the desktop id and the manual page's files are installed"
exit $status

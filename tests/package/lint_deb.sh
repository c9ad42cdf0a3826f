#!/usr/bin/env bash
# Makes the .deb from a finished build and runs lintian on it: it must say
# nothing, neither error nor warning. Skipped (77) where lintian or dpkg-deb
# is missing.
#   lint_deb.sh BUILD_DIR
set -euo pipefail
build="$1"
for tool in lintian dpkg-deb cpack; do
  command -v "$tool" >/dev/null || { echo "no $tool here: skipped"; exit 77; }
done
out="$(mktemp -d)"
trap 'rm -rf "$out"' EXIT
cpack --config "$build/CPackConfig.cmake" -G DEB -B "$out" >"$out/cpack.log" 2>&1 || { cat "$out/cpack.log"; exit 1; }
deb="$(ls "$out"/*.deb)"
echo "$(basename "$deb"): $(dpkg-deb -f "$deb" Depends)"
# pedantic and experimental hints are reported but do not fail the test
lintian --fail-on error,warning --display-info --suppress-tags mail-contact "$deb"
echo "lintian: no errors, no warnings"

#!/usr/bin/env bash
# Makes the .deb from a finished build and runs lintian on it: it must say
# neither error nor warning, nor any hint of a binary left unhardened. Skipped (77) where lintian or dpkg-deb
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
# Errors and warnings fail the test, and so do the hints of hardening, of
# sections the binary need not carry and of misspelt words in it; the other
# pedantic and experimental hints are reported only.
lintian --fail-on error,warning --pedantic --display-info --suppress-tags mail-contact "$deb" | tee "$out/lintian.log"
if grep -E '(hardening-no-[a-z-]+|binary-has-unneeded-section|spelling-error-in-binary)' "$out/lintian.log" >/dev/null; then
  echo "lintian: the binary is not hardened, trimmed or spelt as a package's must be"
  exit 1
fi
echo "lintian: no errors, no warnings, no hardening or trimming hints"

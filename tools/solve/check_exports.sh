#!/usr/bin/env bash
# Exports every shipped level as a made-level file, proves each file with
# carom-solve --level FILE at the options of docs/levels.json, and checks that
# every figure there comes out the same: a level played from its file is the
# level the game ships.
#
#   tools/solve/check_exports.sh [BUILD_DIR] [THREADS]     (build, every core)
set -euo pipefail
cd "$(dirname "$0")/../.."
build="${1:-build}"
threads="${2:-$(nproc)}"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
"$build/carom-solve" --all --export "$work"
start=$(date +%s.%N)
for n in $(seq 1 60); do
  status=0
  "$build/carom-solve" --level "$work/level-$n.json" --quiet --threads "$threads" >"$work/proof-$n.json" || status=$?
  if [ "$status" -ne 0 ]; then
    echo "level $n: carom-solve exited $status" >&2
    exit 1
  fi
done
end=$(date +%s.%N)
python3 - "$work" <<'PY'
import json, sys
work = sys.argv[1]
docs = {(r["level"], r["display"]): r for r in json.load(open("docs/levels.json"))["levels"]}
bad = 0
for n in range(1, 61):
    for r in json.load(open(f"{work}/proof-{n}.json"))["levels"]:
        want = dict(docs[(n, r["display"])])
        got = dict(r)
        want.pop("level"); got.pop("level")
        if got != want:
            bad += 1
            print(f"level {n} {r['display']}: file gives {got}, docs/levels.json {want}", file=sys.stderr)
print(f"{240 - bad} of 240 level proofs from files match docs/levels.json")
sys.exit(1 if bad else 0)
PY
echo "proven from files in $(echo "$end - $start" | bc) s on $threads threads"

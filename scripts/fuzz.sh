#!/usr/bin/env bash
# Builds the fuzz targets with clang (libFuzzer, AddressSanitizer and
# UndefinedBehaviorSanitizer) and runs each for a bounded time from its
# committed seed corpus. A crash, a leak, undefined behaviour or a hang stops
# it with the input that did it under build-fuzz/artifacts/.
#
#   scripts/fuzz.sh [SECONDS_EACH]        (default 15)
#   CAROM_FUZZ_RUNS=N scripts/fuzz.sh     a number of executions instead of a time
set -euo pipefail
cd "$(dirname "$0")/.."

seconds="${1:-15}"
build=build-fuzz
targets=(ini scene assets ads cli script level replay)

need=()
command -v clang++ >/dev/null || need+=(clang)
[ "$(dpkg-query -W -f='${Status}' libclang-rt-dev 2>/dev/null)" = 'install ok installed' ] || need+=(libclang-rt-dev)
if [ ${#need[@]} -gt 0 ]; then
  echo "fuzz: installing ${need[*]}"
  sudo=()
  [ "$(id -u)" -eq 0 ] || sudo=(sudo)
  "${sudo[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq "${need[@]}"
fi

CXX=clang++ cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCAROM_FUZZ=ON -DCAROM_TESTS=OFF \
  -DCAROM_BENCH=OFF >/dev/null
cmake --build "$build" -j "$(nproc)" --target "${targets[@]/#/fuzz_}"

mkdir -p "$build/artifacts"
limit=(-max_total_time="$seconds")
[ -n "${CAROM_FUZZ_RUNS:-}" ] && limit=(-runs="$CAROM_FUZZ_RUNS")
run_one() {
  local t="$1"
  shift
  # New inputs go to a work corpus outside the tree; the committed seeds stay as they are.
  mkdir -p "$build/corpus/$t"
  if "$build/fuzz_$t" "$@" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
      -artifact_prefix="$build/artifacts/$t-" "$build/corpus/$t" "tools/fuzz/corpus/$t" >"$build/fuzz_$t.log" 2>&1; then
    echo "fuzz $t: $(grep -E '^stat::number_of_executed_units' "$build/fuzz_$t.log" | awk '{print $2}') runs, clean"
  else
    echo "fuzz $t: FAILED (see $build/fuzz_$t.log)" >&2
    tail -40 "$build/fuzz_$t.log" >&2
    return 1
  fi
}
export -f run_one
export build
failed=0
# Two at a time: each target is one process.
printf '%s\n' "${targets[@]}" | xargs -P 2 -I{} bash -c 'run_one "$@"' _ {} "${limit[@]}" || failed=1
exit $failed

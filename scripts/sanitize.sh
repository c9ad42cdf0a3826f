#!/usr/bin/env bash
# The test suite in the debug build (asserts on) under AddressSanitizer and
# UndefinedBehaviorSanitizer. Any report fails its test; the only leak let
# through is libdbus's at SDL start (tests/sanitizers/lsan.supp). Only what
# the suite needs is built: the game and its tests, no benchmarks.
#
# The three exhaustive sweeps (every level solved on every display, every
# solver shot replayed through the binary, every timing of the page
# scroller's presses) run the code that the rest of the suite runs, thousands
# of times over; under the sanitizers they take longer than all the rest
# together, so CI leaves them to the ordinary suite. `--all` runs them too.
#
#   scripts/sanitize.sh [--all]
set -euo pipefail
cd "$(dirname "$0")/.."
exclude=(-E 'Levels\.EveryLevelIsWon|Levels\.TheSolversShotsPlayAlike|PageScroller\.EveryTimingOfPresses')
[ "${1:-}" = "--all" ] && exclude=()
cmake --preset debug >/dev/null
cmake --build --preset debug -j "$(nproc)" --target carom carom_tests
ctest --preset debug --parallel "$(nproc)" "${exclude[@]}"

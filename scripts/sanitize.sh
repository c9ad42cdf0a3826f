#!/usr/bin/env bash
# The test suite in the debug build (asserts on) under AddressSanitizer and
# UndefinedBehaviorSanitizer. Any report fails its test; the only leak let
# through is libdbus's at SDL start (tests/sanitizers/lsan.supp). The debug
# preset builds no benchmarks.
#
# The four exhaustive sweeps (every level solved on every display, every
# shipped level solved again from its made-level file, every solver shot
# replayed through the binary, every timing of the page scroller's presses) run the code that the rest of the suite runs, thousands
# of times over; under the sanitizers they take longer than all the rest
# together, so CI leaves them to the ordinary suite. The package check is left
# out too: it lints the .deb of the build, and what ships is the optimised
# build, not this one. The editor's moving level made by taps proves a level
# that moves on four displays inside the runner's frames (four minutes here
# under the sanitizers); its motions and its proof's stop run under them in
# BrickMotion and ProofStop. `--all` runs them all.
#
#   scripts/sanitize.sh [--all]
set -euo pipefail
cd "$(dirname "$0")/.."
exclude=(-E 'Levels\.EveryLevelIsWon|Levels\.TheSolversShotsPlayAlike|MadeLevels\.EveryShippedLevel|PageScroller\.EveryTimingOfPresses|Package\.|Editor\.AKillBrickGivenAPath')
[ "${1:-}" = "--all" ] && exclude=()
cmake --preset debug >/dev/null
cmake --build --preset debug -j "$(nproc)"
# One test more than there are cores: some of them wait on the disk (the kill
# test's saves) or on the virtual display (the window's), and the others use
# the core meanwhile.
ctest --preset debug --parallel "$(($(nproc) + 1))" "${exclude[@]}"

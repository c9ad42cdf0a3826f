#!/usr/bin/env bash
# The whole test suite in the debug build (asserts on) under AddressSanitizer
# and UndefinedBehaviorSanitizer. Any report fails a test; the only leak let
# through is libdbus's at SDL start (tests/sanitizers/lsan.supp). Only what
# the suite needs is built: the game, its tests and the solver they use.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake --preset debug >/dev/null
cmake --build --preset debug -j "$(nproc)" --target carom carom_tests
ctest --preset debug --parallel "$(nproc)"

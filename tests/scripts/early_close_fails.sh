#!/usr/bin/env bash
# Shows why the scripts never pipe into a reader that stops early: under
# pipefail, a writer with more to say than the pipe holds is cut off by
# `head -1` and the pipeline fails, on every run, while `sed -n 1p` reads
# to the end and the same pipeline passes. (The pipe holds 64 KiB; the
# writer has more than 1 MiB, so it is still writing when head leaves.)
set -uo pipefail
status=0
out="$(seq 200000 | head -1)"  # early close: the fault shown on purpose
rc=$?
if [ "$rc" -eq 0 ]; then
  echo "FAIL: seq into head -1 passed under pipefail (said $out)"
  status=1
else
  echo "ok: seq into head -1 fails under pipefail (status $rc)"
fi
out="$(seq 200000 | sed -n 1p)"
rc=$?
if [ "$rc" -ne 0 ] || [ "$out" != 1 ]; then
  echo "FAIL: seq into sed -n 1p gave status $rc and '$out'"
  status=1
else
  echo "ok: seq into sed -n 1p reads to the end and passes"
fi
exit $status

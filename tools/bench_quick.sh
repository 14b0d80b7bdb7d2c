#!/usr/bin/env bash
# Every benchmark program of a build, run whole in a short form (small sizes, one repetition): a
# benchmark that aborts, fails a case or no longer builds its state is seen. Not a measurement.
# Usage: tools/bench_quick.sh [build folder] (the results go to <build>/bench-quick/).
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=${1:-${BUILD_DIR:-$here/../build}}
out=$build/bench-quick
mkdir -p "$out"
export QT_QPA_PLATFORM=offscreen VEXTA_BENCH_QUICK=1
failed=0
for program in "$build"/bench/bench_*; do
  [ -f "$program" ] && [ -x "$program" ] || continue
  name=$(basename "$program")
  start=$(date +%s)
  rm -f "$out/$name.json"
  if [ "$name" = bench_cluster_flood ]; then
    timeout 600 "$program" --seconds 2 >"$out/$name.log" 2>&1
  else
    timeout 600 "$program" --benchmark_min_time=0.01 --benchmark_repetitions=1 \
      --benchmark_out="$out/$name.json" --benchmark_out_format=json >"$out/$name.log" 2>&1
  fi
  rc=$?
  errors=$(grep -c '"error_occurred": true' "$out/$name.json" 2>/dev/null)
  echo "$name: exit $rc, ${errors:-0} failed cases, $(($(date +%s) - start)) s"
  if [ "$rc" -ne 0 ] || [ "${errors:-0}" -ne 0 ]; then
    failed=1
    tail -n 20 "$out/$name.log"
  fi
done
exit $failed

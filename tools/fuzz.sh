#!/usr/bin/env bash
# Runs the fuzz targets of a VEXTA_FUZZ build (tools/sanitize.sh makes one with clang) on their corpora,
# each for SECONDS (default 20), JOBS of them at a time. A target's corpus is the seeds of its folder
# (tests/<area>/fuzz/seeds; the exchange readers take the exchange fixtures and sample replies) and its
# saved crash inputs, the line-based readers' seeds also line by line. A crash, a leak, undefined
# behaviour or a broken promise stops the target; its input lands in the folder's regressions/, which
# the normal suite replays, and the run fails.
#   tools/fuzz.sh [seconds] [target ...]     (targets as built: adif_fuzzer, settings_fuzzer, ...)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${SANITIZE_DIR:-$root/build-sanitize}
seconds=${1:-20}
shift || true
if [ $# -gt 0 ]; then
  targets=("$@")
else
  mapfile -t targets < <(cd "$build/fuzz" 2>/dev/null && ls -- *_fuzzer 2>/dev/null)
fi
if [ ${#targets[@]} -eq 0 ]; then
  echo "fuzz.sh: no fuzz targets in $build/fuzz (configure with -DVEXTA_FUZZ=ON)" >&2
  exit 1
fi
export ASAN_OPTIONS=${ASAN_OPTIONS:-abort_on_error=0:detect_leaks=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
export QT_QPA_PLATFORM=offscreen

# The seeds of a target (its name without "_fuzzer").
seeds_of() {
  case $1 in
    adif|lbu) echo "$root/tests/logbook/exchange/fixtures" ;;
    qrz) echo "$root/tests/logbook/exchange/samples/qrz" ;;
    *) echo "$(dirname "$(source_of "$1")")/seeds" ;;
  esac
}
source_of() { find "$root/tests" -name "$1_fuzzer.cc" | head -1; }

run_one() {
  local target=$1 name=${1%_fuzzer}
  local folder corpus log
  folder=$(dirname "$(source_of "$name")")
  corpus="$build/fuzz/corpus/$name"
  log="$build/fuzz/$name.log"
  mkdir -p "$corpus" "$folder/regressions"
  cp -- "$(seeds_of "$name")"/* "$corpus"/ 2>/dev/null || true
  cp -- "$folder"/regressions/"$name"-* "$corpus"/ 2>/dev/null || true
  case $name in
    lbu|cbu|netqso)
      for f in "$(seeds_of "$name")"/*; do
        split -l 1 -a 3 -- "$f" "$corpus/line_$(basename "$f")_"
      done ;;
  esac
  local rc=0 pid
  "$build/fuzz/$target" -max_total_time="$seconds" -max_len=4096 -timeout=20 -rss_limit_mb=2560 \
    -print_final_stats=1 -artifact_prefix="$folder/regressions/$name-" "$corpus" >"$log" 2>&1 &
  pid=$!
  wait "$pid" || rc=$?
  # The files the bodies wrote (tests/support/FuzzFolder.h).
  rm -rf /dev/shm/vexta-fuzz-*-"$pid" "${TMPDIR:-/tmp}"/vexta-fuzz-*-"$pid"
  if [ "$rc" -eq 0 ]; then
    echo "$name: $(grep -o 'stat::number_of_executed_units: *[0-9]*' "$log" | grep -o '[0-9]*$') runs in ${seconds} s"
  else
    echo "$name: FAILED (input in $folder/regressions/; log $log)"
    tail -40 "$log"
    return 1
  fi
}

failed=0
running=0
for target in "${targets[@]}"; do
  run_one "$target" &
  running=$((running + 1))
  if [ "$running" -ge "${JOBS:-$(nproc)}" ]; then
    wait -n || failed=1
    running=$((running - 1))
  fi
done
while [ "$running" -gt 0 ]; do
  wait -n || failed=1
  running=$((running - 1))
done
exit $failed

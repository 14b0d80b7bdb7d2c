#!/usr/bin/env bash
# Builds the two contest fuzz targets with clang, libFuzzer and AddressSanitizer and runs each for RUNS
# executions (default 10 million) on one core, seeded with seeds/. Crash inputs land in regressions/,
# which the normal test run replays.
#   tests/contest/fuzz/build.sh [runs]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../../.." && pwd)
out=${FUZZ_DIR:-$root/build-fuzz}
runs=${1:-10000000}
mkdir -p "$out"
flags="-std=c++20 -g -O1 -fPIC -fsanitize=fuzzer,address -I$root $(pkg-config --cflags Qt6Core Qt6Gui)"
libs="$(pkg-config --libs Qt6Core Qt6Gui)"
srcs="$root/contest/ContestBackupFormat.cpp $root/contest/ContestQsoText.cpp $root/contest/ContestData.cpp $root/contest/ContestQsoValues.cpp
  $root/core/Bands.cpp $root/core/Modes.cpp $root/core/TextUtils.cpp $root/logbook/exchange/AdifReader.cpp"
for target in cbu netqso; do
  clang++ $flags "$here/${target}_fuzzer.cc" $srcs $libs -o "$out/${target}_fuzzer"
  corpus="$out/${target}_corpus"
  mkdir -p "$corpus"
  cp "$here"/seeds/* "$corpus"/
  (cd "$corpus" && for f in $(ls "$here/seeds"); do split -l 1 -a 2 "$f" "line_${f%.*}_"; done)
  "$out/${target}_fuzzer" "$corpus" -runs="$runs" -max_len=4096 -artifact_prefix="$here/regressions/${target}-" \
    2>&1 | tail -3
done

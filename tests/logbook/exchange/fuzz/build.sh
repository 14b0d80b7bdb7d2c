#!/usr/bin/env bash
# Builds the fuzz targets (all, or the one named second) with clang, libFuzzer and AddressSanitizer and
# runs each for RUNS executions (default 10 million), seeded with the exchange fixtures (the QRZ reply
# reader with the sample replies). Crash inputs land in regressions/, which the normal test run replays.
#   tests/logbook/exchange/fuzz/build.sh [runs] [adif|lbu|qrz]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../../../.." && pwd)
out=${FUZZ_DIR:-$root/build-fuzz}
runs=${1:-10000000}
mkdir -p "$out"
flags="-std=c++20 -g -O1 -fPIC -fsanitize=fuzzer,address -I$root $(pkg-config --cflags Qt6Core)"
libs="$(pkg-config --libs Qt6Core)"
srcs="$root/logbook/exchange/AdifReader.cpp $root/logbook/exchange/LogBackupFormat.cpp $root/logbook/exchange/QrzReply.cpp $here/ExchangeFuzz.cpp"
targets=${2:-adif lbu qrz}
for target in $targets; do
  clang++ $flags "$here/${target}_fuzzer.cc" $srcs $libs -o "$out/${target}_fuzzer"
  corpus="$out/${target}_corpus"
  mkdir -p "$corpus"
  if [ "$target" = qrz ]; then
    cp "$root"/tests/logbook/exchange/samples/qrz/* "$corpus"/
  else
    cp "$root"/tests/logbook/exchange/fixtures/* "$corpus"/
  fi
  [ "$target" = lbu ] && (cd "$corpus" && for f in *.LBU; do split -l 1 -a 2 "$f" "line_${f%.LBU}_"; done)
  "$out/${target}_fuzzer" "$corpus" -runs="$runs" -max_len=4096 -artifact_prefix="$here/regressions/${target}-" \
    2>&1 | tail -3
done

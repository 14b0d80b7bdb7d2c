#!/usr/bin/env bash
# Builds the fuzz targets (all, or the ones named second) with clang, libFuzzer and AddressSanitizer
# and runs each for RUNS executions (default 10 million), seeded with the exchange fixtures (the QRZ
# reply reader with the sample replies). Crash inputs land in regressions/, which the normal test run
# replays.
#   tests/logbook/exchange/fuzz/build.sh [runs] [adif|lbu|qrz]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../../../.." && pwd)
out=${FUZZ_DIR:-$root/build-fuzz}
runs=${1:-10000000}
mkdir -p "$out"
flags="-std=c++20 -g -O1 -fPIC -fsanitize=fuzzer,address -I$root $(pkg-config --cflags Qt6Core Qt6Gui)"
libs="$(pkg-config --libs Qt6Core Qt6Gui)"
# The record reader, the QSO reader that imports its records, and the band, mode and call codes it uses.
srcs="$root/logbook/exchange/AdifReader.cpp $root/logbook/exchange/AdifQsoReader.cpp
  $root/logbook/exchange/AdifCodes.cpp $root/logbook/exchange/LogBackupFormat.cpp $root/logbook/QsoData.cpp
  $root/core/Bands.cpp $root/core/Modes.cpp $root/core/Calls.cpp $root/core/UsStates.cpp $root/core/TextUtils.cpp
  $root/logbook/exchange/QrzReply.cpp $here/ExchangeFuzz.cpp"
# Each source is compiled once into $out/obj, and again only when a file it includes is newer.
stale() {
  [ -f "$1" ] && [ -f "$1.d" ] || return 0
  for dep in $(sed -e 's/^[^:]*://' -e 's/\\$//' "$1.d"); do
    [ "$dep" -nt "$1" ] && return 0
  done
  return 1
}
mkdir -p "$out/obj"
objs=""
for src in $srcs; do
  obj="$out/obj/$(echo "${src#$root/}" | tr / _).o"
  if stale "$obj"; then
    clang++ $flags -MMD -MF "$obj.d" -c "$src" -o "$obj"
  fi
  objs="$objs $obj"
done
for target in ${2:-adif lbu qrz}; do
  clang++ $flags "$here/${target}_fuzzer.cc" $objs $libs -o "$out/${target}_fuzzer"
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

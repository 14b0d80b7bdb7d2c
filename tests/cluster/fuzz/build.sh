#!/usr/bin/env bash
# Builds the cluster's two fuzz targets with clang, libFuzzer and AddressSanitizer and runs each for RUNS
# executions (default 10 million) on one core, seeded with the files in seeds/. Crash inputs land in
# regressions/, which the normal test run replays. (Qt Gui only for the colour type of the shared state.)
#   tests/cluster/fuzz/build.sh [runs]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../../.." && pwd)
out=${FUZZ_DIR:-$root/build-fuzz}
runs=${1:-10000000}
mkdir -p "$out"
flags="-std=c++20 -g -O1 -fPIC -fsanitize=fuzzer,address -I$root $(pkg-config --cflags Qt6Core Qt6Gui)"
libs="$(pkg-config --libs Qt6Core Qt6Gui)"
srcs="$root/core/SpotLine.cpp $root/core/TextUtils.cpp $root/core/Bands.cpp $root/core/TimeUtils.cpp
      $root/cluster/ClusterLineBuffer.cpp $root/cluster/SpotText.cpp $here/ClusterFuzz.cpp"
for target in spotline linebuffer; do
  clang++ $flags "$here/${target}_fuzzer.cc" $srcs $libs -o "$out/cluster_${target}_fuzzer"
  corpus="$out/cluster_${target}_corpus"
  mkdir -p "$corpus"
  cp "$here"/seeds/* "$corpus"/
  "$out/cluster_${target}_fuzzer" "$corpus" -runs="$runs" -max_len=4096 \
    -artifact_prefix="$here/regressions/${target}-" 2>&1 | tail -3
done

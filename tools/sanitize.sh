#!/usr/bin/env bash
# Builds the suite with AddressSanitizer and UndefinedBehaviorSanitizer into ${SANITIZE_DIR:-build-sanitize}
# and runs it there: a memory error, a leak or undefined behaviour fails the test that meets it. With
# clang (tools/packages.txt brings it) the same build holds the fuzz targets, and each then runs for
# FUZZ_SECONDS (default 20) on its corpus (tools/fuzz.sh). tools/test.sh runs this after the normal suite.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=${SANITIZE_DIR:-$here/../build-sanitize}
# The archiver and linker of binutils whichever compiler builds (CMake would take llvm-ar where the
# llvm package happens to be installed).
args="-DVEXTA_SANITIZE=ON -DCMAKE_AR=/usr/bin/ar -DCMAKE_RANLIB=/usr/bin/ranlib -DCMAKE_LINKER=/usr/bin/ld"
if command -v clang++ >/dev/null; then
  export CC=clang CXX=clang++
  args="$args -DVEXTA_FUZZ=ON"
fi
# The build runs the test programs too (to list their tests): the same options there.
# Not strict_string_checks: libxkbcommon-x11 hands strndup a buffer without its NUL, as it may, under
# the desktop tests' X11 platform.
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=0:check_initialization_order=1}
export LSAN_OPTIONS=${LSAN_OPTIONS:-suppressions=$here/lsan-suppressions.txt}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
export QT_QPA_PLATFORM=offscreen
BUILD_DIR=$build DEBUG_INFO=OFF UNITY=ON VEXTA_CMAKE_ARGS="$args" "$here/build.sh"
/usr/bin/python3 "$here/check_packages.py" --build "$build"
# Each test once: the normal suite already runs every program whole and shuffled (label "whole").
(cd "$build" && ctest --output-on-failure -j "${JOBS:-$(nproc)}" --timeout 600 -LE whole)
if [ -d "$build/fuzz" ]; then
  SANITIZE_DIR=$build "$here/fuzz.sh" "${FUZZ_SECONDS:-20}"
else
  echo "No clang: the fuzz targets were not built."
fi

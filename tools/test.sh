#!/usr/bin/env bash
# Sets up this machine, builds everything and runs every test headless.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=${BUILD_DIR:-$here/../build}
"$here/setup.sh"
# A folder configured here (a fresh CI checkout) is built without debug information and in unity
# batches; one configured before keeps its settings. Each source is also parsed alone, as a build of one
# object a file compiles it.
DEBUG_INFO=${DEBUG_INFO:-OFF} UNITY=${UNITY:-ON} CHECK_INCLUDES=1 "$here/build.sh"
# Everything the configured and built tree took from the system must come from tools/packages.txt.
/usr/bin/python3 "$here/check_packages.py" --build "$build"
export QT_QPA_PLATFORM=offscreen
cd "$build"
ctest --output-on-failure -j "${JOBS:-$(nproc)}" --timeout 300
# Then every benchmark program briefly, run whole.
"$here/bench_quick.sh" "$build"
# The suite again with AddressSanitizer and UndefinedBehaviorSanitizer, then the fuzz targets briefly.
"$here/sanitize.sh"

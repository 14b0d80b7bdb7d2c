#!/usr/bin/env bash
# Sets up this machine, builds everything and runs every test headless.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=${BUILD_DIR:-$here/../build}
"$here/setup.sh"
"$here/build.sh"
export QT_QPA_PLATFORM=offscreen
cd "$build"
ctest --output-on-failure -j "${JOBS:-$(nproc)}" --timeout 300

#!/usr/bin/env bash
# Sets up this machine, builds Vexta and starts it.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
"$here/setup.sh"
"$here/build.sh" --target vexta
exec "${BUILD_DIR:-$here/../build}/app/vexta" "$@"

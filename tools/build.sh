#!/usr/bin/env bash
# Configures and builds Vexta into ${BUILD_DIR:-build} with Ninja and ccache. A folder's first configure
# takes CC and CXX for its compilers and VEXTA_CMAKE_ARGS for further options (tools/sanitize.sh).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$root/build}
export CCACHE_DIR=${CCACHE_DIR:-$HOME/.cache/vexta-ccache}
export CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime
export CCACHE_MAXSIZE=${CCACHE_MAXSIZE:-5G}
# Paths relative to the checkout, so that another clone of the same sources hits the same cache entries.
export CCACHE_BASEDIR=$root
export CCACHE_NOHASHDIR=true
# Ask configure for the code model and its list of input files (CMake's file API): the package check
# reads them.
mkdir -p "$build/.cmake/api/v1/query"
touch "$build/.cmake/api/v1/query/codemodel-v2" "$build/.cmake/api/v1/query/cmakeFiles-v1"
if [ ! -f "$build/build.ninja" ]; then
  cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=${BUILD_TYPE:-RelWithDebInfo} \
    -DVEXTA_DEBUG_INFO=${DEBUG_INFO:-ON} -DVEXTA_UNITY=${UNITY:-OFF} ${VEXTA_CMAKE_ARGS:-}
fi
# Ninja's automoc step does not notice sources that a re-glob adds: when the list of sources changed
# since the last build, make every automoc step run again (its parse cache keeps that quick).
list=$(cd "$root" && { find core platform logbook contest station trackers cluster app tests bench data -name '*.h' -o -name '*.cpp' 2>/dev/null || true; } | sort | md5sum)
if [ "$(cat "$build/.source-list" 2>/dev/null)" != "$list" ]; then
  find "$build" -path '*_autogen/timestamp' -delete 2>/dev/null || true
  find "$build" -name 'ParseCache.txt' -path '*_autogen.dir/*' -delete 2>/dev/null || true
fi
cmake --build "$build" -j "${JOBS:-$(nproc)}" "$@"
echo "$list" > "$build/.source-list"
# Unity batches hide a missing include: each source of a batch parsed on its own shows it (cached).
if [ "${CHECK_INCLUDES:-0}" = 1 ]; then
  /usr/bin/python3 "$root/tools/check_includes.py" --build "$build" --jobs "${JOBS:-$(nproc)}" --verbose
fi

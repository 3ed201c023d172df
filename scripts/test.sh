#!/usr/bin/env bash
# Builds everything and runs every test under Wine: the fast ones in the
# null-graphics prefix, one run of a real program on the virtual display;
# then fuzzes the parsers natively (scripts/fuzz.sh).
set -e
here=$(cd "$(dirname "$0")/.." && pwd)
. "$here/scripts/setup.sh"
set -e

build=${BUILD_DIR:-$here/build}
cmake -S "$here" -B "$build" --toolchain "$here/cmake/toolchain-i686-mingw.cmake" -DBUILD_TESTING=ON >/dev/null
cmake --build "$build" -j "$(nproc)"

export WINEPREFIX=$WINEPREFIX_TEST
cd "$build"
status=0
ctest --output-on-failure -j "$(nproc)" --timeout 120 "$@" || status=$?

# The parsers fuzzed natively, each for a bounded time; not when only some
# tests were asked for.
if [ $# -eq 0 ]; then
    "$here/scripts/fuzz.sh" || status=1
fi
exit $status

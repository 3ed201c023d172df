#!/usr/bin/env bash
# Builds everything and runs every test under Wine: the fast ones in the
# null-graphics prefix, one run of a real program on the virtual display;
# then fuzzes the parsers natively (scripts/fuzz.sh).
set -e
here=$(cd "$(dirname "$0")/.." && pwd)
. "$here/scripts/setup.sh"
set -e

build=${BUILD_DIR:-$here/build}
cmake --preset mingw-cross -S "$here" -B "$build" >/dev/null
cmake --build "$build" -j "$(nproc)"

export WINEPREFIX=$WINEPREFIX_TEST
cd "$build"
status=0
ctest --output-on-failure -j "$(nproc)" --timeout 120 "$@" || status=$?

# A whole run also builds the demos and the stand-in as Visual Studio does,
# through clang-cl, and runs the end-to-end tests on those programs.
if [ $# -eq 0 ]; then
    msvc_build=$build-msvc
    cmake --preset msvc-x86-clang-cl -S "$here" -B "$msvc_build" >/dev/null
    cmake --build "$msvc_build" -j "$(nproc)"
    TOLVANE_DEMO_BIN="$(winepath -w "$msvc_build/bin")\\" TOLVANE_DEMO_RUNTIME=ucrtbase.dll \
        ctest --output-on-failure -j "$(nproc)" --timeout 120 -R '^e2e_' || status=$?
fi

# The parsers fuzzed natively, each for a bounded time; not when only some
# tests were asked for.
if [ $# -eq 0 ]; then
    "$here/scripts/fuzz.sh" || status=1
fi
exit $status

#!/usr/bin/env bash
# Measures how the stand-in's document costs grow with the work: each line
# is two measurements of one run and their ratio (near 1 when the cost is
# flat).  Not a test: it only reports.
set -e
here=$(cd "$(dirname "$0")/.." && pwd)
. "$here/scripts/setup.sh"
set -e
build=${BUILD_DIR:-$here/build}
cmake --preset mingw-cross -S "$here" -B "$build" >/dev/null
cmake --build "$build" -j "$(nproc)" --target document_bench >/dev/null
export WINEPREFIX=$WINEPREFIX_TEST TOLVANE_QUIET=1
# In memory when it can be: every save is flushed, and the disk's own
# speed is not what is measured.
folder=$(mktemp -d -p "$( [ -d /dev/shm ] && echo /dev/shm || echo /tmp )")
trap 'rm -rf "$folder"' EXIT
wine "$build/tools/document_bench.exe" "$(winepath -w "$folder")" 2>/dev/null | tr -d '\r'

#!/usr/bin/env bash
# Measures how the stand-in's document costs grow with the work: each line
# is two measurements of one run and their ratio (near 1 when the cost is
# flat), beside its target with "met" or "missed".  Not a test: it only
# reports.  bench.sh runs it too.
#   scripts/bench-documents.sh
# It runs in a Wine prefix of its own, with the null graphics driver.
set -e
here=$(cd "$(dirname "$(readlink -f "$0")")/.." && pwd)
. "$here/scripts/session.sh"
. "$here/scripts/setup.sh"
set -e
build_targets "" document_bench
private_prefix "$WINEPREFIX_TEST" WINEPREFIX
export WINEPREFIX TOLVANE_QUIET=1
# In memory when it can be: every save is flushed, and the disk's own
# speed is not what is measured.
folder=$(mktemp -d -p "$( [ -d /dev/shm ] && echo /dev/shm || echo /tmp )")
at_exit "rm -rf '$folder'"
wine "$build/tools/document_bench.exe" "$(winepath -w "$folder")" 2>/dev/null </dev/null | tr -d '\r'

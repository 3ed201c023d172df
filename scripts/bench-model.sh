#!/usr/bin/env bash
# Measures the document model against its floor (tests/bench/model_bench.cpp):
# peak memory over the file's size while a process opens an RTF file and
# saves it, for four shapes of document, and the open's time over what our
# minimal tokenizer takes on the same file; at 1, 10 and 40 MB.  Then two
# 40 MB documents open at once: PASS or FAIL.  Not a test: it only reports.
# bench.sh runs it too.
#   scripts/bench-model.sh
# It runs in a Wine prefix of its own, with the null graphics driver.
set -e
here=$(cd "$(dirname "$(readlink -f "$0")")/.." && pwd)
. "$here/scripts/session.sh"
. "$here/scripts/setup.sh"
set -e
build_targets "" model_bench
private_prefix "$WINEPREFIX_TEST" WINEPREFIX
export WINEPREFIX TOLVANE_QUIET=1
# In memory when it can be, so that the disk's own speed is not measured.
folder=$(mktemp -d -p "$( [ -d /dev/shm ] && echo /dev/shm || echo /tmp )")
at_exit "rm -rf '$folder'"
wine "$build/tools/model_bench.exe" "$(winepath -w "$folder")" 2>/dev/null </dev/null | tr -d '\r'

#!/bin/sh
# Runs a test program in the prefix with the X11 graphics driver, on the
# virtual display that scripts/test.sh started.  A run in which no test ran
# (a --gtest_filter that matches nothing, after a rename) fails.
: "${WINEPREFIX_RUN:?run through scripts/test.sh}" "${DISPLAY:?no display}"
out=$(mktemp "${TMPDIR:-/tmp}/on_display.XXXXXX")
WINEPREFIX=$WINEPREFIX_RUN "$(dirname "$(readlink -f "$0")")/../../cmake/wine-run.sh" "$@" >"$out" 2>&1
status=$?
cat "$out"
if [ "$status" = 0 ] && ! grep -Eq '^\[  PASSED  \] [1-9][0-9]* tests?\.' "$out"; then
    echo "on_display: no test ran; the selection matches none: $*" >&2
    status=1
fi
rm -f "$out"
exit "$status"

#!/bin/sh
# Runs a test program in the prefix with the X11 graphics driver, on the
# virtual display that scripts/test.sh started (or those of the test's slot,
# scripts/test-slot.sh).  A run in which no test ran (a --gtest_filter that
# matches nothing, after a rename) fails.
[ -z "${CTEST_RESOURCE_GROUP_0_WINE:-}" ] || [ -n "${TOLVANE_SLOT:-}" ] ||
    eval "$(bash "$(dirname "$0")/../../scripts/test-slot.sh")" || exit 1
# ctest's listing of a program's cases runs no test.
case " $* " in *" --gtest_list_tests "*) exec "$(dirname "$0")/../../cmake/wine-run.sh" "$@" ;; esac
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

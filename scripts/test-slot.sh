#!/usr/bin/env bash
# The Wine prefixes and the virtual display of the slot that ctest gave a
# test, printed as shell assignments for the tests' wrappers (cmake/wine-run.sh,
# tests/e2e/on_display.sh), which evaluate them:
#   scripts/test-slot.sh
# scripts/test.sh gives ctest one slot per job ("wine" in its resource file,
# RESOURCE_GROUPS "wine:1" on every test that runs Wine programs), so no two
# tests that run at once share a Wine session (a demo's named mutex, its
# windows) or a display.  A slot is made at its first test, a copy of each of
# the run's prefixes and an Xvfb, and kept for the slot's later tests;
# scripts/test.sh removes them at its end.  Outside such a run (no slot, or
# plain ctest) it prints nothing: the tests then use the prefixes they are given.
set -e
here=$(cd "$(dirname "$(readlink -f "$0")")/.." && pwd)
. "$here/scripts/session.sh"
trap - EXIT     # what this makes outlives it: scripts/test.sh ends it

slot=${CTEST_RESOURCE_GROUP_0_WINE:-}      # "id:N,slots:1"
slot=${slot#id:}
slot=${slot%%,*}
[ -n "$slot" ] && [ -n "${TOLVANE_SLOT_OWNER:-}" ] || exit 0
# Copied from the set-up's prefixes, which no wineserver of the run writes to.
: "${TOLVANE_HOME:?}" "${TOLVANE_SLOT_TEST_TEMPLATE:?}" "${TOLVANE_SLOT_RUN_TEMPLATE:?}"

# NAME-PID-XXXXXX, as the sessions' other prefixes, so that a run killed
# outright is swept by the next (session.sh's sweep_prefixes).
prefix_test=$TOLVANE_HOME/sessions/wine-test-slot$slot-$TOLVANE_SLOT_OWNER-ctest
prefix_run=$TOLVANE_HOME/sessions/wine-run-slot$slot-$TOLVANE_SLOT_OWNER-ctest
# ctest runs one test at a time in a slot, so only its first test makes it.
if [ ! -f "$prefix_run/.display" ]; then
    copy_prefix "$TOLVANE_SLOT_TEST_TEMPLATE" "$prefix_test"
    copy_prefix "$TOLVANE_SLOT_RUN_TEMPLATE" "$prefix_run"
    launch_display "$prefix_run/.xvfb-pid" >"$prefix_run/.display.new" || die "slot $slot: Xvfb did not start"
    mv "$prefix_run/.display.new" "$prefix_run/.display"
fi
printf 'export TOLVANE_SLOT=%q WINEPREFIX=%q WINEPREFIX_TEST=%q WINEPREFIX_RUN=%q DISPLAY=%q\n' \
    "$slot" "$prefix_test" "$prefix_test" "$prefix_run" "$(cat "$prefix_run/.display")"

#!/bin/sh
# Runs a Windows program under Wine for ctest.  Wine may start helper
# processes (its desktop, services) that outlive the program and inherit its
# output; through a file they cannot hold ctest's pipes open.
# Under scripts/test.sh the program runs in the prefixes of the slot that
# ctest gave its test (scripts/test-slot.sh), so tests run side by side.
[ -z "${CTEST_RESOURCE_GROUP_0_WINE:-}" ] || [ -n "${TOLVANE_SLOT:-}" ] ||
    eval "$(bash "$(dirname "$0")/../scripts/test-slot.sh")" || exit 1
log=$(mktemp "${TMPDIR:-/tmp}/wine-run.XXXXXX")
wine "$@" >"$log" 2>&1
status=$?
cat "$log"
rm -f "$log"
exit $status

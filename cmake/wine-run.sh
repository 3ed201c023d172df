#!/bin/sh
# Runs a Windows program under Wine for ctest.  Wine may start helper
# processes (its desktop, services) that outlive the program and inherit its
# output; through a file they cannot hold ctest's pipes open.
log=$(mktemp "${TMPDIR:-/tmp}/wine-run.XXXXXX")
wine "$@" >"$log" 2>&1
status=$?
cat "$log"
rm -f "$log"
exit $status

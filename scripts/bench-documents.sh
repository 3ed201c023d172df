#!/usr/bin/env bash
# Measures how the stand-in's document costs grow with the work: each line
# is two measurements of one run and their ratio (near 1 when the cost is
# flat), beside its target with "met" or "missed"; and what forwarding a
# call to another library adds to it.  Not a test: it only
# reports.  bench.sh runs it too.
#   scripts/bench-documents.sh
# It runs in a Wine prefix of its own, with the null graphics driver.
set -e
here=$(cd "$(dirname "$(readlink -f "$0")")/.." && pwd)
. "$here/scripts/session.sh"
. "$here/scripts/setup.sh"
set -e
build_targets "" document_bench tolvane_check_host forward_bench
private_prefix "$WINEPREFIX_TEST" WINEPREFIX
export WINEPREFIX TOLVANE_QUIET=1
# In memory when it can be: every save is flushed, and the disk's own
# speed is not what is measured.
folder=$(mktemp -d -p "$( [ -d /dev/shm ] && echo /dev/shm || echo /tmp )")
at_exit "rm -rf '$folder'"
wine "$build/tools/document_bench.exe" "$(winepath -w "$folder")" 2>/dev/null </dev/null | tr -d '\r'
# What TOLVANE_FORWARD adds to a call of the tests' own library, in one run
# (tests/bench/forward_bench.cpp); its lines have a header of their own.
mkdir "$folder/forward"
wine "$build/tools/forward_bench.exe" "$(winepath -w "$build/tests/forward_target.dll")" \
    "$(winepath -w "$build/bin/tolvane.dll")" "$(winepath -w "$folder/forward")" 2>/dev/null </dev/null | tr -d '\r'

# The host's tolvane-check on generated journals of 100,000 and 1,000,000
# calls, each against an expectation file of its calls, one line each, with
# wildcards: its time per line should not grow with the length.  The calls
# are short ones, so that the larger file stays under the 16 MB limit.  (A
# "..." among them would not do: each one passed stays a live place.)
verdict() { awk -v v="$1" -v t="$2" 'BEGIN { print (v <= t) ? "met" : "missed" }'; }
# check_cost N: seconds per line to check an N-line journal, the least of 3.
check_cost() {
    awk -v n="$1" -v journal="$folder/journal.txt" -v expect="$folder/expect.calls" 'BEGIN {
        print "WDOCUMENT_Open(0, 0, \"\") = 1" >journal
        print "WDOCUMENT_Open(_, _, _)" >expect
        for (i = 1; i < n; i++) {
            if (i % 2) { print "WPARAGRAPH_Add() = 1" >journal; print "WPARAGRAPH_Add()" >expect }
            else { print "SPEECH_Close() = 1" >journal; print "SPEECH_Close()" >expect }
        }
    }'
    local best= start end
    for _ in 1 2 3; do
        start=$(date +%s.%N)
        "$build/host/check/tolvane-check" "$folder/expect.calls" "$folder/journal.txt" >/dev/null ||
            die "tolvane-check found the generated journal of $1 lines not as expected"
        end=$(date +%s.%N)
        best=$(awk -v a="$start" -v b="$end" -v n="$1" -v best="$best" \
            'BEGIN { t = (b - a) / n; print (best == "" || t < best) ? t : best }')
    done
    echo "$best"
}
small=$(check_cost 100000)
large=$(check_cost 1000000)
ratio=$(awk -v s="$small" -v l="$large" 'BEGIN { printf "%.2f", l / s }')
printf '%-44s %10.2f %10.2f %s %7s  <= 1.5 %s\n' "check: per line at 1,000,000 vs 100,000" \
    "$(awk -v t="$small" 'BEGIN { print t * 1e6 }')" "$(awk -v t="$large" 'BEGIN { print t * 1e6 }')" us "$ratio" \
    "$(verdict "$ratio" 1.5)"

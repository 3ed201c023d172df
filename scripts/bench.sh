#!/usr/bin/env bash
# Measures each demo against a minimal window program built the same way, and
# says of each figure whether it meets its target.  Not a test: it only reports.
#   scripts/bench.sh              RUNS=N sets the pairs of starts (41 by default)
# size: the .exe's bytes, as a ratio to the minimal program's (target: at most 1.5).
# start-up: the time to a visible window under Wine; the demo and the minimal
# program are started in turn, and the median of the pairs' ratios is given
# (target: at most 1.1), so a machine that slows down or speeds up during the
# run moves both alike.  Peak memory, nearly the same for all, is one line.
# It runs in a Wine prefix of its own, with the null graphics driver.
set -e
here=$(cd "$(dirname "$(readlink -f "$0")")/.." && pwd)
. "$here/scripts/session.sh"
. "$here/scripts/setup.sh"
set -e
runs=${RUNS:-41}
build_targets "" $all_demos minimal_window tolvane bench_probe close_probe document_bench
private_prefix "$WINEPREFIX_TEST" WINEPREFIX
export WINEPREFIX
cd "$build/bin"

median() { sort -g | awk '{ a[NR] = $1 } END { print a[int((NR + 1) / 2)] }'; }
# The middle half of the values: "first-quartile-third-quartile".
middle_half() { sort -g | awk '{ a[NR] = $1 } END { printf "%.2f-%.2f", a[int((NR + 3) / 4)], a[int((3 * NR + 3) / 4)] }'; }

# verdict VALUE TARGET: "met" when VALUE <= TARGET, else "missed".
verdict() { awk -v v="$1" -v t="$2" 'BEGIN { print (v <= t) ? "met" : "missed" }'; }

# probe PROGRAM CLASS: "milliseconds kilobytes" of one start.
probe() { wine "$build/tools/bench_probe.exe" "$1.exe" "$2" 2>/dev/null </dev/null | tr -d '\r'; }

# pairs DEMO: for RUNS pairs of starts (the minimal program, then the demo),
# prints "ratio demo_ms base_ms demo_kb base_kb" per pair.
pairs() {
    local base_ms base_kb demo_ms demo_kb
    probe minimal_window MINIMAL >/dev/null     # a first start warms the caches
    for _ in $(seq "$runs"); do
        read -r base_ms base_kb <<<"$(probe minimal_window MINIMAL)"
        read -r demo_ms demo_kb <<<"$(probe "$1" TOLVANE)"
        awk -v d="$demo_ms" -v b="$base_ms" -v dk="$demo_kb" -v bk="$base_kb" \
            'BEGIN { printf "%.4f %s %s %s %s\n", (b > 0 ? d / b : 0), d, b, dk, bk }'
    done
}

base_size=$(stat -c %s minimal_window.exe)
say "starting each demo and the minimal program $runs times in turn"
results=$(mktemp)
at_exit "rm -f '$results'"
for demo in $all_demos; do
    samples=$(pairs "$demo")
    size=$(stat -c %s "$demo.exe")
    echo "$demo $size $(cut -d' ' -f1 <<<"$samples" | median) $(cut -d' ' -f2 <<<"$samples" | median)" \
        "$(cut -d' ' -f3 <<<"$samples" | median) $(cut -d' ' -f4 <<<"$samples" | median)" \
        "$(cut -d' ' -f5 <<<"$samples" | median) $(cut -d' ' -f1 <<<"$samples" | middle_half)" >>"$results"
done

echo
row='%-20s %7s %6s %-11s %9s %6s %-10s %-11s\n'
printf "$row" program bytes ratio target start/ms ratio "(middle)" target
printf "$row" minimal_window "$base_size" 1.00 "" "$(awk '{ print $5 }' "$results" | median)" 1.00 "" ""
while read -r demo size ratio ms _ _ _ spread; do
    size_ratio=$(awk -v s="$size" -v b="$base_size" 'BEGIN { printf "%.2f", s / b }')
    ratio=$(printf %.2f "$ratio")
    printf "$row" "$demo" "$size" "$size_ratio" "<=1.5 $(verdict "$size_ratio" 1.5)" \
        "$ms" "$ratio" "$spread" "<=1.1 $(verdict "$ratio" 1.1)"
done <"$results"
echo "start-up: medians of $runs starts; its ratio is the median of the $runs pairs' ratios,"
echo "(middle) the middle half of those ratios."
# Peak memory hardly tells these programs apart: one line says how little.
awk '{ kb[++n] = $6; kb[++n] = $7 }
     END {
         lo = hi = kb[1]
         for (i = 2; i <= n; i++) { if (kb[i] < lo) lo = kb[i]; if (kb[i] > hi) hi = kb[i] }
         printf "peak memory (working set, median of the starts): %.1f to %.1f MB for every program\n", lo / 1024, hi / 1024
     }' "$results"


# SPEECH_Close with the live agent, after what the speech demo can do before
# its Quit (tests/bench/close_cases.cpp): on a virtual display of its own, in
# a prefix with the X11 driver, where Wine could make it wait.
start_virtual_display
private_prefix "$WINEPREFIX_RUN" close_prefix
echo
TOLVANE_QUIET=0 TOLVANE_JOURNAL=NUL WINEPREFIX=$close_prefix wine "$build/tools/close_probe.exe" 3 </dev/null |
    tr -d '\r' | while read -r case ms; do
        printf '%-46s %7.1f ms  <=300 %s\n' "agent close $case" "$ms" "$(verdict "$ms" 300)"
    done
echo "agent close: milliseconds, medians of 3"

# How the documents' costs grow with the work: a script of its own.
echo
"$here/scripts/bench-documents.sh"

# What the document model costs against its floor: a script of its own.
echo
"$here/scripts/bench-model.sh"

#!/usr/bin/env bash
# Measures each demo against a minimal window program built the same way:
# file size, start-up time to a visible window and peak memory under Wine,
# each as a ratio (medians of RUNS starts).  Not a test: it only reports.
set -e
here=$(cd "$(dirname "$0")/.." && pwd)
. "$here/scripts/setup.sh"
set -e
build=${BUILD_DIR:-$here/build}
runs=${RUNS:-15}
cmake -S "$here" -B "$build" --toolchain "$here/cmake/toolchain-i686-mingw.cmake" >/dev/null
cmake --build "$build" -j "$(nproc)" >/dev/null
export WINEPREFIX=$WINEPREFIX_TEST
cd "$build/bin"

median() { sort -n | awk '{ a[NR] = $1 } END { print a[int((NR + 1) / 2)] }'; }

# measure PROGRAM CLASS: prints "bytes milliseconds kilobytes"
measure() {
    local samples=$(mktemp)
    for _ in $(seq "$runs"); do
        wine "$build/tools/bench_probe.exe" "$1.exe" "$2" 2>/dev/null | tr -d '\r' >>"$samples"
    done
    echo "$(stat -c %s "$1.exe") $(cut -d' ' -f1 "$samples" | median) $(cut -d' ' -f2 "$samples" | median)"
    rm -f "$samples"
}

read -r base_size base_ms base_kb <<<"$(measure minimal_window MINIMAL)"
printf '%-22s %8s %6s %9s %6s %9s %6s\n' program bytes ratio start/ms ratio peak/KiB ratio
printf '%-22s %8d %6s %9.1f %6s %9d %6s\n' minimal_window "$base_size" 1.00 "$base_ms" 1.00 "$base_kb" 1.00
for demo in open_print_demo shapes_demo letter_demo agent_speech_demo agent_question_demo; do
    read -r size ms kb <<<"$(measure "$demo" TOLVANE)"
    awk -v d="$demo" -v s="$size" -v m="$ms" -v k="$kb" -v bs="$base_size" -v bm="$base_ms" -v bk="$base_kb" \
        'BEGIN { printf "%-22s %8d %6.2f %9.1f %6.2f %9d %6.2f\n", d, s, s / bs, m, m / bm, k, k / bk }'
done
echo "targets: size <= 1.5, start-up and memory <= 1.1 (medians of $runs starts)"

# SPEECH_Close with the live agent on the X display, after what the speech
# demo can do before its Quit: milliseconds, medians of 3 (tests/bench/close_cases.cpp).
TOLVANE_QUIET=0 TOLVANE_JOURNAL=NUL WINEPREFIX=$WINEPREFIX_RUN wine "$build/tools/close_probe.exe" 3 | tr -d '\r' |
    awk '{ printf "agent close %-34s %7.1f ms\n", $1, $2 } END { print "target: close <= 300 ms" }'

# How the documents' costs grow with the work: a script of its own.
"$here/scripts/bench-documents.sh"

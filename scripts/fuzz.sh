#!/usr/bin/env bash
# Fuzzes the stand-in's parsers natively (clang, libFuzzer, AddressSanitizer,
# UndefinedBehaviorSanitizer); the targets are listed in tests/fuzz/CMakeLists.txt.
#
#   scripts/fuzz.sh                   every target over its seed corpus, then
#                                     TOLVANE_FUZZ_SECONDS (30) seconds of fuzzing each,
#                                     as many at once as there are cores
#   scripts/fuzz.sh NAME [OPTION...]  one target until stopped (Ctrl-C), with
#                                     libFuzzer's options, e.g. -max_total_time=3600
#   scripts/fuzz.sh NAME FILE...      those inputs only, e.g. a finding again
#
# A target's own libFuzzer options, if it needs any, are in tests/fuzz/NAME.flags
# (file names in them are from tests/fuzz/).
# A finding fails the run and is kept, its path printed, in build-fuzz/findings/.
# The inputs found on the way are kept in build-fuzz/found/ for the next run;
# one worth keeping for good goes into tests/fuzz/corpus/NAME/.
set -e
here=$(cd "$(dirname "$(readlink -f "$0")")/.." && pwd)
. "$here/scripts/session.sh"
build=${FUZZ_BUILD_DIR:-$here/build-fuzz}
make_folder "$build" "the fuzzers' build folder"
seconds=${TOLVANE_FUZZ_SECONDS:-30}
corpus=$here/tests/fuzz/corpus

# Two runs at once (two test runs) take turns: the build folder, the logs
# and the inputs found are one of each.
exec 7>"$build/.fuzz-lock"
if ! flock -n 7; then
    say "waiting for another fuzz run in $build"
    flock 7
fi
CC=clang CXX=clang++ cmake -S "$here/tests/fuzz" -B "$build" >/dev/null
if ! cmake --build "$build" -j "$(nproc)" >"$build/build.log" 2>&1; then
    cat "$build/build.log" >&2
    exit 1
fi
mkdir -p "$build/findings" "$build/logs"
export UBSAN_OPTIONS=print_stacktrace=1

# The options of tests/fuzz/NAME.flags, its file names made whole.
target_flags() {
    local flags=$here/tests/fuzz/$1.flags
    [ -f "$flags" ] || return 0
    local flag
    for flag in $(cat "$flags"); do
        case $flag in
            -dict=*) echo "-dict=$here/tests/fuzz/${flag#-dict=}" ;;
            *) echo "$flag" ;;
        esac
    done
}

# One target: its seeds, then a bounded time of fuzzing; a line for the log.
run_target() {
    local name=$1 fuzzer=$build/fuzz_$1 log=$build/logs/$1.log found=$build/found/$1
    local flags
    mapfile -t flags < <(target_flags "$name")
    mkdir -p "$found"
    if ! "$fuzzer" -runs=0 -artifact_prefix="$build/findings/$name-" "$corpus/$name" >"$log" 2>&1 ||
       ! "$fuzzer" "${flags[@]}" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
                   -artifact_prefix="$build/findings/$name-" "$found" "$corpus/$name" >>"$log" 2>&1; then
        tail -n 40 "$log"
        local finding
        finding=$(sed -n 's/.*Test unit written to \(.*\)$/\1/p' "$log" | tail -n 1)
        echo "fuzz: $name: FINDING; reproducer: ${finding:-(none written: see $log)}"
        [ -z "$finding" ] || echo "fuzz: run it again with: scripts/fuzz.sh $name $finding"
        return 1
    fi
    local runs took
    runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -n 1)
    took=$(sed -n 's/^Done [0-9]* runs in \([0-9]*\) second.*/\1/p' "$log" | tail -n 1)
    echo "fuzz: $name: $runs executions in ${took:-?} s over $(ls "$corpus/$name" | wc -l) seeds and $(ls "$found" | wc -l) inputs found; no finding"
}

if [ $# -gt 0 ]; then
    name=$1
    shift
    [ -x "$build/fuzz_$name" ] || { echo "fuzz: no target $name; there are: $(tr '\n' ' ' <"$build/targets.txt")" >&2; exit 2; }
    if [ $# -gt 0 ] && [ -f "$1" ]; then
        exec "$build/fuzz_$name" "$@"
    fi
    mkdir -p "$build/found/$name"
    mapfile -t flags < <(target_flags "$name")
    exec "$build/fuzz_$name" "${flags[@]}" -artifact_prefix="$build/findings/$name-" "$@" "$build/found/$name" "$corpus/$name"
fi

# The targets side by side, each its summary and status in files of its own,
# printed in the targets' order once all have ended.
mapfile -t names <"$build/targets.txt"
pids=()
at_exit 'for p in "${pids[@]}"; do pkill -P "$p"; kill "$p"; done 2>/dev/null'
for name in "${names[@]}"; do
    while [ "$(jobs -rp | wc -l)" -ge "$(nproc)" ]; do wait -n || true; done
    rm -f "$build/logs/$name.status"
    (r=0; run_target "$name" || r=1; echo $r >"$build/logs/$name.status") >"$build/logs/$name.summary" 2>&1 &
    pids+=($!)
done
wait
pids=()
status=0
for name in "${names[@]}"; do
    cat "$build/logs/$name.summary"
    [ "$(cat "$build/logs/$name.status" 2>/dev/null)" = 0 ] || status=1
done
exit $status

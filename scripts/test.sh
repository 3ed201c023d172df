#!/usr/bin/env bash
# Builds everything and runs every test under Wine: the programs' own, the
# same end-to-end runs on the programs built as Visual Studio builds them
# (built while the others run), and the parsers fuzzed natively beside them
# (scripts/fuzz.sh).  It ends with each stage's time, the five slowest tests
# and one line: passed or failed.
#   scripts/test.sh                     everything: a commit's check
#   scripts/test.sh --quick             the tests that run in process and one
#                                       run of each demo's buttons (ctest label
#                                       "quick"): seconds, for each edit
#   scripts/test.sh [CTEST_ARGUMENTS]   e.g. -R letter_demo; a selection that
#                                       matches no test fails, and runs no
#                                       fuzzer nor the second build's tests
#                                       (label second_build) unless it names them
# The tests run on virtual displays of their own, in Wine prefixes of their
# own (copies of the set-up's, removed at the end): each test that runs Wine
# programs takes one of ctest's slots, a prefix and a display that no other
# test uses while it runs (scripts/test-slot.sh), so the tests run side by
# side, a person's display and runs of other scripts are never touched, and
# two test runs can go at once.
set -e
here=$(cd "$(dirname "$(readlink -f "$0")")/.." && pwd)
. "$here/scripts/session.sh"

whole=1 ctest_selection=()
case "${1:-}" in
    --quick) whole= ctest_selection=(-L quick); shift; [ $# = 0 ] || die "--quick takes no more arguments" ;;
    ?*) whole=
        # The second build's tests only when the selection asks for them.
        case " $* " in *second_build*|*clang_cl*) ;; *) ctest_selection=(-LE second_build) ;; esac ;;
esac

# ---- Stages, timed for the summary ----
stages=()
stage_start=$(date +%s.%N)
run_start=$stage_start
# stage NAME START END [NOTE]: a line of the summary.
stage() {
    stages+=("$(awk -v a="$2" -v b="$3" -v n="$1" -v note="${4:-}" \
        'BEGIN { printf "%-28s %6.1f s%s", n, b - a, note != "" ? "  " note : "" }')")
}
# end_stage NAME [NOTE]: the stage that began at $stage_start has ended.
end_stage() {
    local now
    now=$(date +%s.%N)
    stage "$1" "$stage_start" "$now" "${2:-}"
    stage_start=$now
}

. "$here/scripts/setup.sh"
set -e
install_packages test "$tour_packages $browser_packages"     # for the test of the tour's page
end_stage "install check"

# The fuzzers take a core each for a fixed time: from the start, beside the
# build and the tests (once the build has a folder).
make_folder "$build" "the build folder"
if [ -n "$whole" ]; then
    fuzz_log=$(mktemp)
    at_exit "rm -f '$fuzz_log'"
    fuzz_start=$(date +%s.%N)
    fuzz_end=$(mktemp)
    at_exit "rm -f '$fuzz_end'"
    (r=0; "$here/scripts/fuzz.sh" >"$fuzz_log" 2>&1 || r=1; date +%s.%N >"$fuzz_end"; exit $r) &
    fuzz_pid=$!
    at_exit "pkill -TERM -P $fuzz_pid 2>/dev/null; kill $fuzz_pid 2>/dev/null"
fi

# The preset turns the tests on; the second build's are there for the
# selections that ask for them.
build_targets "-DTOLVANE_TEST_SECOND_BUILD=ON"
end_stage "build"

start_virtual_display
# The slots' prefixes are copied from the set-up's, not from the run's own
# copy, which its wineserver writes to.  That copy is for ctest's listing of
# the test programs' cases; what runs on a display runs in a slot, and the
# scripts' tests copy the set-up's prefix as the scripts do.
export TOLVANE_SLOT_TEST_TEMPLATE=$WINEPREFIX_TEST TOLVANE_SLOT_RUN_TEMPLATE=$WINEPREFIX_RUN TOLVANE_SLOT_OWNER=$$
private_prefix "$WINEPREFIX_TEST" WINEPREFIX_TEST
export WINEPREFIX=$WINEPREFIX_TEST WINEPREFIX_RUN WINEPREFIX_TEST BUILD_DIR=$build
jobs=$(nproc)
# The slots' prefixes end side by side, as the run's own do.
end_slots() {
    local prefix
    for prefix in "$TOLVANE_HOME"/sessions/wine-*-slot*-$$-ctest; do
        [ ! -d "$prefix" ] || { end_prefix "$prefix" & cleanup_jobs+=($!); }
    done
}
at_exit end_slots
resources=$(mktemp)
results=$(mktemp)
at_exit "rm -f '$resources' '$results'"
python3 -c 'import json, sys
n = int(sys.argv[1])
json.dump({"version": {"major": 1, "minor": 0},
           "local": [{"wine": [{"id": str(i), "slots": 1} for i in range(n)]}]}, sys.stdout)' "$jobs" >"$resources"
cd "$build"
status=0 fuzz_status=0
ctest --output-on-failure --no-tests=error -j "$jobs" --timeout 120 --resource-spec-file "$resources" \
    --output-junit "$results" "${ctest_selection[@]}" "$@" || status=$?
end_stage "ctest" "$([ -z "$whole" ] || echo "(the second build's build and tests among them)")"

if [ -n "$whole" ]; then
    wait_for "$fuzz_pid" || fuzz_status=1
    cat "$fuzz_log"
    stage fuzzers "$fuzz_start" "$(cat "$fuzz_end")" "(begun after the install check, beside the rest)"
fi

# ---- What a person reads at the end ----
python3 - "$results" "$whole" "$status" "$fuzz_status" "$(awk -v a="$run_start" -v b="$(date +%s.%N)" 'BEGIN { printf "%.0f", b - a }')" \
    "${stages[@]}" <<'EOF' >&2
import sys, xml.etree.ElementTree as tree
results, whole, status, fuzz_status, took = sys.argv[1], sys.argv[2], int(sys.argv[3]), int(sys.argv[4]), sys.argv[5]
stages = sys.argv[6:]
try:
    cases = [c for c in tree.parse(results).getroot().iter('testcase')]
except (OSError, tree.ParseError):
    cases = []
def seconds(case):
    return float(case.get('time') or 0)
def name(case):
    return case.get('name', '').split('  # ')[0]
failed = [c for c in cases if c.get('status') == 'fail' or c.find('failure') is not None]
print('test: stages')
for line in stages:
    print('test:   ' + line)
build = [c for c in cases if name(c) == 'clang_cl.build']
second = [c for c in cases if name(c).startswith('clang_cl.') and c not in build]
if build:
    print('test:   second build, in ctest: built in %.1f s, then %d tests in %.1f s of test time'
          % (seconds(build[0]), len(second), sum(seconds(c) for c in second)))
print('test: the five slowest tests')
for case in sorted(cases, key=seconds, reverse=True)[:5]:
    print('test:   %6.1f s  %s' % (seconds(case), name(case)))
fuzz = ' and the fuzzers' if whole else ''
if status == 0 and fuzz_status == 0:
    print('test: PASSED: %d tests%s in %s s' % (len(cases), fuzz, took))
else:
    why = []
    if failed:
        why.append('%d of %d tests failed' % (len(failed), len(cases)))
    elif status != 0:
        why.append('ctest failed (exit code %d)%s' % (status, '' if cases else ': no test ran'))
    if fuzz_status != 0:
        why.append('a fuzzer found something (its reproducer is above)')
    print('test: FAILED: %s, in %s s%s' % ('; '.join(why), took,
                                         ''.join('\ntest:   failed: ' + name(c) for c in failed)))
EOF
[ "$fuzz_status" = 0 ] || status=1
exit $status

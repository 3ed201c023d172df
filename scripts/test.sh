#!/usr/bin/env bash
# Builds everything and runs every test under Wine: the fast ones in the
# null-graphics prefix, the runs of real programs on a virtual display; then
# the same end-to-end runs on the programs built as Visual Studio builds them,
# and the parsers fuzzed natively (scripts/fuzz.sh).
#   scripts/test.sh [CTEST_ARGUMENTS]   e.g. -R letter_demo; a selection that
#                                       matches no test fails, and runs
#                                       neither the second build nor the fuzzers
# The tests run on a virtual display of their own, in Wine prefixes of their
# own (copies of the set-up's, removed at the end), so a person's display and
# runs of other scripts are never touched, and two test runs can go at once.
set -e
here=$(cd "$(dirname "$(readlink -f "$0")")/.." && pwd)
. "$here/scripts/session.sh"
. "$here/scripts/setup.sh"
set -e
install_packages test "$tour_packages $browser_packages"     # for the test of the tour's page

build_targets ""     # the preset turns the tests on

start_virtual_display
private_prefix "$WINEPREFIX_TEST" WINEPREFIX_TEST
private_prefix "$WINEPREFIX_RUN" WINEPREFIX_RUN
export WINEPREFIX=$WINEPREFIX_TEST WINEPREFIX_RUN WINEPREFIX_TEST BUILD_DIR=$build
cd "$build"
status=0
ctest --output-on-failure --no-tests=error -j "$(nproc)" --timeout 120 "$@" || status=$?

# A whole run also builds the demos and the stand-in as Visual Studio does,
# through clang-cl, and runs the end-to-end tests on those programs.
if [ $# -eq 0 ]; then
    msvc_build=$build-msvc
    say "building the demos and the stand-in with clang-cl in $msvc_build"
    cmake --preset msvc-x86-clang-cl -S "$here" -B "$msvc_build" >/dev/null
    cmake --build "$msvc_build" -j "$(nproc)"
    TOLVANE_DEMO_BIN="$(winepath -w "$msvc_build/bin")\\" TOLVANE_DEMO_RUNTIME=ucrtbase.dll \
        ctest --output-on-failure --no-tests=error -j "$(nproc)" --timeout 120 -R '^e2e_' || status=$?
fi

# The parsers fuzzed natively, each for a bounded time; not when only some
# tests were asked for.
if [ $# -eq 0 ]; then
    "$here/scripts/fuzz.sh" || status=1
fi
exit $status

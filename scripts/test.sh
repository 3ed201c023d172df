#!/usr/bin/env bash
# Builds everything and runs every test under Wine: the fast ones in the
# null-graphics prefix, the runs of real programs on a virtual display.
#   scripts/test.sh [CTEST_ARGUMENTS]   e.g. -R letter_demo; a selection that
#                                       matches no test fails
# The tests run on a virtual display of their own, in Wine prefixes of their
# own (copies of the set-up's, removed at the end), so a person's display and
# runs of other scripts are never touched, and two test runs can go at once.
set -e
here=$(cd "$(dirname "$0")/.." && pwd)
. "$here/scripts/session.sh"
. "$here/scripts/setup.sh"
set -e
install_packages test "$tour_packages $browser_packages"     # for the test of the tour's page

build_targets -DBUILD_TESTING=ON

start_virtual_display
private_prefix "$WINEPREFIX_TEST" WINEPREFIX_TEST
private_prefix "$WINEPREFIX_RUN" WINEPREFIX_RUN
export WINEPREFIX=$WINEPREFIX_TEST WINEPREFIX_RUN WINEPREFIX_TEST BUILD_DIR=$build
cd "$build"
status=0
ctest --output-on-failure --no-tests=error -j "$(nproc)" --timeout 120 "$@" || status=$?
exit $status

#!/bin/sh
# Runs a test program in the prefix with the X11 graphics driver, on the
# display (virtual or real) that scripts/setup.sh found or started.
: "${WINEPREFIX_RUN:?run through scripts/test.sh}" "${DISPLAY:?no display}"
WINEPREFIX=$WINEPREFIX_RUN exec "$(dirname "$0")/../../cmake/wine-run.sh" "$@"

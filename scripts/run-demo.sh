#!/usr/bin/env bash
# Builds one demo and the stand-in tolvane.dll and runs the demo under Wine,
# each library call printed here as it is made.
#   scripts/run-demo.sh [DEMO]     DEMO: open_print_demo (the default), shapes_demo,
#                                  letter_demo, agent_speech_demo, agent_question_demo
# On a display, the demo is yours to use; end it with its Quit button.  With
# no display it runs on a virtual one: each button is pressed in turn, Quit
# last, and a screenshot of the window is saved.
set -e
here=$(cd "$(dirname "$0")/.." && pwd)
demo=${1:-open_print_demo}
case "$demo" in
    open_print_demo|shapes_demo|letter_demo|agent_speech_demo|agent_question_demo) ;;
    *) echo "run-demo: no demo \"$demo\"" >&2; exit 2 ;;
esac

. "$here/scripts/setup.sh"
set -e

build=${BUILD_DIR:-$here/build}
cmake -S "$here" -B "$build" --toolchain "$here/cmake/toolchain-i686-mingw.cmake" >/dev/null
cmake --build "$build" -j "$(nproc)" --target "$demo" tolvane tolvane_driver >/dev/null

export WINEPREFIX=$WINEPREFIX_RUN
cd "$build/bin"

# Wine's helper processes outlive the programs and keep whatever output they
# inherit open, which would hold up anybody reading ours through a pipe.  So
# the programs write to files, and tail shows those files as they grow.
log_dir=$(mktemp -d)
export TOLVANE_JOURNAL=$log_dir/journal
: >"$TOLVANE_JOURNAL"
: >"$log_dir/driver"
wine "$demo.exe" </dev/null >"$log_dir/wine" 2>&1 &
demo_pid=$!
tail -q -n +1 -f --pid="$demo_pid" "$TOLVANE_JOURNAL" "$log_dir/driver" &
tail_pid=$!

if [ -z "$TOLVANE_VIRTUAL_DISPLAY" ]; then
    echo "run-demo: $demo is on your display; every call it makes shows here; end it with Quit" >&2
else
    # Nobody at the display: press each button as a person would.
    shot=${SCREENSHOT:-$build/$demo.png}
    driver() { wine "$build/tools/tolvane_driver.exe" "$@" </dev/null >>"$log_dir/driver" 2>&1; }
    driver wait
    sleep 1   # let it paint
    import -display "$DISPLAY" -window root -crop 160x350+0+0 +repage "$shot"
    driver press 1 2 3 4
fi

status=0
wait "$demo_pid" || status=$?
wait "$tail_pid" 2>/dev/null || true
rm -rf "$log_dir"
echo "run-demo: $demo ended with exit code $status${shot:+; its window is in $shot}" >&2
exit $status

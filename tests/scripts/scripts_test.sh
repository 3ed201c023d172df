#!/usr/bin/env bash
# The scripts as a person runs them, slightly wrong included.  One case per
# call (ctest runs each, from scripts/test.sh's environment):
#   help                 every script's --help (through a symbolic link too),
#                        an unknown demo, --stop with nothing running, a
#                        folder that cannot be made
#   two_unattended_runs  two run-demo.sh at once, no display (or one that does
#                        not answer): both pass, apart
#   one_on_a_display     a second run on the same display says so at once and
#                        leaves nothing; --stop ends the first; a demo started
#                        by hand is found too
#   ctrl_c               Ctrl-C during a run ends all it started; the next passes
#   display_untouched    the test run with DISPLAY set leaves that display alone
#   run_program          a program of the test's own run twice by run-program.sh:
#                        each run's journal and documents its own, its exit
#                        code passed on; a missing DLL or stand-in said plainly;
#                        a question with no display, by hand, said and answered 0
# Every process a script under test starts carries a mark in its environment:
# after the script, no process with its mark may be left, nor a file it added
# to the case's temporary folder.
case=${1:?usage: scripts_test.sh CASE}
set -u
here=$(cd "$(dirname "$(readlink -f "$0")")/../.." && pwd)
cd "$here"
: "${BUILD_DIR:?run through scripts/test.sh}" "${WINEPREFIX_RUN:?run through scripts/test.sh}"
tag=scripts_test
. "$here/scripts/session.sh"

# The case's own temporary folder, and its own copy of the prefix that runs
# on a display share (Wine finds a prefix's session through the temporary
# folder, so all of the case's programs use this one).
scratch=$(mktemp -d)
at_exit "rm -rf '$scratch'"
export TMPDIR=$scratch/tmp
mkdir "$TMPDIR"
private_prefix "$WINEPREFIX_RUN" WINEPREFIX_RUN
export WINEPREFIX_RUN
xvfb_pids=()

# The documents of the case's runs go with its temporary folder.
export TOLVANE_DOCUMENTS=$scratch/documents

# A case that fails ends what it started: the scripts first, so that they
# clean up after themselves, then whatever is left, then its displays.
end_the_case() {
    local pid proc
    for proc in $(marked_procs '.*'); do
        case "$(tr '\0' ' ' 2>/dev/null <"$proc/cmdline")" in
            *scripts/*.sh*) kill -TERM "${proc#/proc/}" 2>/dev/null ;;
        esac
    done
    for _ in $(seq 150); do [ -z "$(marked_pids)" ] && break; sleep 0.1; done
    for pid in $(marked_pids); do kill -KILL "$pid" 2>/dev/null; done
    for pid in "${xvfb_pids[@]}"; do kill "$pid" 2>/dev/null; done
}
marked_pids() {
    running_of '.*' | sed -n 's/^process \([0-9]*\):.*/\1/p'
}
at_exit end_the_case

fail() { echo "FAIL ($case): $*" >&2; exit 1; }

# mark NAME, in the subshell that then runs what is tested: its processes
# carry the mark, and what the temporary folder held before is noted.
mark() {
    export TOLVANE_TEST_MARK=$1-$$
    ls -A "$TMPDIR" >"$scratch/before-$1"
}

# marked_procs NAME: /proc/PID of each process with run NAME's mark (one
# grep over every process: the machine may run many, tests beside this one).
marked_procs() {
    grep -lzx "TOLVANE_TEST_MARK=$1-$$" /proc/[0-9]*/environ 2>/dev/null | sed 's|/environ$||'
}

# running_of NAME: the processes of run NAME still running.  Wine's own
# services in the shared prefix (started by whichever program came first,
# ended with its wineserver) are not the run's.
running_of() {
    local proc cmd
    for proc in $(marked_procs "$1"); do
        # A zombie has ended; only its parent has not yet been told.
        ! grep -q '^State:[[:space:]]*Z' "$proc/status" 2>/dev/null || continue
        cmd=$(tr '\0' ' ' 2>/dev/null <"$proc/cmdline")
        if tr '\0' '\n' 2>/dev/null <"$proc/environ" | grep -qx "WINEPREFIX=$WINEPREFIX_RUN"; then
            case "$cmd" in *wineserver*|*'C:\windows\system32\'*) continue ;; esac
        fi
        echo "process ${proc#/proc/}: $cmd"
    done
}

# expect_nothing_left NAME: no process of run NAME, and no file it added to
# the temporary folder.
expect_nothing_left() {
    local left
    # A process that is ending when the script returns gets a moment to go.
    for _ in 1 2 3 4 5; do
        left=$(running_of "$1"; ls -A "$TMPDIR" | grep -vxF -f "$scratch/before-$1" | sed 's/^/file: /')
        [ -n "$left" ] || break
        sleep 0.5
    done
    [ -z "$left" ] || fail "run $1 left behind:"$'\n'"$left"
}

# wait_for_line FILE TEXT SECONDS
wait_for_line() {
    for _ in $(seq $(($3 * 10))); do
        grep -qF "$2" "$1" && return 0
        sleep 0.1
    done
    fail "no \"$2\" in $1 after $3 s:"$'\n'"$(cat "$1")"
}

# ended PID SECONDS [LOG]: waits for a background process to end; its
# status in $ended_status.  A process that does not end fails the case with
# what its LOG says so far.
ended() {
    for _ in $(seq $(($2 * 10))); do
        kill -0 "$1" 2>/dev/null || { wait "$1"; ended_status=$?; return 0; }
        sleep 0.1
    done
    fail "process $1 still runs after $2 s${3:+, and $3 says:}"$'\n'"$([ -z "${3:-}" ] || cat "$3")"
}

# A display of the test's own, standing for a person's, in $display (not
# called in a subshell, which would lose the Xvfb's process id).
own_display() {
    local pid_file=$scratch/display-$RANDOM
    display=$(launch_display "$pid_file") || fail "Xvfb did not start"
    xvfb_pids+=("$(cat "$pid_file")")
}

# As from a terminal: a process group of its own, Ctrl-C not ignored.
from_terminal='import os, signal, sys
signal.signal(signal.SIGINT, signal.SIG_DFL)
os.setpgrp()
os.execvp(sys.argv[1], sys.argv[1:])'

case_help() {
    local script run out status folder how bad=/proc/no-such-folder
    # Each script as it is and through a symbolic link in another folder
    # (it finds its own folder all the same).
    mkdir "$scratch/links"
    for script in setup run-demo run-program test test-slot build-msvc tour tour-agent bench bench-documents fuzz; do
        ln -s "$here/scripts/$script.sh" "$scratch/links/$script"
        for run in "./scripts/$script.sh" "$scratch/links/$script"; do
            out=$(timeout 20 "$run" --help 2>&1)
            status=$?
            [ "$status" = 0 ] || fail "$run --help: exit code $status: $out"
            grep -q "scripts/$script.sh" <<<"$out" || fail "$run --help does not show its usage: $out"
        done
    done
    for run in ./scripts/run-demo.sh "$scratch/links/run-demo"; do
        out=$("$run" no_such_demo 2>&1)
        status=$?
        [ "$status" = 2 ] || fail "an unknown demo ($run): exit code $status"
        grep -q '^run-demo: no demo "no_such_demo"' <<<"$out" || fail "an unknown demo ($run) not said: $out"
        for demo in $all_demos; do
            grep -q "$demo" <<<"$out" || fail "an unknown demo ($run): $demo not named in: $out"
        done
    done

    # --stop with no demo running says so at once, in one line, and builds
    # nothing, whether the presser is built or not.  (Each group of runs
    # below is one marked subshell; a failure in it has said why.)
    (
        mark stop
        for folder in "$BUILD_DIR" "$scratch/no-build"; do
            SECONDS=0
            out=$(BUILD_DIR=$folder ./scripts/run-demo.sh --stop 2>&1)
            status=$?
            [ "$status" = 0 ] && [ "$out" = "run-demo: no demo is running in $WINEPREFIX_RUN" ] ||
                fail "--stop, build folder $folder: exit code $status: $out"
            [ "$SECONDS" -le 10 ] || fail "--stop, build folder $folder: $SECONDS s to say that no demo runs"
        done
    ) || exit 1
    expect_nothing_left stop
    [ ! -e "$scratch/no-build" ] || fail "--stop made a build: $(ls -A "$scratch/no-build")"

    # A folder a script cannot make: one line that names the script, the
    # folder and why, and the script fails.
    (
        mark unmakeable
        while read -r script how; do
            if [ "$how" = argument ]; then
                out=$(timeout 60 "./scripts/$script.sh" "$bad" 2>&1)
            else
                out=$(env "$how=$bad" timeout 60 "./scripts/$script.sh" 2>&1)
            fi
            status=$?
            [ "$status" != 0 ] && [ "$(wc -l <<<"$out")" = 1 ] && grep -q "^$script: cannot make .* $bad: ." <<<"$out" ||
                fail "$script, $how $bad: exit code $status: $out"
        done <<'END'
run-demo BUILD_DIR
test BUILD_DIR
bench BUILD_DIR
bench-documents BUILD_DIR
tour-agent BUILD_DIR
tour argument
fuzz FUZZ_BUILD_DIR
END
    ) || exit 1
    expect_nothing_left unmakeable

    # A TOLVANE_OUTPUT inside the run's own prefix would go with it: refused.
    (
        mark inside
        for script in run-demo run-program; do
            args=()
            [ "$script" = run-program ] && args=("$BUILD_DIR/bin/open_print_demo.exe")
            out=$(unset DISPLAY; TOLVANE_OUTPUT='C:\documents' timeout 60 "./scripts/$script.sh" "${args[@]}" 2>&1)
            status=$?
            [ "$status" != 0 ] && grep -q "^$script: TOLVANE_OUTPUT=C:.documents is in the run's own Wine prefix" <<<"$out" ||
                fail "$script with TOLVANE_OUTPUT on C: ($status): $out"
        done
    ) || exit 1
    expect_nothing_left inside
}

case_two_unattended_runs() {
    local run pids=() status folder
    # The second with a DISPLAY that names no server: said, and run
    # unattended; and with a journal and an output folder of the person's
    # own, which it uses.
    echo "a line from before" >"$scratch/their-journal"
    (mark a; unset DISPLAY; exec ./scripts/run-demo.sh open_print_demo) >"$scratch/a.log" 2>&1 &
    pids+=($!)
    (mark b; export DISPLAY=:9999 TOLVANE_JOURNAL=$scratch/their-journal TOLVANE_OUTPUT=$scratch/their-output
     exec ./scripts/run-demo.sh open_print_demo) >"$scratch/b.log" 2>&1 &
    pids+=($!)
    for run in a b; do
        ended "${pids[0]}" 120
        pids=("${pids[@]:1}")
        status=$ended_status
        [ "$status" = 0 ] || fail "run $run: exit code $status:"$'\n'"$(cat "$scratch/$run.log")"
        grep -q 'presser: pressing button 4 "Quit"' "$scratch/$run.log" || fail "run $run pressed no Quit"
        folder=$(sed -n 's/.*its documents are in \([^;]*\);.*/\1/p' "$scratch/$run.log")
        [ -f "$folder/Test-print1.rtf" ] && [ -f "$folder/Test.rtf" ] ||
            fail "run $run: no documents in \"$folder\":"$'\n'"$(cat "$scratch/$run.log")"
        echo "$folder" >>"$scratch/folders"
    done
    for run in a b; do expect_nothing_left "$run"; done
    grep -q "DISPLAY=:9999 does not answer.*running unattended" "$scratch/b.log" ||
        fail "a DISPLAY with no server was not said:"$'\n'"$(cat "$scratch/b.log")"
    [ "$(sort -u "$scratch/folders" | wc -l)" = 2 ] || fail "the two runs shared a documents folder"
    [ "$(sed -n 2p "$scratch/folders")" = "$scratch/their-output" ] || fail "run b did not use its TOLVANE_OUTPUT"
    [ "$(head -n 1 "$scratch/their-journal")" = "a line from before" ] &&
        grep -qx 'WDOCUMENT_Open(0, 1, "C:\\\\Test.doc") = 1' "$scratch/their-journal" &&
        ! grep -q '^presser: ' "$scratch/their-journal" ||
        fail "run b did not append its journal to its TOLVANE_JOURNAL:"$'\n'"$(cat "$scratch/their-journal")"
}

case_one_on_a_display() {
    local display pid status
    own_display
    export DISPLAY=$display
    (mark first; exec ./scripts/run-demo.sh letter_demo) >"$scratch/first.log" 2>&1 &
    pid=$!
    wait_for_line "$scratch/first.log" "is on your display" 120

    # The second run on the display: at once, plainly, and nothing left.
    SECONDS=0
    (mark second; exec ./scripts/run-demo.sh letter_demo) >"$scratch/second.log" 2>&1
    status=$?
    [ "$status" = 1 ] || fail "the second run: exit code $status:"$'\n'"$(cat "$scratch/second.log")"
    [ "$SECONDS" -le 15 ] || fail "the second run took $SECONDS s to say no"
    grep -q "another run-demo.sh (process $pid) shows a demo on the display;.*--stop" "$scratch/second.log" ||
        fail "the second run did not say why:"$'\n'"$(cat "$scratch/second.log")"
    expect_nothing_left second

    # --stop ends the first through its Quit button.
    (mark stop; exec ./scripts/run-demo.sh --stop) >"$scratch/stop.log" 2>&1 ||
        fail "--stop failed:"$'\n'"$(cat "$scratch/stop.log")"
    ended "$pid" 30
    grep -q 'presser: pressing button 4 "Quit"' "$scratch/first.log" ||
        fail "the first run was not ended through Quit:"$'\n'"$(cat "$scratch/first.log")"
    expect_nothing_left first
    expect_nothing_left stop

    # A demo started by hand in the prefix is found, and --stop ends it too.
    (mark by-hand; cd "$BUILD_DIR/bin" && WINEPREFIX=$WINEPREFIX_RUN exec wine shapes_demo.exe) </dev/null >/dev/null 2>&1 &
    pid=$!
    WINEPREFIX=$WINEPREFIX_RUN timeout 60 wine "$BUILD_DIR/tools/tolvane_driver.exe" wait >/dev/null 2>&1 </dev/null
    (mark third; exec ./scripts/run-demo.sh letter_demo) >"$scratch/third.log" 2>&1
    status=$?
    [ "$status" = 1 ] && grep -q 'is already running' "$scratch/third.log" ||
        fail "a demo started by hand was not found ($status):"$'\n'"$(cat "$scratch/third.log")"
    expect_nothing_left third
    (mark stop2; exec ./scripts/run-demo.sh --stop) >"$scratch/stop2.log" 2>&1 ||
        fail "--stop failed:"$'\n'"$(cat "$scratch/stop2.log")"
    ended "$pid" 30
    [ "$ended_status" = 0 ] || fail "the demo started by hand ended with $ended_status, not through Quit"
    expect_nothing_left by-hand
}

case_ctrl_c() {
    local display pid mode
    own_display
    # On a display: the demo waits for a person, so Ctrl-C comes mid-run.
    # Unattended: Ctrl-C once its window is up, as the presser starts.
    for mode in display unattended; do
        if [ "$mode" = display ]; then
            (mark "$mode"; export DISPLAY=$display; exec python3 -c "$from_terminal" ./scripts/run-demo.sh letter_demo) \
                >"$scratch/$mode.log" 2>&1 &
            pid=$!
            wait_for_line "$scratch/$mode.log" "is on your display" 120
        else
            (mark "$mode"; unset DISPLAY; exec python3 -c "$from_terminal" ./scripts/run-demo.sh letter_demo) \
                >"$scratch/$mode.log" 2>&1 &
            pid=$!
            wait_for_line "$scratch/$mode.log" "presser: demo window" 120
        fi
        kill -INT -- -"$pid"
        ended "$pid" 30 "$scratch/$mode.log"
        if [ "$ended_status" != 0 ]; then
            [ "$ended_status" = 130 ] || fail "$mode: exit code $ended_status after Ctrl-C"
            grep -q "interrupted: ending what it started" "$scratch/$mode.log" ||
                fail "$mode: Ctrl-C not said:"$'\n'"$(cat "$scratch/$mode.log")"
        fi
        expect_nothing_left "$mode"
    done
    grep -q 'presser: pressing button 4 "Quit"' "$scratch/display.log" ||
        fail "Ctrl-C did not end the demo through Quit:"$'\n'"$(cat "$scratch/display.log")"
    # And the next run works at once.
    (mark next; unset DISPLAY; exec ./scripts/run-demo.sh open_print_demo) >"$scratch/next.log" 2>&1 ||
        fail "the run after Ctrl-C failed:"$'\n'"$(cat "$scratch/next.log")"
    expect_nothing_left next
}

case_display_untouched() {
    local display pid before windows
    own_display
    before=$(xwininfo -display "$display" -root -children | grep -c '^ *0x')
    (mark tests; export DISPLAY=$display; exec ./scripts/test.sh -R '^e2e_on_display$') >"$scratch/tests.log" 2>&1 &
    pid=$!
    # Any window of ours would show as a new child of the root while it runs.
    while kill -0 "$pid" 2>/dev/null; do
        windows=$(xwininfo -display "$display" -root -children | grep -c '^ *0x')
        [ "$windows" = "$before" ] || fail "a window appeared on DISPLAY=$display"
        sleep 0.2
    done
    wait "$pid" || fail "the test run failed:"$'\n'"$(cat "$scratch/tests.log")"
    grep -q "100% tests passed" "$scratch/tests.log" || fail "no test ran:"$'\n'"$(cat "$scratch/tests.log")"
    expect_nothing_left tests
}

case_run_program() {
    local own=$scratch/own run text code out status folder other line
    mkdir "$own"
    i686-w64-mingw32-gcc -O -Wall -I"$here/library" "$here/tests/scripts/own_program.c" \
        "$BUILD_DIR/library/libtolvane.a" -o "$own/own.exe" || fail "own_program.c did not build"
    cd "$own"
    # Two runs, each with its own text and exit code (run, text, code).
    while read -r run text code; do
        (mark "$run"; unset DISPLAY; exec "$here/scripts/run-program.sh" own.exe "$text" "$code") >"$scratch/$run.log" 2>&1
        status=$?
        [ "$status" = "$code" ] || fail "run $run: exit code $status, not $code:"$'\n'"$(cat "$scratch/$run.log")"
        grep -q "^run-program: using the stand-in $BUILD_DIR/bin/tolvane.dll" "$scratch/$run.log" ||
            fail "run $run did not say which stand-in it used:"$'\n'"$(cat "$scratch/$run.log")"
        folder=$(sed -n 's/.*its journal is \(.*\)\/journal.txt;.*/\1/p' "$scratch/$run.log")
        [ -d "$folder" ] || fail "run $run named no run folder:"$'\n'"$(cat "$scratch/$run.log")"
        grep -qxF "$folder" "$scratch/folders" 2>/dev/null && fail "run $run had the folder of a run before it: $folder"
        echo "$folder" >>"$scratch/folders"
        # Its own calls and nothing else, in order.
        diff <(grep -v '^# ' "$folder/journal.txt") - <<END || fail "run $run: its journal is not its calls alone (above)"
WDOCUMENT_Open(0, 0, "") = 1
WTEXT_WriteText("$text") = 1
WDOCUMENT_Close() = 1
END
        grep -q "Document1.rtf" "$folder/journal.txt" || fail "run $run: no save in its journal"
        grep -qF "$text" "$folder/Document1.rtf" || fail "run $run: its document lacks its text"
        for other in $(ls "$folder"); do
            case "$other" in Document1.rtf|journal.txt) ;; *) fail "run $run: $other in its folder" ;; esac
        done
        expect_nothing_left "$run"
    done <<'END'
first first-text 3
second second-text 0
END
    grep -qF first-text "$folder/Document1.rtf" && fail "the second run's document holds the first's text"

    # A program that needs a DLL nobody has (its import renamed), and a
    # stand-in beside the program that is no DLL: each said in one line, and
    # nothing run.
    sed 's/tolvane\.dll/tolvanx.dll/' own.exe >needs-other.exe
    mkdir broken
    cp own.exe broken/
    echo "not a DLL" >broken/tolvane.dll
    while read -r run program said; do
        (mark "$run"; unset DISPLAY; exec "$here/scripts/run-program.sh" "$program" text 3) >"$scratch/$run.log" 2>&1
        status=$?
        out=$(cat "$scratch/$run.log")
        line=$(grep -v '^run-program: \(using the stand-in\|\[\|waiting for\)' <<<"$out")
        [ "$status" = 1 ] && [ "$(wc -l <<<"$line")" = 1 ] && grep -q "^run-program: .*$said" <<<"$line" ||
            fail "$program, exit code $status, not said plainly (\"$said\"):"$'\n'"$out"
        grep -q "running own" <<<"$out" && fail "$program was run:"$'\n'"$out"
        expect_nothing_left "$run"
    done <<'END'
needs-other needs-other.exe needs tolvanx.dll, which is not beside the program
broken broken/own.exe the tolvane.dll beside the program, .*, is not a 32-bit Windows DLL
END

    # By hand with no display and the stand-in live, a question cannot be
    # shown: said so, and answered 0.
    (mark by-hand; unset DISPLAY; export WINEPREFIX=$WINEPREFIX_RUN TOLVANE_QUIET=0 \
         TOLVANE_JOURNAL=$(wine_path "$own/by-hand.txt") TOLVANE_OUTPUT=$(wine_path "$own/by-hand")
     WINEPATH=$(wine_path "$BUILD_DIR/bin") exec timeout 60 wine own.exe text 0 ask) </dev/null >"$scratch/by-hand.log" 2>&1
    tr -d "\r" <"$scratch/by-hand.log" | grep -qx "answer 0" &&
        grep -q '^# agent: cannot show the question balloon: no display to show it on' "$own/by-hand.txt" &&
        grep -q '^WAGENT_SetUp(.*) = 0$' "$own/by-hand.txt" ||
        fail "a question with no display:"$'\n'"$(cat "$scratch/by-hand.log" "$own/by-hand.txt")"
    expect_nothing_left by-hand
    cd "$here"
}

"case_$case"
echo "PASS ($case)"

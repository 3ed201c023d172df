#!/usr/bin/env bash
# Builds one demo and the stand-in tolvane.dll and runs the demo under Wine,
# each library call printed here as it is made.
#   scripts/run-demo.sh [DEMO]   DEMO: one of demos/demos.txt, open_print_demo
#                                by default
#   scripts/run-demo.sh --stop   ends a demo left running on your display
#                                (through its Quit button, then by force)
# On a display (DISPLAY set), the demo is yours to use: end it with its Quit
# button.  With no display it runs unattended, on a virtual display and in a
# Wine prefix of its own: each button is pressed in turn, Quit last, each
# question answered with its first item and each message box with OK, and a
# screenshot of the window is saved as build/<demo>.png.
# Each run's documents go to a folder of its own, build/documents/<demo>-<date>-<time>/
# (TOLVANE_DOCUMENTS names another folder for them), or to TOLVANE_OUTPUT if
# you set it; a TOLVANE_JOURNAL you set gets the journal appended as well.
# Lines "presser: ..." are the presser's, lines "# ..." the stand-in's notes,
# the others the library calls.  Ctrl-C ends the demo (through its Quit
# button) and everything the run started.
set -e
here=$(cd "$(dirname "$(readlink -f "$0")")/.." && pwd)
. "$here/scripts/session.sh"
demo=${1:-open_print_demo}
if [ "$demo" = --stop ]; then
    demo=
elif ! is_demo "$demo"; then
    say "no demo \"$1\"; the demos are: $all_demos"
    exit 2
fi
[ $# -le 1 ] || { say "one demo at a time (see --help)"; exit 2; }

. "$here/scripts/setup.sh"
set -e

# Wine programs are started with file descriptor 9 (the lock below) closed:
# Wine's helper processes outlive them and would hold it.
driver() { wine "$build/tools/tolvane_driver.exe" "$@" </dev/null 9>&-; }

# ---- On a person's display: one demo at a time in the shared prefix ----
# A run on the display holds this lock, with its process id in the file.
lock=$WINEPREFIX_RUN/.tolvane-run-lock
stop_hint="end it with its Quit button, or run ./scripts/run-demo.sh --stop"

# wine_program_runs PREFIX: whether a program runs in the Wine prefix, seen
# from the processes themselves (each carries its WINEPREFIX), without
# starting Wine.  Wine's server and services, which stay a moment after the
# last program, are not programs.
wine_program_runs() {
    local want entry value cmd
    want=$(readlink -f "$1")
    while IFS= read -r -d '' entry; do
        value=${entry#*/environ:WINEPREFIX=}
        [ "$value" = "$1" ] || [ "$(readlink -f "$value")" = "$want" ] || continue
        cmd=$(tr '\0' ' ' 2>/dev/null <"${entry%%/environ:*}/cmdline") || continue
        case "$cmd" in
            *wineserver*|[Cc]:\\windows\\*) ;;
            *.exe*|*.EXE*) return 0 ;;
        esac
    done < <(grep -Hasz '^WINEPREFIX=' /proc/[0-9]*/environ)
    return 1
}

if [ -z "$demo" ]; then
    export WINEPREFIX=$WINEPREFIX_RUN
    exec 9<>"$lock"
    if ! flock -n 9; then
        holder=$(cat "$lock")
        say "ending the run-demo.sh (process $holder) that shows a demo"
        kill -TERM "$holder" 2>/dev/null
        flock -w 20 9 || die "process $holder did not end; kill -KILL $holder, then WINEPREFIX=$WINEPREFIX wineserver -k"
        exit 0
    fi
    # Asking Wine starts its server and services, and the presser may not be
    # built yet: neither is needed to see that no program runs in the prefix.
    if ! wine_program_runs "$WINEPREFIX"; then
        say "no demo is running in $WINEPREFIX"
        exit 0
    fi
    [ -f "$build/tools/tolvane_driver.exe" ] || build_targets "" tolvane_driver
    if running=$(driver running 2>/dev/null); then
        say "ending ${running#presser: }: pressing its Quit button"
        timeout 10 wine "$build/tools/tolvane_driver.exe" press 4 </dev/null >/dev/null 2>&1 9>&- || true
        for _ in $(seq 20); do driver running >/dev/null 2>&1 || exit 0; sleep 0.5; done
        say "it did not end: ending every program of $WINEPREFIX by force"
        wineserver -k
    else
        say "no demo is running in $WINEPREFIX"
    fi
    exit 0
fi

build_targets "" $demo tolvane tolvane_driver

unattended=1
if [ -n "${DISPLAY:-}" ]; then
    if timeout 10 xdpyinfo >/dev/null 2>&1; then
        unattended=
    else
        say "DISPLAY=$DISPLAY does not answer (no X server there?): running unattended on a virtual display instead"
    fi
fi

if [ -n "$unattended" ]; then
    start_virtual_display
    private_prefix "$WINEPREFIX_RUN" WINEPREFIX
    export WINEPREFIX
    drive_c=$WINEPREFIX_RUN/drive_c     # what the copy's C: holds, and stays after it
else
    export WINEPREFIX=$WINEPREFIX_RUN
    exec 9<>"$lock"
    if ! flock -n 9; then
        say "another run-demo.sh (process $(cat "$lock")) shows a demo on the display; $stop_hint"
        exit 1
    fi
    echo $$ >"$lock"
    if running=$(driver running 2>/dev/null); then
        say "${running#presser: } is already running in $WINEPREFIX; $stop_hint"
        exit 1
    fi
fi

# ---- The run ----
# A TOLVANE_OUTPUT of the person's own takes the documents, as the stand-in
# alone would; from the folder they started the script in, if relative.
output_for_run "$demo" documents

# Wine's helper processes outlive the programs and keep whatever output they
# inherit open, which would hold up anybody reading ours through a pipe.  So
# the demo and the presser write to one file (the presser's lines among the
# calls as they happen), and tail shows it as it grows.
log_dir=$(mktemp -d)
at_exit "rm -rf '$log_dir'"
journal=$log_dir/journal
pass_on_journal "$journal"
export TOLVANE_JOURNAL="Z:${journal//\//\\}"
: >"$journal"
# In a session of its own (setsid), out of a Ctrl-C's reach: the cleanup ends
# it through its Quit button, so that its documents are saved.
(cd "$build/bin" && exec setsid wine "$demo.exe") </dev/null >"$log_dir/wine" 2>&1 9>&- &
demo_pid=$!
mkfifo "$log_dir/show"
(trap '' INT; linux_paths) <"$log_dir/show" >&2 &     # a subshell would take Ctrl-C
show_pid=$!
# With --pid, tail ends by itself once the demo has ended and it has shown
# every line written until then (it looks every tenth of a second).
tail -n +1 -f --pid="$demo_pid" -s 0.1 "$journal" >"$log_dir/show" 2>/dev/null &
tail_pid=$!
presser_pid=
# Once the demo has ended: waits for tail to have shown the journal to its end.
stop_showing() {
    local _
    for _ in $(seq 100); do
        kill -0 "$tail_pid" 2>/dev/null || break
        sleep 0.1
    done
    kill "$tail_pid" 2>/dev/null || true
    wait "$show_pid" 2>/dev/null || true
}

# At the end, however it comes: the presser stops, the demo quits (its
# documents saved) or is ended by force, and what shows the journal stops.
end_run() {
    [ -z "$presser_pid" ] || kill "$presser_pid" 2>/dev/null
    if kill -0 "$demo_pid" 2>/dev/null; then
        say "ending $demo: pressing its Quit button"
        timeout 10 wine "$build/tools/tolvane_driver.exe" press 4 </dev/null >>"$journal" 2>&1 9>&- &
        quit_pid=$!
        for _ in $(seq 50); do kill -0 "$demo_pid" 2>/dev/null || break; sleep 0.1; done
        if kill -0 "$demo_pid" 2>/dev/null; then
            say "$demo did not quit: ending it by force"
            kill -KILL "$demo_pid" 2>/dev/null
        fi
        kill "$quit_pid" 2>/dev/null
        wait "$quit_pid" 2>/dev/null
    fi
    stop_showing
}
at_exit end_run

if [ -z "$unattended" ]; then
    say "$demo is on your display; every call it makes shows here; end it with Quit (or Ctrl-C)"
else
    say "$demo runs unattended on a virtual display: each button is pressed in turn, Quit last"
    shot=${SCREENSHOT:-$build/$demo.png}
    press() {
        driver "$@" >>"$journal" 2>&1 &
        presser_pid=$!
        wait_for "$presser_pid"
    }
    press wait      # until the window shows painted
    import -display "$DISPLAY" -window root -crop 160x350+0+0 +repage "$shot"
    press press 1 2 3 4 || true
    presser_pid=
fi

status=0
wait_for "$demo_pid" || status=$?
stop_showing
say "$demo ended with exit code $status; its documents are in $documents${shot:+; its window is in $shot}"
exit $status

#!/usr/bin/env bash
# Runs a 32-bit Windows program of your own under Wine against the stand-in
# tolvane.dll, as run-demo.sh runs a demo, and ends with its exit code.
#   scripts/run-program.sh PROGRAM.exe [ARGUMENT...]
# It runs in a Wine prefix of its own (a copy) and in the folder you start
# the script in.  It gets the tolvane.dll beside it, or else the built
# stand-in, build/bin/tolvane.dll (built if need be), on its DLL search path
# (WINEPATH); the script says which.  A DLL the program needs that is neither
# beside it, on WINEPATH nor one of Wine's own is named, and nothing runs.
# On a display (DISPLAY set) the program shows there and the stand-in is
# live; with none it runs on a virtual display, the stand-in quiet
# (TOLVANE_QUIET=1).
# Each run has a folder of its own, build/documents/<program>-<date>-<time>/
# (TOLVANE_DOCUMENTS names another folder for them), with the run's journal,
# journal.txt, and the documents it saves and prints; a TOLVANE_OUTPUT you
# set takes the documents instead, and a TOLVANE_JOURNAL you set gets the
# journal appended as well.  The program's own output and the stand-in's
# notes ("# ..." lines) show here.  Ctrl-C ends the program and everything
# the run started.
set -e
here=$(cd "$(dirname "$(readlink -f "$0")")/.." && pwd)
. "$here/scripts/session.sh"
[ $# -ge 1 ] || { say "which program? (see --help)"; exit 2; }
[ -f "$1" ] || { say "no program \"$1\""; exit 2; }
program=$(readlink -f "$1")
shift
name=$(basename "$program")
name=${name%.[Ee][Xx][Ee]}

. "$here/scripts/setup.sh"
set -e
objdump=i686-w64-mingw32-objdump

# pe_format FILE: pei-i386 for a 32-bit Windows program or DLL.
pe_format() {
    "$objdump" -f "$1" 2>/dev/null | sed -n 's/.*file format //p'
}
case "$(pe_format "$program")" in
    pei-i386) ;;
    pei-x86-64) die "$program is a 64-bit program; the stand-in and the Wine prefixes here are 32-bit" ;;
    *) die "$program is not a Windows program" ;;
esac

# ---- The stand-in, and every DLL the program needs ----
# Wine looks beside the program, then on WINEPATH, then among its own.  A
# DLL it cannot find ends the program before it starts, with only an exit
# code (53) to show for it: so the script looks first.
beside=$(dirname "$program")
found_in() {
    find "$1" -maxdepth 1 -iname "$2" -print -quit 2>/dev/null
}
dll=$(found_in "$beside" tolvane.dll)
if [ -n "$dll" ]; then
    [ "$(pe_format "$dll")" = pei-i386 ] || die "the tolvane.dll beside the program, $dll, is not a 32-bit Windows DLL"
    say "using the tolvane.dll beside the program: $dll"
else
    build_targets "" tolvane
    dll=$build/bin/tolvane.dll
    [ -f "$dll" ] || die "the build made no stand-in $dll"
    WINEPATH=$(wine_path "$build/bin")${WINEPATH:+;$WINEPATH}
    export WINEPATH
    say "using the stand-in $dll (on the program's DLL search path, WINEPATH)"
fi

folders=("$beside")
IFS=';' read -ra path_entries <<<"${WINEPATH:-}"
for entry in "${path_entries[@]}"; do
    entry=$(linux_path "$entry") && folders+=("$entry")
done
wines_own=$WINEPREFIX_RUN/drive_c/windows/system32

# Each DLL found beside the program or on WINEPATH may need others in turn.
to_check=("$program")
checked=" "
while [ ${#to_check[@]} -gt 0 ]; do
    file=${to_check[0]}
    to_check=("${to_check[@]:1}")
    while read -r needed; do
        key=" ${needed,,} "
        [[ "$checked" != *"$key"* ]] || continue
        checked+="${needed,,} "
        case "${needed,,}" in api-ms-win-*|ext-ms-*) continue ;; esac    # Wine's API sets
        found=
        for folder in "${folders[@]}"; do
            found=$(found_in "$folder" "$needed")
            [ -z "$found" ] || break
        done
        if [ -n "$found" ]; then
            to_check+=("$found")
        elif [ -z "$(found_in "$wines_own" "$needed")" ]; then
            what=$(basename "$file")
            die "$what needs $needed, which is not beside the program, on WINEPATH (${WINEPATH:-not set}) nor one of Wine's own DLLs: the program cannot start"
        fi
    done < <("$objdump" -p "$file" 2>/dev/null | sed -n 's/^[[:space:]]*DLL Name: //p')
done

# ---- Where it runs ----
if [ -n "${DISPLAY:-}" ] && timeout 10 xdpyinfo >/dev/null 2>&1; then
    say "$name runs on your display${TOLVANE_QUIET:+, with TOLVANE_QUIET=$TOLVANE_QUIET}"
else
    [ -z "${DISPLAY:-}" ] || say "DISPLAY=$DISPLAY does not answer (no X server there?): running on a virtual display instead"
    case "${TOLVANE_QUIET:-1}" in
        1) ;;
        *) say "no display: the stand-in runs quiet (TOLVANE_QUIET=1, not $TOLVANE_QUIET), since nobody could answer its questions" ;;
    esac
    export TOLVANE_QUIET=1
    start_virtual_display
fi
private_prefix "$WINEPREFIX_RUN" WINEPREFIX
export WINEPREFIX
drive_c=$WINEPREFIX_RUN/drive_c     # what the copy's C: holds, and stays after it

# ---- The run's own journal and documents ----
new_run_folder "$name" run
journal=$run/journal.txt
: >"$journal"
pass_on_journal "$journal"
export TOLVANE_JOURNAL
TOLVANE_JOURNAL=$(wine_path "$journal")
output_for_run "$name" documents "$run"

# In the background, so that Ctrl-C reaches the script, which ends the
# program with the prefix; standard input stays the person's.
say "running $name; its journal goes to $journal"
exec 3<&0
wine "$program" "$@" <&3 3<&- &
status=0
wait_for $! || status=$?
exec 3<&-
say "$name ended with exit code $status; its journal is $journal; its documents are in $documents"
exit $status

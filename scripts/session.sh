#!/usr/bin/env bash
# What the scripts share, sourced first (it answers --help) and before setup.sh:
#   at_exit CMD            runs CMD when the script ends, however it ends
#                          (Ctrl-C included); the last registered runs first
#   start_virtual_display  a new Xvfb on a free display number, stopped at exit
#   private_prefix TEMPLATE VAR  a Wine prefix of this run's own, copied from
#                          TEMPLATE, ended and removed at exit; its path in VAR
#   build_targets CONFIGURE_ARGS [TARGET...]  builds, one progress line per step
#   make_folder FOLDER WHAT  makes FOLDER, or ends the script saying why not
#   all_demos, is_demo NAME  the demos' names, and whether NAME is one of them
#   linux_paths            a filter: each Wine path in a "# " line gets its
#                          Linux path beside it
#   wine_path, linux_path PATH  a path as the stand-in reads it, and as Linux does
#   output_for_run NAME VAR [FOLDER]  the run's documents folder, TOLVANE_OUTPUT set to it
#   new_run_folder NAME VAR  a run's own folder NAME-<date>-<time>; its path in VAR
#   pass_on_journal JOURNAL  a TOLVANE_JOURNAL the person set gets the run's
#                          journal appended at the end
# Every message starts with "$tag: " (the script's name).

tag=${tag:-$(basename "$(readlink -f "$0")" .sh)}
say() { echo "$tag: $*" >&2; }
die() { say "$*"; exit 1; }

# make_folder FOLDER WHAT: FOLDER made, with its parents, unless it is there;
# one that cannot be made or written into ends the script, saying why.
make_folder() {
    local error
    [ ! -e "$1" ] || [ -d "$1" ] || die "$2 $1 is a file, not a folder"
    error=$(mkdir -p -- "$1" 2>&1) || die "cannot make $2 $1: ${error##*: }"
    [ -w "$1" ] || die "cannot write into $2 $1: permission denied"
}

# ---- Ending what the script started ----
# Background jobs of a script ignore Ctrl-C, and Wine's processes outlive
# whoever started them, so the script ends them itself.
cleanup_steps=()
cleanup_jobs=()     # steps that go on beside the others, waited for at the end
at_exit() { cleanup_steps+=("$1"); }
run_cleanup() {
    local i
    trap '' INT TERM    # a second Ctrl-C must not leave the cleanup half done
    set +e
    for ((i = ${#cleanup_steps[@]} - 1; i >= 0; i--)); do
        eval "${cleanup_steps[i]}"
    done
    cleanup_steps=()
    [ ${#cleanup_jobs[@]} = 0 ] || wait "${cleanup_jobs[@]}"
    cleanup_jobs=()
}
trap run_cleanup EXIT
trap 'echo >&2; say "interrupted: ending what it started"; exit 130' INT
trap 'say "terminated: ending what it started"; exit 143' TERM

# A command in the background that the cleanup ends, and that Ctrl-C does not
# keep the script from noticing: use "wait_for PID" rather than running it in
# the foreground.
wait_for() {
    local status=0
    wait "$1" || status=$?
    return $status
}

# ---- A virtual display of the run's own ----
# launch_display PID_FILE: a new Xvfb on a free display number, in a session
# of its own (Ctrl-C would end it at once, before the programs on it could
# quit); its process id goes to PID_FILE, its number ":N" is printed.
launch_display() {
    local number_file pid number=
    number_file=$(mktemp)
    # Xvfb writes the display number it took to file descriptor 3 once it is ready.
    setsid Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$number_file" </dev/null >/dev/null 2>&1 &
    pid=$!
    echo "$pid" >"$1"
    for _ in $(seq 200); do
        number=$(cat "$number_file")
        [ -n "$number" ] || ! kill -0 "$pid" 2>/dev/null && break
        sleep 0.05
    done
    rm -f "$number_file"
    [ -n "$number" ] || { kill "$pid" 2>/dev/null; return 1; }
    echo ":$number"
}

# start_virtual_display: one for the script, stopped at its exit.
start_virtual_display() {
    local pid_file
    pid_file=$(mktemp)
    at_exit "kill \$(cat '$pid_file') 2>/dev/null; rm -f '$pid_file'"
    DISPLAY=$(launch_display "$pid_file") || die "the virtual display (Xvfb) did not start"
    export DISPLAY
}

# ---- A Wine prefix of the run's own ----
# Each prefix has a Wine session of its own (its own wineserver, windows and
# single-instance mutex), so nothing another run does can reach into this one.
# The system DLLs, nearly all of the prefix, are hard-linked (Wine only reads
# them); the rest (registry, users' folders, the sample files) is copied.
end_prefix() {
    local prefix=$1 server_dir
    # A prefix swept after a killed run has no server left to end: not a failure.
    WINEPREFIX=$prefix wineserver -k >/dev/null 2>&1 </dev/null || true
    WINEPREFIX=$prefix wineserver -w >/dev/null 2>&1 </dev/null || true
    # Debian's Wine keeps the session's socket in a temporary folder it names here.
    server_dir=$(cat "$prefix/wineserver" 2>/dev/null)
    case "$server_dir" in wine-*) rm -rf "${TMPDIR:-/tmp}/$server_dir" ;; esac
    # A test slot's prefix has its display with it (scripts/test-slot.sh).
    [ ! -f "$prefix/.xvfb-pid" ] || kill "$(cat "$prefix/.xvfb-pid")" 2>/dev/null
    rm -rf "$prefix"
}

# Prefixes of runs that were killed outright (no cleanup): "NAME-PID-XXXXXX".
sweep_prefixes() {
    local prefix pid
    for prefix in "$TOLVANE_HOME"/sessions/*-*-*; do
        [ -d "$prefix" ] || continue
        pid=${prefix%-*}
        pid=${pid##*-}
        kill -0 "$pid" 2>/dev/null || end_prefix "$prefix"
    done
}

# copy_prefix TEMPLATE PREFIX: PREFIX made a copy of TEMPLATE, its wineserver
# started (every program start then costs a tenth of a second; wineserver -k
# ends it).
copy_prefix() {
    local template=$1 prefix=$2
    [ -f "$template/.tolvane-ready" ] || die "no Wine prefix $template"
    mkdir -p "$prefix"
    tar -C "$template" --exclude=./wineserver --exclude=./drive_c/windows/system32 -cf - . | tar -C "$prefix" -xf -
    cp -al "$template/drive_c/windows/system32" "$prefix/drive_c/windows/" 2>/dev/null ||
        cp -a "$template/drive_c/windows/system32" "$prefix/drive_c/windows/"
    WINEPREFIX=$prefix wineserver -p >/dev/null 2>&1 </dev/null
}

private_prefix() {
    local template=$1 prefix
    [ -f "$template/.tolvane-ready" ] || die "no Wine prefix $template"
    mkdir -p "$TOLVANE_HOME/sessions"
    sweep_prefixes
    prefix=$(mktemp -d "$TOLVANE_HOME/sessions/$(basename "$template")-$$-XXXXXX")
    # Ending a prefix takes seconds on the X11 driver: beside the other steps.
    at_exit "end_prefix '$prefix' & cleanup_jobs+=(\$!)"
    copy_prefix "$template" "$prefix"
    printf -v "$2" %s "$prefix"
}

# ---- The demos ----
# Their names, from demos/demos.txt, which the build reads too: read from the
# source tree, they are known before anything is built.
all_demos=$(paste -sd ' ' "$here/demos/demos.txt")
is_demo() {
    local demo
    for demo in $all_demos; do
        [ "$demo" != "$1" ] || return 0
    done
    return 1
}

# ---- The build ----
build=${BUILD_DIR:-$here/build}

build_targets() {
    build_preset mingw-cross "$build" "$@"
}

# configured_as CACHE [-DNAME=VALUE...]: the cache exists and holds each value.
configured_as() {
    local cache=$1 setting name value
    shift
    [ -f "$cache" ] || return 1
    for setting in "$@"; do
        case "$setting" in -D*=*) ;; *) return 1 ;; esac
        name=${setting#-D}
        value=${name#*=}
        name=${name%%=*}
        name=${name%%:*}
        [ "$(sed -n "s/^$name:[A-Z]*=//p" "$cache")" = "$value" ] || return 1
    done
}

# build_preset PRESET FOLDER CONFIGURE_ARGS [TARGET...]: the same for any preset.
build_preset() {
    local preset=$1 folder=$2 configure=$3 log status
    shift 3
    log=$(mktemp)
    at_exit "rm -f '$log'"
    # Two scripts at once (two unattended runs, say) take turns: CMake's
    # configure and build of one folder do not bear a second beside them.
    make_folder "$folder" "the build folder"
    exec 7>"$folder/.build-lock"
    if ! flock -n 7; then
        say "waiting for another script's build in $folder"
        flock 7
    fi
    # Configured only when the folder is new or a setting asked for is not
    # its own yet (the build runs CMake again itself when a CMakeLists
    # changes): a configure rewrites the files ctest reads its tests from, and
    # a test run that starts meanwhile would read them half made.
    if [ ! -f "$folder/CMakeCache.txt" ]; then
        say "configuring the build in $folder (the first time takes a while)"
    fi
    if ! configured_as "$folder/CMakeCache.txt" $configure; then
        # shellcheck disable=SC2086 # the configure arguments are words
        cmake --preset "$preset" -S "$here" -B "$folder" $configure >"$log" 2>&1 ||
            { cat "$log" >&2; die "configuring the build failed"; }
    fi
    status=0
    cmake --build "$folder" -j "$(nproc)" ${1:+--target "$@"} 2>&1 | tee "$log" |
        grep --line-buffered -E '^\[ *[0-9]+%\] (Building|Linking|Generating)|warning:' |
        sed -u "s/^/$tag: /" >&2 || true
    status=${PIPESTATUS[0]}
    exec 7>&-
    if [ "$status" != 0 ]; then
        cat "$log" >&2
        die "the build failed"
    fi
}

# ---- Output a person can follow ----
# The stand-in names files as Windows sees them (Z:\home\... is /home/...,
# C:\... is the prefix's drive_c, or the folder drive_c names).
linux_paths() {
    awk -v drive_c="${drive_c:-$WINEPREFIX/drive_c}" '
        /^# / && match($0, /[A-Za-z]:\\[^ "]*/) {
            path = substr($0, RSTART, RLENGTH)
            linux = substr(path, 3)
            gsub(/\\/, "/", linux)
            drive = tolower(substr(path, 1, 1))
            if (drive == "c") linux = drive_c linux
            else if (drive != "z") { print; fflush(); next }
            print $0 "  [" linux "]"
            fflush()
            next
        }
        { print; fflush() }'
}

# wine_path PATH: PATH as a Wine program reads it: a Linux path (from the
# current folder, if relative) on drive Z:, a Wine path as it is.
wine_path() {
    case "$1" in
        [A-Za-z]:*|\\*) printf '%s\n' "$1" ;;
        /*) printf 'Z:%s\n' "${1//\//\\}" ;;
        *) local path=$PWD/$1; printf 'Z:%s\n' "${path//\//\\}" ;;
    esac
}

# linux_path PATH: the Linux path of a path wine_path gives or a person
# types; nothing, and failure, for a drive other than C: and Z:.
linux_path() {
    local path=${1//\\//}
    case "$path" in
        [Zz]:/*) printf '%s\n' "${path:2}" ;;
        [Cc]:/*) printf '%s\n' "${drive_c:-$WINEPREFIX/drive_c}${path:2}" ;;
        [A-Za-z]:*|//*) return 1 ;;
        /*) printf '%s\n' "$path" ;;
        *) printf '%s\n' "$PWD/$path" ;;
    esac
}

# new_run_folder NAME VAR: a new folder for one run, NAME-<date>-<time>
# (-2, -3 ... beside one of the same second), in TOLVANE_DOCUMENTS (by
# default the build's documents/); its path in VAR.
new_run_folder() {
    local runs=${TOLVANE_DOCUMENTS:-$build/documents} stamp folder n=1
    stamp=$(date +%Y%m%d-%H%M%S)
    make_folder "$runs" "the documents folder"
    folder=$runs/$1-$stamp
    until mkdir "$folder" 2>/dev/null; do
        n=$((n + 1))
        folder=$runs/$1-$stamp-$n
    done
    printf -v "$2" %s "$folder"
}

# output_for_run NAME VAR [FOLDER]: where a run's documents go, exported as
# TOLVANE_OUTPUT for the stand-in: the person's TOLVANE_OUTPUT when set (from
# the folder the script was started in, if relative), else FOLDER, or a new
# run folder (new_run_folder NAME); its Linux path in VAR.  In a prefix of the run's own
# only a folder on Z: is taken: any other drive is in the copy, or named by
# it, and goes with it when the run ends.
output_for_run() {
    local output
    if [ -n "${TOLVANE_OUTPUT:-}" ]; then
        TOLVANE_OUTPUT=$(wine_path "$TOLVANE_OUTPUT")
        case "$WINEPREFIX/" in
            "$TOLVANE_HOME"/sessions/*)
                case "$TOLVANE_OUTPUT" in
                    [Zz]:*) ;;
                    *) die "TOLVANE_OUTPUT=$TOLVANE_OUTPUT is in the run's own Wine prefix, which goes when the run ends: name a Linux folder or one on Z:" ;;
                esac ;;
        esac
        output=$(linux_path "$TOLVANE_OUTPUT") || output=$TOLVANE_OUTPUT
        say "the documents go to TOLVANE_OUTPUT ($output), as you set it"
    else
        output=${3:-}
        [ -n "$output" ] || new_run_folder "$1" output
        TOLVANE_OUTPUT=$(wine_path "$output")
    fi
    export TOLVANE_OUTPUT
    printf -v "$2" %s "$output"
}

# pass_on_journal JOURNAL: the run writes its own journal, JOURNAL; one the
# person named in TOLVANE_JOURNAL gets it appended when the run ends, as if
# the stand-in had written there (the presser's lines left out).  Call it
# before TOLVANE_JOURNAL is set for the run.
pass_on_journal() {
    local theirs
    [ -n "${TOLVANE_JOURNAL:-}" ] || return 0
    theirs=$(linux_path "$TOLVANE_JOURNAL") || die "TOLVANE_JOURNAL=$TOLVANE_JOURNAL: not a path on C: or Z:"
    say "the journal is appended to TOLVANE_JOURNAL ($theirs) at the end, as well"
    at_exit "(sed '/^presser: /d' '$1' >>'$theirs') 2>/dev/null || say 'cannot append the journal to $theirs'"
}

# A script's usage: the comment at its top, from the second line to the first
# line that is not a comment.
usage() {
    sed -n '2,/^[^#]/{/^#/s/^# \{0,1\}//p}' "$0"
}
case "${1:-}" in
    -h|--help) usage; exit 0 ;;
esac

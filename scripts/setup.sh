#!/usr/bin/env bash
# Installs what the build and the tests need from Debian's packages, creates the
# Wine prefixes once and starts a virtual display when there is none.
# Safe to run again: each step is skipped when its work is already done.
# Source it (". scripts/setup.sh") to get WINEPREFIX_RUN, WINEPREFIX_TEST and DISPLAY.
set -e

TOLVANE_HOME=${TOLVANE_HOME:-${HOME:-/root}/.local/share/tolvane}
WINEPREFIX_RUN=${WINEPREFIX_RUN:-$TOLVANE_HOME/wine-run}     # X11 driver: a person's runs, screenshots
WINEPREFIX_TEST=${WINEPREFIX_TEST:-$TOLVANE_HOME/wine-test}  # null graphics driver: fast automated runs
export WINEPREFIX_RUN WINEPREFIX_TEST WINEDEBUG=-all WINEARCH=win32

# The second line: the Visual Studio build tried here (clang-cl, lld-link and
# LLVM's rc, lib and dlltool, with Wine's Windows headers and import libraries).
# The third: the fuzzers (clang with libFuzzer's and the sanitizers' run time).
packages="g++-mingw-w64-i686-posix binutils-mingw-w64-i686 wine wine32:i386 xvfb googletest cmake make python3 x11-utils imagemagick
          clang-tools-14 lld-14 llvm-14 libwine-dev:i386
          clang libclang-rt-14-dev llvm"

missing_packages() {
    local p
    for p in $packages; do
        dpkg-query -W -f='${Status}\n' "$p" 2>/dev/null | grep -q '^install ok installed' || echo "$p"
    done
}

if [ -n "$(missing_packages)" ]; then
    echo "setup: installing $(missing_packages | tr '\n' ' ')" >&2
    if ! dpkg --print-foreign-architectures | grep -qx i386; then
        dpkg --add-architecture i386
    fi
    apt-get update -qq
    DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends $(missing_packages) >/dev/null
fi

# A prefix boots once (about ten seconds); its background processes must not
# inherit our pipes, or whoever reads them (ctest, a CI log) waits forever.
make_prefix() {
    local prefix=$1 graphics=$2
    if [ ! -f "$prefix/.tolvane-ready" ]; then
        echo "setup: creating Wine prefix $prefix" >&2
        mkdir -p "$prefix"
        WINEPREFIX=$prefix wineboot -i >/dev/null 2>&1 </dev/null
        WINEPREFIX=$prefix wine reg add 'HKCU\Software\Wine\WineDbg' /v ShowCrashDialog /t REG_DWORD /d 0 /f >/dev/null 2>&1 </dev/null
        if [ "$graphics" = null ]; then
            WINEPREFIX=$prefix wine reg add 'HKCU\Software\Wine\Drivers' /v Graphics /d null /f >/dev/null 2>&1 </dev/null
        fi
        WINEPREFIX=$prefix wineserver -w
        touch "$prefix/.tolvane-ready"
    fi
}

# TOLVANE_VIRTUAL_DISPLAY says that nobody looks at the display we use.
start_display() {
    if [ -z "${TOLVANE_VIRTUAL_DISPLAY:-}" ] && [ -n "${DISPLAY:-}" ] && xdpyinfo >/dev/null 2>&1; then
        return
    fi
    export DISPLAY=:77 TOLVANE_VIRTUAL_DISPLAY=1
    if ! xdpyinfo >/dev/null 2>&1; then
        echo "setup: starting virtual display $DISPLAY" >&2
        Xvfb "$DISPLAY" -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 </dev/null &
        for _ in $(seq 50); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done
    fi
}

start_display
make_prefix "$WINEPREFIX_RUN" x11
make_prefix "$WINEPREFIX_TEST" null

# A persistent wineserver per prefix makes each program start cost a tenth of a second.
for prefix in "$WINEPREFIX_RUN" "$WINEPREFIX_TEST"; do
    WINEPREFIX=$prefix wineserver -p >/dev/null 2>&1 </dev/null || true
done
export DISPLAY
set +e

# The files the demos name, C:\Test.doc and c:\crest.jpg, in each prefix: our
# sample document, and a crest drawn afresh whenever its drawing changes.
samples=$(cd "$(dirname "${BASH_SOURCE[0]}")/../samples" && pwd)
for prefix in "$WINEPREFIX_RUN" "$WINEPREFIX_TEST"; do
    cmp -s "$samples/Test.doc" "$prefix/drive_c/Test.doc" || cp "$samples/Test.doc" "$prefix/drive_c/Test.doc"
    [ "$prefix/drive_c/crest.jpg" -nt "$samples/make_crest.sh" ] || sh "$samples/make_crest.sh" "$prefix/drive_c/crest.jpg"
done

#!/usr/bin/env bash
# Installs what the build and the tests need from Debian's packages (as root;
# anybody else is told what to install) and creates the Wine prefixes once.
# Safe to run again: each step is skipped when its work is already done.
#   scripts/setup.sh               runs the set-up on its own
# The other scripts source it (". scripts/setup.sh") to get WINEPREFIX_RUN and
# WINEPREFIX_TEST, the prefixes that their runs copy.
set -e
if [ "${BASH_SOURCE[0]}" = "$0" ]; then
    case "${1:-}" in
        -h|--help) sed -n '2,/^[^#]/{/^#/s/^# \{0,1\}//p}' "$0"; exit 0 ;;
        '') ;;
        *) echo "setup: unknown argument \"$1\" (see --help)" >&2; exit 2 ;;
    esac
fi

TOLVANE_HOME=${TOLVANE_HOME:-${HOME:-/root}/.local/share/tolvane}
WINEPREFIX_RUN=${WINEPREFIX_RUN:-$TOLVANE_HOME/wine-run}     # X11 driver: a person's runs, screenshots
WINEPREFIX_TEST=${WINEPREFIX_TEST:-$TOLVANE_HOME/wine-test}  # null graphics driver: fast automated runs
export TOLVANE_HOME WINEPREFIX_RUN WINEPREFIX_TEST WINEDEBUG=-all WINEARCH=win32

# The second line: the Visual Studio build tried here (clang-cl, lld-link and
# LLVM's rc, lib and dlltool, with Wine's Windows headers and import libraries).
# The third: the fuzzers (clang with libFuzzer's and the sanitizers' run time).
packages="g++-mingw-w64-i686-posix binutils-mingw-w64-i686 wine wine32:i386 xvfb googletest cmake make python3 x11-utils imagemagick
          clang-tools-14 lld-14 llvm-14 libwine-dev:i386
          clang libclang-rt-14-dev llvm"

# missing_packages LIST: those of LIST that are not installed.
missing_packages() {
    local p
    for p in $1; do
        dpkg-query -W -f='${Status}\n' "$p" 2>/dev/null | grep -q '^install ok installed' || echo "$p"
    done
}

# install_packages WHO LIST: installs what LIST misses; only root can, so
# anybody else is told what to run.
install_packages() {
    local who=$1 missing
    missing=$(missing_packages "$2" | tr '\n' ' ')
    missing=${missing% }
    [ -n "$missing" ] || return 0
    if [ "$(id -u)" != 0 ]; then
        echo "$who: missing packages: $missing; install them as root: dpkg --add-architecture i386 && apt-get update && apt-get install --no-install-recommends $missing" >&2
        exit 1
    fi
    echo "$who: installing $missing" >&2
    if ! dpkg --print-foreign-architectures | grep -qx i386; then
        dpkg --add-architecture i386
    fi
    apt-get update -qq
    DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends $missing >/dev/null
}

install_packages setup "$packages"

# Installed only by the scripts that need them: the tour renders documents
# with these (and look-alikes of Arial, Times New Roman, Comic Sans MS and
# Bookman Old Style, so the pages show four fonts as the demos ask), and the
# tests open the tour's page in a browser.
tour_packages="libreoffice-writer-nogui poppler-utils fonts-liberation fonts-comic-neue fonts-urw-base35"
browser_packages="chromium"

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

# Two scripts started at once on a fresh machine create the prefixes one after the other.
mkdir -p "$TOLVANE_HOME"
exec 8>"$TOLVANE_HOME/.setup-lock"
flock 8
make_prefix "$WINEPREFIX_RUN" x11
make_prefix "$WINEPREFIX_TEST" null
exec 8>&-
set +e

# The files the demos name, C:\Test.doc and c:\crest.jpg, in each prefix: our
# sample document, and a crest drawn afresh whenever its drawing changes.
samples=$(cd "$(dirname "$(readlink -f "${BASH_SOURCE[0]}")")/../samples" && pwd)
for prefix in "$WINEPREFIX_RUN" "$WINEPREFIX_TEST"; do
    cmp -s "$samples/Test.doc" "$prefix/drive_c/Test.doc" || cp "$samples/Test.doc" "$prefix/drive_c/Test.doc"
    [ "$prefix/drive_c/crest.jpg" -nt "$samples/make_crest.sh" ] || sh "$samples/make_crest.sh" "$prefix/drive_c/crest.jpg"
done

#!/bin/sh
# The release zip as a release makes it: its name, its files, and demos run
# from the unpacked folder with the stand-in copied beside them, as its
# README-windows.txt tells.
# Usage: zip_test.sh CPACK BUILD_DIR VERSION EXPECTED_FILES WINE_RUN E2E_TESTS
set -e
cpack=$1 build=$2 version=$3 expected=$4 wine_run=$5 e2e=$6
work=$(mktemp -d "${TMPDIR:-/tmp}/release-zip.XXXXXX")
trap 'rm -rf "$work"' EXIT

(cd "$build" && "$cpack" -B "$work/package") >"$work/cpack.log" 2>&1 || { cat "$work/cpack.log"; exit 1; }
zip=$work/package/tolvane-demos-$version-win32.zip
[ -f "$zip" ] || { echo "no $zip; CPack made:"; ls "$work/package"; exit 1; }

mkdir "$work/unpacked"
(cd "$work/unpacked" && cmake -E tar xf "$zip")
top=$work/unpacked/tolvane-demos-$version-win32
(cd "$top" && find . -type f | sort) >"$work/files.txt"
diff -u "$expected" "$work/files.txt" || { echo "the zip's files differ from $expected (-: wanted, +: found)"; exit 1; }

cp "$top/standin/tolvane.dll" "$top/"
# The folder as Wine names it (Z: is /), without starting Wine: its services
# would outlive winepath holding ctest's output open.
TOLVANE_DEMO_BIN="Z:$(printf %s "$top/" | tr / '\\')" "$wine_run" "$e2e" \
    --gtest_filter='Each/Program.*/open_print_demo:Run/ProgramScenario.*/letter_demo_*'

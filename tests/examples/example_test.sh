#!/bin/sh
# examples/own_document as a person uses it: the build installed into a
# folder of the test's own, the example configured against it with
# find_package(tolvane), built, and its ctest run.
#   example_test.sh passes BUILD_DIR EXAMPLE_DIR
#   example_test.sh fails_at_the_changed_line BUILD_DIR EXAMPLE_DIR
#   example_test.sh dump_fails_at_the_changed_line BUILD_DIR EXAMPLE_DIR
# The second changes one line of the expectation file in a copy of the
# example: its test must fail, and the report name that file and line.  The
# third changes one character of the document's expected dump: its dump
# test must fail at that line, and its calls' test pass.
set -e
case=$1 build=$2 example=$3
work=$(mktemp -d "${TMPDIR:-/tmp}/example.XXXXXX")
trap 'rm -rf "$work"' EXIT

cmake --install "$build" --prefix "$work/tolvane" >"$work/install.log" 2>&1 || { cat "$work/install.log"; exit 1; }
cp -R "$example" "$work/source"
calls=$work/source/own_document.calls
if [ "$case" = fails_at_the_changed_line ]; then
    line=$(grep -n '^WFONT_SetSize(11)$' "$calls" | cut -d: -f1)
    [ -n "$line" ] || { echo "no WFONT_SetSize(11) line in $calls to change"; exit 1; }
    sed -i "${line}s/(11)/(12)/" "$calls"
fi
dump=$work/source/own_document.dump
if [ "$case" = dump_fails_at_the_changed_line ]; then
    dump_line=$(grep -n 'Bread, milk, apples' "$dump" | cut -d: -f1)
    [ -n "$dump_line" ] || { echo "no line of the bread in $dump to change"; exit 1; }
    sed -i "${dump_line}s/apples/pears/" "$dump"
fi

cmake -S "$work/source" -B "$work/build" -DCMAKE_TOOLCHAIN_FILE="$work/source/toolchain-i686-mingw.cmake" \
    -DCMAKE_PREFIX_PATH="$work/tolvane" >"$work/configure.log" 2>&1 || { cat "$work/configure.log"; exit 1; }
cmake --build "$work/build" >"$work/build.log" 2>&1 || { cat "$work/build.log"; exit 1; }
status=0
ctest --test-dir "$work/build" --output-on-failure >"$work/ctest.log" 2>&1 || status=$?
cat "$work/ctest.log"

case $case in
    passes)
        [ $status = 0 ] || { echo "the example's test failed"; exit 1; }
        # What the run left in its own folder.
        folder=$work/build/tolvane-tests/own_document
        grep -q '^WDOCUMENT_Close() = 1$' "$folder/journal.txt" || { echo "no WDOCUMENT_Close in $folder/journal.txt"; exit 1; }
        [ -f "$folder/documents/Document1.rtf" ] || { echo "no Document1.rtf in $folder/documents"; exit 1; }
        # The open that RESULTS failed: marked, and the program said why.
        folder=$work/build/tolvane-tests/own_document_no_document
        grep -q '^# WDOCUMENT_Open: answered 0 by TOLVANE_RESULTS ' "$folder/journal.txt" &&
            grep -q '^WDOCUMENT_Open(0, 0, "") = 0$' "$folder/journal.txt" ||
            { echo "no open answered 0 by TOLVANE_RESULTS in $folder/journal.txt"; exit 1; }
        grep -q 'no new document' "$folder/output.txt" || { echo "own_document did not say why in $folder/output.txt"; exit 1; }
        cmp -s "$dump" "$work/build/tolvane-tests/own_document_dump/dump.txt" || { echo "the run's dump is not own_document.dump"; exit 1; }
        ;;
    dump_fails_at_the_changed_line)
        [ $status != 0 ] || { echo "the example's tests passed with line $dump_line of its dump changed"; exit 1; }
        grep -q 'Test *#[0-9]*: own_document_dump \.*\*\*\*Failed' "$work/ctest.log" ||
            { echo "own_document_dump did not fail"; exit 1; }
        grep -q 'Test *#[0-9]*: own_document \.* *Passed' "$work/ctest.log" ||
            { echo "the calls' own test did not pass"; exit 1; }
        grep -q "own_document.dump:$dump_line:" "$work/ctest.log" || { echo "the report does not point at own_document.dump:$dump_line"; exit 1; }
        grep -qF 'expected:   text "Bread, milk, pears.": Times New Roman 11' "$work/ctest.log" ||
            { echo "the report does not show the expected line"; exit 1; }
        grep -qF 'got:        text "Bread, milk, apples.": Times New Roman 11' "$work/ctest.log" ||
            { echo "the report does not show the line got"; exit 1; }
        ;;
    fails_at_the_changed_line)
        [ $status != 0 ] || { echo "the example's test passed with line $line of its expectation file changed"; exit 1; }
        grep -q "^tolvane-check: failed: .* own_document.calls:$line: expected WFONT_SetSize(12), got WFONT_SetSize(11)" "$work/ctest.log" ||
            { echo "the report does not point at own_document.calls:$line"; exit 1; }
        grep -q "^>> own_document.calls:$line " "$work/ctest.log" || { echo "the miss is not marked at own_document.calls:$line"; exit 1; }
        ;;
    *) echo "no case $case"; exit 2 ;;
esac

#!/usr/bin/env bash
# tolvane-check on fixture files, one case a row of the table below:
#   check_test.sh TOOL CASE
# Each case writes an expectation file (own.calls) and a journal
# (journal.txt), runs the tool with the case's options, and wants its exit
# code and each of its wanted lines in what it printed.
set -u
tool=$1 name=$2
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
cd "$dir"

journal='WDOCUMENT_Open(0, 0, "") = 1
# WDOCUMENT_Open: a new document
WTEXT_WriteText("Dear Bob,\n") = 1
WPARAGRAPH_Align(1) = 1
WDOCUMENT_Close() = 1'
exact='WDOCUMENT_Open(0, 0, "") = 1
WTEXT_WriteText("Dear Bob,\n")
WPARAGRAPH_Align(1)
WDOCUMENT_Close()'

# case: options | exit code | own.calls | journal.txt | wanted lines (one a line)
case $name in
pass)            opts= code=0 expect=$exact
                 want='tolvane-check: 4 of 4 calls as expected (own.calls)' ;;
call_too_many)   opts= code=1 expect=$(printf '%s\n' "$exact" | sed '$d')
                 want='own.calls:3    WPARAGRAPH_Align(1)
failed: 3 of 4 calls as expected; expected no more calls, got WDOCUMENT_Close() (journal.txt:5)
>>                (no more calls)' ;;
call_missing)    opts= code=1 expect="$exact
SPEECH_Close()"
                 want='failed: 4 of 4 calls as expected; own.calls:5: expected SPEECH_Close(), got no more calls
>> own.calls:5    SPEECH_Close()' ;;
middle_mismatch) opts= code=1 expect=$(printf '%s\n' "$exact" | sed 's/Align(1)/Align(2)/')
                 want='failed: 2 of 4 calls as expected; own.calls:3: expected WPARAGRAPH_Align(2), got WPARAGRAPH_Align(1) (journal.txt:4)
  WPARAGRAPH_Align nAlignment: 2 -> 1
>> own.calls:3    WPARAGRAPH_Align(2)' ;;
text_mismatch)   opts= code=1 expect=$(printf '%s\n' "$exact" | sed 's/Bob/Ann/')
                 want='  WTEXT_WriteText szText: "Dear Ann,\n" -> "Dear Bob,\n"' ;;
wildcards)       opts= code=0 expect='WDOCUMENT_Open(_, 0, "") = 1
WTEXT_WriteText("Dear *,\n")
WPARAGRAPH_Align(_)
WDOCUMENT_Close()'
                 want='4 of 4 calls as expected' ;;
wildcard_miss)   opts= code=1 expect=$(printf '%s\n' "$exact" | sed 's/Bob/A*/')
                 want='  WTEXT_WriteText szText: "Dear A*,\n" -> "Dear Bob,\n"' ;;
any_calls)       opts= code=0 expect='WDOCUMENT_Open(0, 0, "") = 1
...
WDOCUMENT_Close()'
                 want='4 of 4 calls as expected' ;;
optional)        opts= code=0 expect="? SPEECH_Open(\"robot\")
$(printf '%s\n' "$exact" | sed '3a ? WDOCUMENT_PrintCurrentPage()')"
                 want='4 of 4 calls as expected' ;;
accept_keeps)    opts=--accept code=0 expect='# the letter
WDOCUMENT_Open(_, 0, "") = 7
WTEXT_WriteText("Dear *,\n")
? WDOCUMENT_PrintCurrentPage()
WPARAGRAPH_Align(3)
...
WDOCUMENT_Close()'
                 want='tolvane-check: wrote own.calls: the 4 calls of journal.txt'
                 accepted='# the letter
WDOCUMENT_Open(_, 0, "") = 7
WTEXT_WriteText("Dear *,\n")
? WDOCUMENT_PrintCurrentPage()
WPARAGRAPH_Align(1) = 1
...
WDOCUMENT_Close()' ;;
mask_paths)      opts=--mask-paths code=0 expect='WDOCUMENT_Open(0, 1, "C:\\Users\\me\\Test.doc") = 1
WTEXT_WriteText("see /home/me/run-1/notes.txt")'
                 journal='WDOCUMENT_Open(0, 1, "Z:\\tmp\\other\\Test.doc") = 1
WTEXT_WriteText("see /tmp/run-2/notes.txt") = 1'
                 want='2 of 2 calls as expected' ;;
unmasked_paths)  opts= code=1 expect='WDOCUMENT_Open(0, 1, "C:\\Users\\me\\Test.doc") = 1'
                 journal='WDOCUMENT_Open(0, 1, "Z:\\tmp\\Test.doc") = 1'
                 want='  WDOCUMENT_Open szFileName: "C:\\Users\\me\\Test.doc" -> "Z:\\tmp\\Test.doc"' ;;
bad_expect_line) opts= code=2 expect='WPARAGRAPH_Align(1, 2)'
                 want='tolvane-check: own.calls:1: WPARAGRAPH_Align takes 1 argument, and this line gives more' ;;
no_journal)      opts= code=2 expect=$exact journal=
                 want='tolvane-check: the journal "journal.txt": No such file or directory' ;;
*) echo "check_test: no case $name" >&2; exit 2 ;;
esac

printf '%s\n' "$expect" >own.calls
[ -z "$journal" ] || printf '%s\n' "$journal" >journal.txt
status=0
# shellcheck disable=SC2086  # the options are words
"$tool" $opts own.calls journal.txt >out.txt 2>&1 || status=$?
failed=
if [ "$status" != "$code" ]; then
    echo "check_test: $name: exit code $status, want $code" >&2
    failed=1
fi
while IFS= read -r line; do
    if ! grep -qF -- "$line" out.txt; then
        echo "check_test: $name: no line holding: $line" >&2
        failed=1
    fi
done <<<"$want"
if [ -n "${accepted:-}" ] && [ "$(cat own.calls)" != "$accepted" ]; then
    echo "check_test: $name: the accepted file is not as wanted:" >&2
    diff <(printf '%s\n' "$accepted") own.calls >&2
    failed=1
fi
if [ -n "${accepted:-}" ] && ! "$tool" own.calls journal.txt >/dev/null; then
    echo "check_test: $name: the journal does not meet the file it was accepted into" >&2
    failed=1
fi
if [ -n "$failed" ]; then
    echo "--- what tolvane-check printed:" >&2
    cat out.txt >&2
    exit 1
fi

#!/usr/bin/env bash
# tolvane-check on fixture files, one case a row of the table below:
#   check_test.sh TOOL CASE
# Each case writes an expectation file (own.calls) and a journal
# (journal.txt), runs the tool with the case's options, and wants its exit
# code and each of its wanted lines in what it printed.  A case with a
# twin (a JSON journal's, the same run's text journal) also wants, from the
# twin, all it printed and wrote the same.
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

# Calls made while a question waited for a person: they end, and are
# written, before it.
question_journal='WFONT_SetSize(12) = 0
WFONT_SetOnOff(1, 1) = 1
WAGENT_SetUp("Which one?", 1, 0, "1 Red", "2 Green", "", "", "", 100, 100) = 2'

# The same run's journal as JSON Lines: the same calls and note, each on the
# same line as in the text journal.
journal_json='{"seq":1,"thread":36,"depth":0,"us":474,"call":"WDOCUMENT_Open","args":{"nFormat":0,"nReadOnly":0,"szFileName":""},"result":1,"scripted":false}
{"seq":2,"thread":36,"depth":1,"us":480,"note":"WDOCUMENT_Open: a new document"}
{"seq":3,"thread":36,"depth":0,"us":492,"call":"WTEXT_WriteText","args":{"szText":"Dear Bob,\n"},"result":1,"scripted":false}
{"seq":4,"thread":36,"depth":0,"us":517,"call":"WPARAGRAPH_Align","args":{"nAlignment":1},"result":1,"scripted":false}
{"seq":5,"thread":36,"depth":0,"us":530,"call":"WDOCUMENT_Close","args":{},"result":1,"scripted":false}'
twin=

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
accept_new)      opts=--accept code=0 expect= no_expect=1 journal=$journal_json
                 want='tolvane-check: wrote own.calls: the 4 calls of journal.txt'
                 accepted='WDOCUMENT_Open(0, 0, "") = 1
WTEXT_WriteText("Dear Bob,\n") = 1
WPARAGRAPH_Align(1) = 1
WDOCUMENT_Close() = 1' ;;
mask_paths)      opts=--mask-paths code=0 expect='WDOCUMENT_Open(0, 1, "C:\\Users\\me\\Test.doc") = 1
WTEXT_WriteText("see /home/me/run-1/notes.txt")'
                 journal='WDOCUMENT_Open(0, 1, "Z:\\tmp\\other\\Test.doc") = 1
WTEXT_WriteText("see /tmp/run-2/notes.txt") = 1'
                 want='2 of 2 calls as expected' ;;
unmasked_paths)  opts= code=1 expect='WDOCUMENT_Open(0, 1, "C:\\Users\\me\\Test.doc") = 1'
                 journal='WDOCUMENT_Open(0, 1, "Z:\\tmp\\Test.doc") = 1'
                 want='  WDOCUMENT_Open szFileName: "C:\\Users\\me\\Test.doc" -> "Z:\\tmp\\Test.doc"' ;;
question_waits)  opts= code=0 journal=$question_journal
                 expect=$(printf '%s\n' "$question_journal" | sed 's/ = 0$//; s/ = 1$//')
                 want='3 of 3 calls as expected' ;;
question_begun)  opts= code=1 journal=$question_journal
                 expect=$(printf '%s\n' "$question_journal" | sed -n '3p'; printf '%s\n' "$question_journal" | sed '3d')
                 want='failed: 0 of 3 calls as expected; own.calls:1: expected WAGENT_SetUp("Which one?", 1, 0, "1 Red", "2 Green", "", "", "", 100, 100) = 2, got WFONT_SetSize(12) (journal.txt:1)' ;;
bad_expect_line) opts= code=2 expect='WPARAGRAPH_Align(1, 2)'
                 want='tolvane-check: own.calls:1: WPARAGRAPH_Align takes 1 argument, and this line gives more' ;;
no_journal)      opts= code=2 expect=$exact journal=
                 want='tolvane-check: the journal "journal.txt": No such file or directory' ;;
jsonl_pass)      opts= code=0 expect=$exact twin=$journal journal=$journal_json
                 want='tolvane-check: 4 of 4 calls as expected (own.calls)' ;;
jsonl_mismatch)  opts= code=1 expect=$(printf '%s\n' "$exact" | sed 's/Align(1)/Align(2)/') twin=$journal journal=$journal_json
                 want='failed: 2 of 4 calls as expected; own.calls:3: expected WPARAGRAPH_Align(2), got WPARAGRAPH_Align(1) (journal.txt:4)
  WPARAGRAPH_Align nAlignment: 2 -> 1' ;;
jsonl_text_mismatch) opts= code=1 expect=$(printf '%s\n' "$exact" | sed 's/Bob/Ann/') twin=$journal journal=$journal_json
                 want='  WTEXT_WriteText szText: "Dear Ann,\n" -> "Dear Bob,\n"' ;;
jsonl_accept)    opts=--accept code=0 expect='WDOCUMENT_Open(_, 0, "") = 7
WTEXT_WriteText("Dear Ann,\n")
...' twin=$journal journal=$journal_json
                 want='tolvane-check: wrote own.calls: the 4 calls of journal.txt'
                 accepted='WDOCUMENT_Open(_, 0, "") = 7
WTEXT_WriteText("Dear Bob,\n") = 1
...' ;;
jsonl_cut_line)  opts= code=2 expect=$exact journal=$(printf '%s\n' "$journal_json" | sed '4s/}$//')
                 want='tolvane-check: journal.txt:4: not a call or a note as the JSON journal writes one: not ended at byte 117' ;;
jsonl_no_result) opts= code=2 expect=$exact journal=$(printf '%s\n' "$journal_json" | sed '4s/"result":1,//')
                 want='tolvane-check: journal.txt:4: not a call or a note as the JSON journal writes one: neither a note nor a call' ;;
jsonl_misnamed)  opts= code=2 expect=$exact journal=$(printf '%s\n' "$journal_json" | sed '4s/nAlignment/nAlign/')
                 want='tolvane-check: journal.txt:4: WPARAGRAPH_Align: argument 1 is nAlignment, not "nAlign"' ;;
# --compare: own.calls is the recording (a forwarded run's journal), journal.txt its replay.
compare_alike)   opts=--compare code=0 expect=$journal journal=$(printf '%s\n' "$journal" | sed '2d')
                 want='tolvane-check: the 4 calls answered alike (own.calls, journal.txt)' ;;
compare_jsonl)   opts=--compare code=0 expect=$journal_json
                 want='tolvane-check: the 4 calls answered alike (own.calls, journal.txt)' ;;
compare_answer)  opts=--compare code=1 expect=$journal journal=$(printf '%s\n' "$journal" | sed '2d; s/Align(1) = 1/Align(1) = 0/')
                 want='the answers differ: of 4 calls paired, 1 answered otherwise and 0 not the same call; 0 only in the recording, 0 only in the replay
own.calls:4 journal.txt:3: WPARAGRAPH_Align(1) answered 1 recorded, 0 replayed' ;;
compare_other_call) opts=--compare code=1 expect=$journal journal=$(printf '%s\n' "$journal" | sed 's/Align(1)/Align(2)/')
                 want='own.calls:4 journal.txt:4: WPARAGRAPH_Align(1) recorded, WPARAGRAPH_Align(2) replayed: not the same call' ;;
compare_only_recorded) opts=--compare code=1 expect=$journal journal=$(printf '%s\n' "$journal" | sed '$d')
                 want='of 3 calls paired, 0 answered otherwise and 0 not the same call; 1 only in the recording, 0 only in the replay
own.calls:5: WDOCUMENT_Close() = 1: only in the recording' ;;
compare_only_replayed) opts=--compare code=1 expect=$journal journal="$journal
SPEECH_Close() = 0"
                 want='1 only in the replay
journal.txt:6: SPEECH_Close() = 0: only in the replay' ;;
compare_with_accept) opts='--compare --accept' code=2 expect=$journal
                 want='tolvane-check: --compare and --accept: one or the other' ;;
*) echo "check_test: no case $name" >&2; exit 2 ;;
esac

# no_expect: the case has no own.calls at all.
[ -n "${no_expect:-}" ] || printf '%s\n' "$expect" >own.calls
[ -z "$journal" ] || printf '%s\n' "$journal" >journal.txt
failed=
if [ -n "$twin" ]; then
    # The twin in a folder of its own, under the same file names.
    mkdir twin
    printf '%s\n' "$expect" >twin/own.calls
    printf '%s\n' "$twin" >twin/journal.txt
    # shellcheck disable=SC2086  # the options are words
    (cd twin && "$tool" $opts own.calls journal.txt >out.txt 2>&1; echo "exit $?" >>out.txt)
fi
status=0
# shellcheck disable=SC2086  # the options are words
"$tool" $opts own.calls journal.txt >out.txt 2>&1 || status=$?
if [ -n "$twin" ] && ! diff twin/out.txt <(cat out.txt; echo "exit $status") >&2; then
    echo "check_test: $name: not what the text journal of the same run gives" >&2
    failed=1
fi
if [ -n "$twin" ] && ! diff twin/own.calls own.calls >&2; then
    echo "check_test: $name: not the file the text journal of the same run gives" >&2
    failed=1
fi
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

#!/usr/bin/env bash
# tolvane-doc on the files other programs wrote (tests/data/documents) and
# on fixtures of its own, one case a row of the table below:
#   doc_test.sh TOOL DATA_DIR CASE
# Each case runs the tool with its arguments and wants its exit code, each
# of its wanted lines in what it printed (a whole line each, or with a
# trailing "*" a line's start), and for "-" nothing printed at all.
set -u
tool=$1 data=$2 name=$3
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
cd "$dir"

# A file of ours: two paragraphs, the second with a bold run.
printf '%s' '{\rtf1{\fonttbl{\f0 Arial;}}\f0\fs20 Dear Bob,\par\qc Thanks for \b all\b0  of it.\par}' >letter.rtf
sed 's/all/all!/' letter.rtf >letter-changed.rtf
sed 's/\\fs20/\\fs22/' letter.rtf >letter-larger.rtf
printf 'one\r\ntwo\tthree\n' >notes.txt
printf 'no\0text' >binary.dat
head -c 300 "$data/libreoffice-drawings.rtf" >cut.rtf

# case: arguments | exit code | wanted lines
case $name in
pandoc)        args="$data/pandoc.rtf" code=0
               want='document "pandoc": page layout view, hyphenation off, widow control on, spelling checked
paragraph 1: centre
  text "Round trip": Helvetica 18, bold
  text "Ελληνικά, 日本語, café, € 5 and 😀.": Helvetica 12
  text "One line\vand the next, in the same paragraph.": Helvetica 12
  link "https://example.org/" showing "the example site": Helvetica 12, underline' ;;
libreoffice)   args="$data/libreoffice.rtf" code=0
               want='  text "underlined": Liberation Serif 12, underline
  text "2": Liberation Serif 12, superscript
  text "2": Liberation Serif 12, subscript
  link "https://example.org/" showing "the example site": Liberation Serif 12, colour 0x800000 (navy), underline
  text "cell A\tcell B\t": Liberation Serif 12' ;;
abiword)       args="$data/abiword.rtf" code=0
               want='  text "italic": Liberation Serif 12, italic
  text "Ελληνικά, 日本語, café, €😀 5 and .": Liberation Serif 12' ;;
drawings)      args="$data/libreoffice-drawings.rtf" code=0
               want='paragraph 2: left, keep together, keep with next, widow control on
  kept 502 bytes "{\\shp{\\*\\shpinst*
  kept 6392 bytes "{\\*\\shppict{\\pict*
  kept 8709 bytes "{\\nonshppict{\\pict*
paragraph 5: left, page break before, widow control off
  text "After a page break.": Liberation Serif 12, kerning' ;;
plain_text)    args=notes.txt code=0
               want='paragraph 1: left
  text "one": Times New Roman 12
  text "two\tthree": Times New Roman 12' ;;
json)          args="--json $data/pandoc.rtf" code=0
               want='{"title":"pandoc","view":"page layout","hyphenation":false,"widowControl":true,"checkSpelling":true,"paragraphs":[
{"align":"centre"*' ;;
cut_short)     args=cut.rtf code=0
               want='document "cut": page layout view, hyphenation off, widow control on, spelling checked' ;;
diff_same)     args="--diff $data/libreoffice-drawings.rtf $data/libreoffice-drawings.rtf" code=0 want=- ;;
diff_text)     args="--diff letter.rtf letter-changed.rtf" code=1
               want='paragraph 2 ("Thanks for "), item 2: the text differs at character 4: "all" against "all!"
- text "all": Arial 10, bold
+ text "all!": Arial 10, bold' ;;
diff_format)   args="--diff letter.rtf letter-larger.rtf" code=1
               want='paragraph 1 ("Dear Bob,"), item 1: Arial 10 against Arial 11' ;;
diff_missing)  args="--diff letter.rtf missing.rtf" code=2 want='tolvane-doc: missing.rtf not found' ;;
no_text)       args=binary.dat code=2 want='tolvane-doc: binary.dat is neither an RTF document nor plain text' ;;
usage)         args= code=2 want='usage: tolvane-doc [--json] FILE' ;;
*) echo "doc_test: no case $name" >&2; exit 2 ;;
esac

status=0
# shellcheck disable=SC2086  # the arguments are words
"$tool" $args >out.txt 2>&1 || status=$?
failed=
if [ "$status" != "$code" ]; then
    echo "doc_test: $name: exit code $status, want $code" >&2
    failed=1
fi
if [ "$want" = - ]; then
    [ ! -s out.txt ] || { echo "doc_test: $name: printed something, want nothing" >&2; failed=1; }
else
    while IFS= read -r line; do
        case $line in
            *\*) grep -qF -- "${line%\*}" out.txt && grep -q "^$(printf '%s' "${line%\*}" | sed 's/[][\.*^$/]/\\&/g')" out.txt ;;
            *) grep -qxF -- "$line" out.txt ;;
        esac || { echo "doc_test: $name: no line: $line" >&2; failed=1; }
    done <<<"$want"
fi
if [ "$name" = json ] && command -v python3 >/dev/null && ! python3 -m json.tool out.txt >/dev/null; then
    echo "doc_test: $name: not JSON" >&2
    failed=1
fi
if [ -n "$failed" ]; then
    echo "--- what tolvane-doc printed:" >&2
    cat out.txt >&2
    exit 1
fi

#!/usr/bin/env bash
# Pictures of the live agent, taken on the virtual display as the demos run:
# Agent Speak and Agent Think as they play, and the question balloon before
# and after it is answered.  scripts/tour.sh runs it for its report.
#   scripts/tour-agent.sh [FOLDER]    FOLDER: build/tour-agent/ by default
#   FOLDER/index.html     the pictures in order, with what each shows
#   FOLDER/frames.txt     the same as lines "FILE<tab>CAPTION", for other pages
#   FOLDER/agent-*.png    the pictures
# It runs on a virtual display of its own and in a Wine prefix of its own;
# TOUR_DISPLAY names an X display to use instead (scripts/tour.sh passes its own).
set -e
here=$(cd "$(dirname "$(readlink -f "$0")")/.." && pwd)
. "$here/scripts/session.sh"
. "$here/scripts/setup.sh"
set -e

out=${1:-$build/tour-agent}
build_targets "" agent_speech_demo agent_question_demo tolvane tolvane_driver
make_folder "$out" "the pictures' folder"
if [ -n "${TOUR_DISPLAY:-}" ]; then
    export DISPLAY=$TOUR_DISPLAY
else
    start_virtual_display
fi
private_prefix "$WINEPREFIX_RUN" WINEPREFIX
export WINEPREFIX
out=$(cd "$out" && pwd)
rm -f "$out"/agent-*.png "$out/index.html" "$out/frames.txt"

export TOLVANE_QUIET=0
unset TOLVANE_RESULTS TOLVANE_JOURNAL
# The question demo's documents are none of ours: they go, and are gone after.
documents=$(mktemp -d)
at_exit "rm -rf '$documents'"
export TOLVANE_OUTPUT="Z:${documents//\//\\}"
cd "$build/bin"
driver() { wine "$build/tools/tolvane_driver.exe" "$@" >/dev/null; }

# shot NAME CAPTION [GEOMETRY]: the top-left of the screen, where the demo and
# the agent are, or the area GEOMETRY names.
shots=()
shot() {
    sleep 0.3   # let the last change paint
    import -display "$DISPLAY" -window root -crop "${3:-640x480+0+0}" +repage "$out/agent-$1.png"
    shots+=("agent-$1.png|$2")
    echo "tour-agent: agent-$1.png  $2" >&2
}

# A demo that did not end on Quit is ended here, so that the next can start.
run_demo() {
    setsid wine "$1.exe" </dev/null >/dev/null 2>&1 &
    demo_pid=$!
    driver wait
}
end_demo() {
    driver press 4
    wait "$demo_pid" || true
}

run_demo agent_speech_demo
driver press 1
driver await TolvaneBalloon "Please speak very quietly whilst in the Library"
shot speak-1 'Agent Speak: the character opens, greets, and whispers its first line (the \chr="whisper"\ tag gone, the text in small grey italics).'
driver await TolvaneBalloon "Hello! I am out of the Library now"
shot speak-2 'At 300, 300 after a glide and a surprised look: "Hello!" whispered, the rest in the normal voice.'
driver await TolvaneBalloon "For 2 seconds, I will PAUSE"
sleep 1
shot speak-3 'At 30, 30, in the middle of the two-second pause that \pau=2000\ asks for.'
driver await "#32768"
shot speak-4 'After a jump, the move to 200, 200 and a gesture at that point: the pop-up menu, a real one, at 200, 200.'
driver press 2
driver await TolvaneBalloon "Think about it!...."
shot think-1 'Agent Think: the character hides, opens again and shows its thought, hand to chin.'
sleep 4
shot think-2 'Then animations 1 to 39, one after another: here one of the first.'
sleep 8
shot think-3 'A few animations on.'
sleep 8
shot think-4 'And a few more; Stop Animation would end the run here.'
end_demo

run_demo agent_question_demo
driver post 1
driver await TolvaneQuestion
shot question-1 'Agent Q1: the question balloon, its heading underlined and in colour 2 from {ul}{cf 2}...{ul 0}, one button per item.'
driver choose "3 Orange"
driver await "#32770"
shot question-2 'After a click on "3 Orange": the demo shows the number the balloon returned.' 800x600+0+0
driver ok
end_demo

{
    echo '<!DOCTYPE html>'
    echo '<html><head><meta charset="utf-8"><title>The live agent</title></head><body>'
    echo '<h1>The live agent</h1>'
    echo '<p>agent_speech_demo and agent_question_demo on the stand-in tolvane.dll, live, as a person sees them.</p>'
    for entry in "${shots[@]}"; do
        file=${entry%%|*}
        caption=${entry#*|}
        caption=${caption//&/&amp;}
        caption=${caption//</&lt;}
        caption=${caption//>/&gt;}
        echo "<figure><img src=\"$file\" alt=\"$file\"><figcaption>$caption</figcaption></figure>"
    done
    echo '</body></html>'
} >"$out/index.html"
for entry in "${shots[@]}"; do
    printf '%s\t%s\n' "${entry%%|*}" "${entry#*|}"
done >"$out/frames.txt"
echo "tour-agent: $out/index.html" >&2

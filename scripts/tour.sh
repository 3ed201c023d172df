#!/usr/bin/env bash
# Runs each of the five demos (or those named) on the stand-in library,
# presses each button in turn as a person would (Quit last), and writes a
# report folder that shows it all on one page:
#   index.html            the report
#   <demo>/window.png     the demo's tool window
#   <demo>/press-N.txt    what pressing button N did: the library calls and notes
#   <demo>/screen-N.png   the screen after it, cut to what shows on it
#   <demo>/shown-N-K.png  the screen as the K-th message box or question of
#                         press N was shown, before the presser answered it
#   <demo>/now/press-N-<title>.rtf  each document that press N changed, as it
#                         stood after it (the stand-in's TOLVANE_SNAPSHOTS)
#   <demo>/documents/     every document the stand-in saved or printed, as RTF
#   <demo>/pages/         each of them and of now/ rendered page by page
#                         (LibreOffice, pdftoppm)
#
#   scripts/tour.sh [REPORT [PART...]]
#       REPORT: the folder to write, report/ by default
#       PART: a demo (one of demos/demos.txt), or agent-live: the live agent
#       frame by frame (scripts/tour-agent.sh, into REPORT/agent-live/); by
#       default all of them.  The page shows the parts named in the order of
#       demos/demos.txt, agent-live last; e.g.
#       "scripts/tour.sh /tmp/tour open_print_demo agent_question_demo" takes
#       seconds rather than minutes: two demos and no live agent.
#
# It runs on a virtual display of its own and in a Wine prefix of its own, so
# nothing of a person's desktop shows.  A demo whose program, the stand-in,
# the presser, this script and the samples are as at the last tour into the
# same folder is not run again: its part of the report is reused (remove the
# folder to have everything made afresh).  It installs what it needs beyond the
# set-up (LibreOffice's word processor, poppler's pdftoppm, look-alike fonts
# for the demos' own) the first time.
set -e
here=$(cd "$(dirname "$(readlink -f "$0")")/.." && pwd)
. "$here/scripts/session.sh"
for part in "${@:2}"; do
    is_demo "$part" || [ "$part" = agent-live ] || { say "no part \"$part\"; the parts are: $all_demos agent-live"; exit 2; }
done
# The parts named (all of them when none is), in the page's order.
named() { [ $# -le 1 ] || case " ${*:2} " in *" $1 "*) ;; *) return 1 ;; esac; }
demos=
for demo in $all_demos; do
    named "$demo" "${@:2}" && demos+=" $demo"
done
live=
named agent-live "${@:2}" && live=1
make_folder "${1:-$here/report}" "the report folder"
report=$(cd "${1:-$here/report}" && pwd)

. "$here/scripts/setup.sh"
set -e

install_packages tour "$tour_packages"

# shellcheck disable=SC2086 # the demos are words
build_targets "" $demos ${live:+agent_speech_demo agent_question_demo} tolvane tolvane_driver
start_virtual_display
private_prefix "$WINEPREFIX_RUN" WINEPREFIX
export WINEPREFIX
# The virtual display has no window manager: Wine, which hands a window with
# a title bar to one, would wait two seconds for it as each message box
# closes.  Unmanaged, Wine draws every window's frame itself (a box's title
# bar shows) and closes boxes at once.
wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f >/dev/null 2>&1 </dev/null
driver="$build/tools/tolvane_driver.exe"

# A part of the report is made from these files (and the demo's .exe); when
# none has changed since the last tour, the part is reused as it is.
inputs="$build/bin/tolvane.dll $driver $here/scripts/tour.sh $here/samples/Test.doc $WINEPREFIX_RUN/drive_c/crest.jpg"
inputs_key() { cat "$@" | sha256sum | cut -d' ' -f1; }
unchanged() { [ -f "$1/.inputs" ] && [ "$(cat "$1/.inputs")" = "$2" ]; }

for demo in $demos; do
    out=$report/$demo
    # shellcheck disable=SC2086 # the inputs are words
    if unchanged "$out" "$(inputs_key "$build/bin/$demo.exe" $inputs)"; then
        echo "tour: $demo unchanged since the last tour: reused" >&2
        continue
    fi
    rm -rf "$out"
    mkdir -p "$out/documents" "$out/pages" "$out/now/last"
    echo "tour: $demo" >&2
    journal=$out/journal.txt
    : >"$journal"
    (
        cd "$build/bin"
        TOLVANE_JOURNAL="Z:${journal//\//\\}" TOLVANE_OUTPUT="Z:${out//\//\\}\\documents" \
            TOLVANE_SNAPSHOTS="Z:${out//\//\\}\\snapshots" \
            exec setsid wine "$demo.exe" </dev/null >/dev/null 2>&1
    ) &
    demo_pid=$!
    wine "$driver" wait >/dev/null     # until the window shows painted
    import -display "$DISPLAY" -window root -crop 160x350+0+0 +repage "$out/window.png"
    taken=0
    for button in 1 2 3 4; do
        wine "$driver" press --pictures "Z:${out//\//\\}\\shown-$button" "$button" >"$out/press-$button.txt" 2>&1 || true
        if [ "$button" = 4 ]; then
            wait "$demo_pid" || true
        else
            # What is on the screen once the window has redrawn, cut to where
            # something is (the root is black).
            wine "$driver" wait >/dev/null || true
            import -display "$DISPLAY" -window root -trim +repage "$out/screen-$button.png"
        fi
        # The journal lines since the last press; Quit's include what was saved at the end.
        lines=$(wc -l <"$journal")
        tail -n +"$((taken + 1))" "$journal" >>"$out/press-$button.txt"
        taken=$lines
        # Each document as it stands now, kept when the press changed it.
        for snapshot in "$out"/snapshots/*.rtf; do
            [ -e "$snapshot" ] || continue
            name=$(basename "$snapshot")
            cmp -s "$snapshot" "$out/now/last/$name" && continue
            cp "$snapshot" "$out/now/last/$name"
            cp "$snapshot" "$out/now/press-$button-$name"
        done
        for shown in "$out"/shown-"$button"-*.bmp; do
            [ -e "$shown" ] && convert "$shown" -trim +repage "${shown%.bmp}.png" && rm -f "$shown"
        done
        sed -i 's/\(as it was shown: shown-[0-9-]*\)\.bmp/\1.png/' "$out/press-$button.txt"
    done
    rm -rf "$out/snapshots" "$out/now/last"
done

# Every saved or printed document, page by page.  LibreOffice takes a second
# or two to start, so it converts the documents of all the demos at once, each
# named after its demo in a folder of their own: DEMO@NAME.rtf.
profile=$(mktemp -d)
batch=$(mktemp -d)
rendering=
for demo in $demos; do
    out=$report/$demo
    # shellcheck disable=SC2086 # the inputs are words
    unchanged "$out" "$(inputs_key "$build/bin/$demo.exe" $inputs)" && continue
    rendering+=" $demo"
    for document in "$out"/documents/*.rtf "$out"/now/*.rtf; do
        [ ! -e "$document" ] || cp "$document" "$batch/$demo@$(basename "$document")"
    done
done
set -- "$batch"/*.rtf
if [ -e "$1" ]; then
    soffice -env:UserInstallation="file://$profile" --headless --convert-to pdf --outdir "$batch" "$@" >/dev/null 2>&1
fi
for demo in $rendering; do
    out=$report/$demo
    for pdf in "$batch/$demo@"*.pdf; do
        [ ! -e "$pdf" ] || pdftoppm -png -r 60 "$pdf" "$out/pages/$(basename "${pdf#"$batch/$demo@"}" .pdf)"
    done
    # The pages with nothing on them (white all over), so the report can say so.
    for page in "$out"/pages/*.png; do
        [ -e "$page" ] && [ "$(convert "$page" -format '%[fx:minima]' info:)" = 1 ] && basename "$page"
    done >"$out/pages/blank.txt"
    # shellcheck disable=SC2086 # the inputs are words
    inputs_key "$build/bin/$demo.exe" $inputs >"$out/.inputs"
done
rm -rf "$profile" "$batch"

# ---- The live agent, frame by frame: Agent Speak and Agent Think as they
# play, and the question balloon before it is answered (scripts/tour-agent.sh,
# on the same display). ----
if [ -n "$live" ]; then
    agent_key=$(inputs_key "$build/bin/agent_speech_demo.exe" "$build/bin/agent_question_demo.exe" \
        "$build/bin/tolvane.dll" "$driver" "$here/scripts/tour-agent.sh")
    if unchanged "$report/agent-live" "$agent_key"; then
        echo "tour: the live agent unchanged since the last tour: reused" >&2
    elif BUILD_DIR=$build TOUR_DISPLAY=$DISPLAY "$here/scripts/tour-agent.sh" "$report/agent-live"; then
        echo "$agent_key" >"$report/agent-live/.inputs"
    else
        echo "tour: no pictures of the live agent" >&2
    fi
fi

python3 - "$report" "$live" $demos <<'EOF'
import hashlib, html, os, re, sys
report, live, demos = sys.argv[1], sys.argv[2], sys.argv[3:]

def digest(path):
    return hashlib.sha256(open(path, 'rb').read()).hexdigest()

def pages_of(folder, stem):
    """The rendered pages of a document, in order."""
    return sorted((f for f in os.listdir(os.path.join(folder, 'pages'))
                   if re.fullmatch(re.escape(stem) + r'-\d+\.png', f)),
                  key=lambda f: int(re.search(r'-(\d+)\.png$', f).group(1)))

def look_at(folder, stem, blank, pages_seen, where):
    """A document's rendered pages, whether they are all blank, and where
    they were first shown when each of them was shown already (else None).
    From now on they count as shown at WHERE, those shown before where they
    were."""
    pages = pages_of(folder, stem)
    digests = [digest(os.path.join(folder, 'pages', p)) for p in pages]
    empty = bool(pages) and all(p in blank for p in pages)
    seen_at = pages_seen[digests[0]] if digests and all(d in pages_seen for d in digests) else None
    for d in digests:
        pages_seen.setdefault(d, where)
    return pages, empty, seen_at
parts = ['<!DOCTYPE html><html><head><meta charset="utf-8"><title>tolvane demos on the stand-in</title>',
         '<style>body{font-family:sans-serif;margin:2em;max-width:80em}pre{background:#f4f4f4;padding:.5em;'
         'white-space:pre-wrap;font-size:85%}img{border:1px solid #ccc;margin:.3em;vertical-align:top}'
         '.pages img{width:24em}h2{border-bottom:2px solid #1f3f8f}'
         '.press{display:flex;gap:1em;align-items:flex-start}.press>div{flex:1;min-width:0}'
         '.row{display:flex;flex-wrap:wrap;gap:1em;align-items:flex-start}.row figure{margin:0}'
         '.frames figure{width:calc(50% - 1em)}.frames img{max-width:100%}'
         '.press img{max-height:14em}pre{max-height:24em;overflow:auto}'
         '.press>.after{flex:0 1 auto;max-width:62%}.after figure{display:inline-block;margin:0 .3em;vertical-align:top}'
         '.press .now img{max-height:none;width:24em}.press .shown img{max-height:20em}figcaption{font-size:85%}</style></head><body>',
         '<h1>tolvane demos on the stand-in library</h1>',
         '<p>Each demo was started on the stand-in <code>tolvane.dll</code> and its buttons were pressed '
         'top to bottom. Beside each press: the calls it made, as the journal records them; the screen after it, '
         'where it changed; each message box or question as it was shown, before it was answered; and each '
         'document page as it stood after the press, where the press changed it. Then every document the '
         'stand-in saved or printed, rendered page by page; a page shown already is named, not shown again.</p>',
         '<ul>' + ''.join('<li><a href="#%s">%s</a></li>' % (d, d) for d in demos)
         + ('<li><a href="#agent-live">The live agent, frame by frame</a></li>'
            if live and os.path.exists(os.path.join(report, 'agent-live', 'frames.txt')) else '') + '</ul>']
for demo in demos:
    folder = os.path.join(report, demo)
    parts.append('<h2 id="%s">%s</h2>' % (demo, demo))
    parts.append('<img src="%s/window.png" alt="the %s window">' % (demo, demo))
    shown = digest(os.path.join(folder, 'window.png'))
    blank_file = os.path.join(folder, 'pages', 'blank.txt')
    blank = set(open(blank_file).read().split()) if os.path.exists(blank_file) else set()
    pages_seen = {}     # a page's digest: where it was first shown
    now = os.path.join(folder, 'now')
    snapshots = sorted(os.listdir(now)) if os.path.isdir(now) else []
    for button in range(1, 5):
        path = os.path.join(folder, 'press-%d.txt' % button)
        if not os.path.exists(path):
            continue
        text = open(path, encoding='utf-8', errors='replace').read()
        label = re.search(r'pressing button \d+ "([^"]*)"', text)
        # The calls beside the screen after them.
        parts.append('<div class="press"><div>')
        parts.append('<h3>Button %d%s</h3>' % (button, ' "%s"' % html.escape(label.group(1)) if label and label.group(1) else ' (blank)'))
        parts.append('<pre>%s</pre></div><div class="after">' % html.escape(text.strip() or '(no call)'))
        screen = os.path.join(folder, 'screen-%d.png' % button)
        if os.path.exists(screen):
            if digest(screen) == shown:
                parts.append('<p><small>The screen after it: as before.</small></p>')
            else:
                parts.append('<figure><img src="%s/screen-%d.png" alt="the screen after it">'
                             '<figcaption>The screen after it</figcaption></figure>' % (demo, button))
                shown = digest(screen)
        # The presser's picture of each box and question, named in the line before the one that reports it.
        for shot, what, heading in re.findall(r'\(the screen as it was shown: (shown-%d-\d+)\.png\)\n'
                                              r'presser: +(question|message box) "([^"]*)"' % button, text):
            if os.path.exists(os.path.join(folder, shot + '.png')):
                parts.append('<figure class="shown"><img src="%s/%s.png" alt="the %s as it was shown"><figcaption>The %s '
                             '"%s" as it was shown, before it was answered</figcaption></figure>'
                             % (demo, shot, what, what, html.escape(heading.strip())))
        # Each document the press changed, as it stood after it: a page shown already is named.
        for snapshot in (f for f in snapshots if f.startswith('press-%d-' % button) and f.endswith('.rtf')):
            title = snapshot[len('press-%d-' % button):-4]
            pages, empty, seen_at = look_at(folder, snapshot[:-4], blank, pages_seen, 'after button %d' % button)
            if empty:
                parts.append('<p><small>%s after it: empty, nothing written yet.</small></p>' % html.escape(title))
            elif seen_at is not None:
                parts.append('<p><small>%s after it: as %s.</small></p>' % (html.escape(title), html.escape(seen_at)))
            else:
                parts.extend('<figure class="now"><img src="%s/pages/%s" alt="%s, page %d"><figcaption>%s after it'
                             '%s</figcaption></figure>' % (demo, html.escape(p), html.escape(title), i + 1,
                                                           html.escape(title), ', page %d' % (i + 1) if len(pages) > 1 else '')
                             for i, p in enumerate(pages))
        parts.append('</div></div>')
    documents = sorted(f for f in os.listdir(os.path.join(folder, 'documents')) if f.endswith('.rtf'))
    if not documents:
        parts.append('<p>No document.</p>')
    parts.append('<div class="row">')
    for document in documents:
        stem = document[:-4]
        what = 'printed' if re.search(r'-print\d+$', stem) else 'saved'
        parts.append('<figure><h3>%s <small>(%s, <a href="%s/documents/%s">RTF</a>)</small></h3>'
                     % (html.escape(document), what, demo, html.escape(document)))
        pages, empty, seen_at = look_at(folder, stem, blank, pages_seen, document)
        if empty:
            parts.append('<p>Empty: the document holds nothing to show.</p>')
        elif seen_at is not None:
            parts.append('<p>The same %s as %s above.</p>' % ('page' if len(pages) == 1 else 'pages', html.escape(seen_at)))
        else:
            parts.append('<div class="pages">')
            parts.extend('<img src="%s/pages/%s" alt="page %d">' % (demo, html.escape(p), i + 1) for i, p in enumerate(pages))
            parts.append('</div>')
        parts.append('</figure>')
    parts.append('</div>')
# The live agent, frame by frame: the pictures of scripts/tour-agent.sh.
frames = os.path.join(report, 'agent-live', 'frames.txt')
if live and os.path.exists(frames):
    parts.append('<h2 id="agent-live">The live agent, frame by frame</h2>')
    parts.append('<p>Agent Speak and Agent Think as they play, and the question balloon before it is answered '
                 '(<a href="agent-live/index.html">on a page of their own</a>).</p>')
    parts.append('<div class="row frames">')
    for line in open(frames, encoding='utf-8'):
        name, _, caption = line.rstrip('\n').partition('\t')
        parts.append('<figure><img src="agent-live/%s" alt="%s"><figcaption>%s</figcaption></figure>'
                     % (html.escape(name), html.escape(name), html.escape(caption)))
    parts.append('</div>')
parts.append('</body></html>')
open(os.path.join(report, 'index.html'), 'w', encoding='utf-8').write('\n'.join(parts))
EOF
echo "tour: the report is $report/index.html" >&2

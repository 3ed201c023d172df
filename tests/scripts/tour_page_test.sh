#!/usr/bin/env bash
# The tour's page as a person opens it: scripts/tour.sh writes a report of the
# two demos that have all the page shows in the least time (open_print_demo: a
# document page after a press; agent_question_demo: a question or box as it
# was shown), a headless Chromium loads it, and
#   - every picture on it loads (and decodes), every link leads somewhere, and
#     among them are the pages after a press and a question as it was shown;
#   - the page fits the window's width (nothing cut off at the side), and its
#     heading and table of contents are on the first screen;
#   - the browser's picture of that first screen is not blank.
# Run by ctest from scripts/test.sh, which installs Chromium and what the tour needs.
set -u
here=$(cd "$(dirname "$(readlink -f "$0")")/../.." && pwd)
: "${BUILD_DIR:?run through scripts/test.sh}"
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

report=$scratch/report
"$here/scripts/tour.sh" "$report" open_print_demo agent_question_demo >"$scratch/tour.log" 2>&1 || fail "the tour failed:"$'\n'"$(cat "$scratch/tour.log")"

# Links and pictures that name files of the report, and anchors on the page.
python3 - "$report" <<'EOF' || fail "broken links"
import html.parser, os, sys, urllib.parse
report = sys.argv[1]
class Page(html.parser.HTMLParser):
    def __init__(self):
        super().__init__()
        self.targets, self.ids = [], set()
    def handle_starttag(self, tag, attrs):
        attrs = dict(attrs)
        if 'id' in attrs:
            self.ids.add(attrs['id'])
        for name in ('href', 'src'):
            if name in attrs:
                self.targets.append(attrs[name])
page = Page()
page.feed(open(os.path.join(report, 'index.html'), encoding='utf-8').read())
broken = []
for target in page.targets:
    path, _, anchor = urllib.parse.unquote(target).partition('#')
    if path and not os.path.exists(os.path.join(report, path)):
        broken.append(target)
    elif not path and anchor not in page.ids:
        broken.append(target)
for target in broken:
    print('broken link:', target, file=sys.stderr)
sys.exit(1 if broken or not page.targets else 0)
EOF

chromium=$(command -v chromium || command -v chromium-browser) || fail "no chromium on PATH"
flags=(--headless --disable-gpu --disable-quic --no-first-run --disable-background-networking
       --disable-component-update --disable-sync --user-data-dir="$scratch/profile"
       --allow-file-access-from-files --window-size=1280,900 --hide-scrollbars)
[ "$(id -u)" != 0 ] || flags+=(--no-sandbox)    # Chromium will not start as root without it

# The page in a frame of a page of ours, which reads what the browser made of it.
cat >"$scratch/check.html" <<'EOF'
<!DOCTYPE html>
<html><body style="margin:0">
<iframe id="page" src="report/index.html" style="width:1280px;height:900px;border:0"></iframe>
<pre id="result">not loaded</pre>
<script>
document.getElementById('page').onload = function () {
    var d = this.contentDocument, w = this.contentWindow, lines = [], i;
    for (i = 0; i < d.images.length; i++)
        lines.push((d.images[i].complete && d.images[i].naturalWidth > 0 ? 'loaded ' : 'broken ')
                   + d.images[i].getAttribute('src'));
    lines.push('width ' + d.documentElement.scrollWidth + ' of ' + w.innerWidth);
    lines.push('heading ' + Math.round(d.querySelector('h1').getBoundingClientRect().bottom) + ' of ' + w.innerHeight);
    lines.push('contents ' + Math.round(d.querySelector('ul').getBoundingClientRect().bottom) + ' of ' + w.innerHeight);
    document.getElementById('result').textContent = lines.join('\n');
};
</script>
</body></html>
EOF
timeout 120 "$chromium" "${flags[@]}" --virtual-time-budget=20000 --dump-dom "file://$scratch/check.html" \
    >"$scratch/dom.html" 2>"$scratch/chromium.log" || fail "chromium failed:"$'\n'"$(cat "$scratch/chromium.log")"
result=$(sed -n '/<pre id="result">/,/<\/pre>/p' "$scratch/dom.html" | sed 's/<[^>]*>//g')
grep -q '^loaded ' <<<"$result" || fail "the browser saw no picture:"$'\n'"$result"
! grep '^broken ' <<<"$result" || fail "pictures that do not load"
# What the presses made: a document page as it stood after a press, and a
# question or box as the presser saw it before answering.
grep -q '^loaded [a-z_]*/pages/press-[0-9]-' <<<"$result" || fail "no page as it stood after a press"
grep -q '^loaded agent_question_demo/shown-[0-9]-[0-9]*\.png' <<<"$result" || fail "no question or box as it was shown"
read -r _ width _ window <<<"$(grep '^width ' <<<"$result")"
[ "$width" -le "$window" ] || fail "the page is $width pixels wide in a $window-pixel window: cut off at the side"
for part in heading contents; do
    read -r _ bottom _ height <<<"$(grep "^$part " <<<"$result")"
    [ "$bottom" -gt 0 ] && [ "$bottom" -le "$height" ] || fail "the $part is not on the first screen ($bottom of $height)"
done

# The first screen as the browser drew it: something on it, not one colour.
(cd "$scratch" && timeout 120 "$chromium" "${flags[@]}" --screenshot="$scratch/top.png" "file://$report/index.html" \
    >/dev/null 2>>"$scratch/chromium.log") || fail "chromium drew no picture:"$'\n'"$(cat "$scratch/chromium.log")"
spread=$(convert "$scratch/top.png" -colorspace Gray -format '%[fx:standard_deviation]' info:) || fail "no picture"
awk -v s="$spread" 'BEGIN { exit !(s > 0.02) }' || fail "the first screen is blank (spread $spread)"
echo "PASS: $(grep -c '^loaded ' <<<"$result") pictures loaded, the first screen drawn"

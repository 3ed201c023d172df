#!/bin/sh
# Draws the sample crest that shapes_demo puts into its document: a shield
# between two laurel sprigs, wider than tall, as a small JPEG.
#   samples/make_crest.sh OUT.jpg        (needs ImageMagick's convert)
set -e
out=${1:?usage: make_crest.sh OUT.jpg}
# Leaves along each sprig, as x, y and the angle each leans at; the right
# sprig is the left one mirrored.
leaves=""
for leaf in 58,106,-20 45,99,-35 35,88,-50 28,75,-65 25,60,-80 26,45,-95 30,31,-110; do
    IFS=, read -r x y a <<LEAF
$leaf
LEAF
    leaves="$leaves push graphic-context translate $x,$y rotate $a ellipse 0,0 8,3.5 0,360 pop graphic-context"
    leaves="$leaves push graphic-context translate $((160 - x)),$y rotate $((-a)) ellipse 0,0 8,3.5 0,360 pop graphic-context"
done
convert -size 160x120 xc:white \
    -fill '#3a7d2c' -stroke '#2a5d1f' -strokewidth 1 -draw "$leaves" \
    -fill '#1f3f8f' -stroke '#d4a017' -strokewidth 5 \
    -draw "path 'M 48,10 L 112,10 L 112,58 Q 112,94 80,110 Q 48,94 48,58 Z'" \
    -stroke none -fill '#d4a017' -draw "polygon 56,74 80,44 104,74 104,62 80,32 56,62" \
    -fill '#c8102e' -draw "circle 63,24 63,30" -draw "circle 97,24 97,30" -draw "circle 80,88 80,94" \
    -strip -quality 88 "$out"

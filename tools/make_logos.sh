#!/bin/sh
# Draws the branding bitmaps in ui/ (fictional company marks). Needs ImageMagick's convert.
# The committed PNGs are what the program uses; run this only to change them.
set -e
T=$(mktemp -d)
trap 'rm -rf "$T"' EXIT
cd "$(dirname "$0")/../ui"
FONT=DejaVu-Sans-Bold
# Three overlapping colour discs: the mark of the TINCTOR family.
mark() { # size background
    s=$1
    r=$((s / 4))
    convert -size "${s}x${s}" "xc:$2" \
        -fill 'rgba(255,0,0,0.85)' -draw "circle $((s/2)),$((s*33/100)) $((s/2)),$((s*33/100 - r))" \
        -fill 'rgba(0,200,0,0.85)' -draw "circle $((s*35/100)),$((s*64/100)) $((s*35/100)),$((s*64/100 - r))" \
        -fill 'rgba(0,0,255,0.85)' -draw "circle $((s*65/100)),$((s*64/100)) $((s*65/100)),$((s*64/100 - r))" \
        "$3"
}
# Variant 5 header: white on the header blue, short enough to leave room for the title below it.
mark 22 '#0080FF' $T/mark22.png
convert -size 128x22 xc:'#0080FF' -font $FONT -pointsize 15 -fill white -gravity west \
    -annotate +4+0 'KOLVU' $T/kolvu_text.png
convert $T/mark22.png $T/kolvu_text.png +append -strip logo_kolvu.png
# White headers: the same mark and name in dark blue.
mark 44 white $T/mark44.png
convert -size 76x44 xc:white -font $FONT -pointsize 17 -fill '#004080' -gravity west \
    -annotate +4+0 'KOLVU' $T/kolvu_text2.png
convert $T/mark44.png $T/kolvu_text2.png +append -strip logo_kolvu_white.png
# Product mark without a company name, for neutral variants.
mark 44 white $T/mark44b.png
convert -size 96x44 xc:white -font $FONT -pointsize 15 -fill '#404040' -gravity west \
    -annotate +4+0 'TINCTOR' $T/tinctor_text.png
convert $T/mark44b.png $T/tinctor_text.png +append -strip logo_tinctor.png

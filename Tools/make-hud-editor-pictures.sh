#!/bin/sh
# Draws the HUD group editor's pictures: the item icons of the canvas (16 by 16: a
# statistic's three bars, a text's "T", a horizontal line, a note sheet), the left drop
# arrow drawn as the mirror of arrow_right.png, and the 128 by 128 dark green felt that
# the group preview tiles (the canvas turns it into its light grey texture). The felt's
# grain is seeded, so every run writes the same picture; its noise has no structure, so
# the tile repeats without seams. Needs ImageMagick. Run from the project folder:
# sh Tools/make-hud-editor-pictures.sh
set -eu
icons=Data/Images/Icons
hud=Data/Images/Hud
mkdir -p "$icons" "$hud"

convert -size 16x16 xc:none -fill '#3B6FC4' -stroke '#1F3F7A' \
    -draw 'rectangle 2,9 4,14' -draw 'rectangle 7,5 9,14' -draw 'rectangle 12,2 14,14' \
    -strip "PNG32:$icons/hi_stat.png"
convert -size 16x16 xc:none -fill '#8A4B12' \
    -draw 'rectangle 2,2 13,4' -draw 'rectangle 7,4 9,14' -draw 'rectangle 5,13 11,14' \
    -strip "PNG32:$icons/hi_text.png"
convert -size 16x16 xc:none -fill '#6B6B00' -draw 'rectangle 1,7 14,8' \
    -fill '#A5A500' -draw 'rectangle 1,6 14,6' -draw 'rectangle 1,9 14,9' \
    -strip "PNG32:$icons/hi_hline.png"
convert -size 16x16 xc:none -fill '#FFF6C8' -stroke '#8A7A30' -draw 'polygon 2,1 10,1 13,4 13,14 2,14' \
    -stroke '#8A7A30' -draw 'line 4,6 11,6' -draw 'line 4,8 11,8' -draw 'line 4,10 11,10' -draw 'line 4,12 9,12' \
    -strip "PNG32:$icons/hi_notes.png"
convert -size 16x16 xc:none -fill '#2E7D32' -draw 'polygon 13,6 6,6 6,2 1,8 6,14 6,10 13,10' \
    -strip "PNG32:$icons/arrow_left.png"
convert -size 128x128 xc:'#0E4F22' -seed 113 -attenuate 0.35 +noise Gaussian \
    -virtual-pixel tile -blur 0x0.7 -fill '#0E4F22' -colorize 55% \
    -strip "PNG32:$hud/felt.png"

#!/bin/sh
# Draws the scroll arrows of the page button bar into Data/Images/Icons:
# button_go_back.png (pointing left) and button_go_fwd.png (pointing right), 16 by 16,
# a dark grey triangle in rows 3 to 12 (the bar asks for the part "|0,3,16,10") on a
# transparent ground. Needs ImageMagick. Run from the project folder:
# sh Tools/make-buttonbar-arrows.sh
set -eu
out=Data/Images/Icons
mkdir -p "$out"

convert -size 16x16 xc:none -fill '#505050' -stroke none \
    -draw "polygon 4,7.5 11,3 11,12" -strip "PNG32:$out/button_go_back.png"
convert -size 16x16 xc:none -fill '#505050' -stroke none \
    -draw "polygon 11,7.5 4,3 4,12" -strip "PNG32:$out/button_go_fwd.png"

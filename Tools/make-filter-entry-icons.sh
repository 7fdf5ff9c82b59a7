#!/bin/sh
# Draws the remove button of the active-filter entries into Data/Images/Icons: cross.png
# (12 by 12, a dark grey diagonal cross on a transparent ground). Needs ImageMagick. Run
# from the project folder: sh Tools/make-filter-entry-icons.sh
set -eu
out=Data/Images/Icons
mkdir -p "$out"

convert -size 12x12 xc:none -stroke '#5a5a5a' -strokewidth 2 -draw "line 2,2 9,9" -draw "line 9,2 2,9" \
    -strip "PNG32:$out/cross.png"

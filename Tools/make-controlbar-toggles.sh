#!/bin/sh
# Draws the expand/collapse toggles of the control bar's item handles into
# Data/Images/Icons: bullet_toggle_minus.png (expanded) and bullet_toggle_plus.png
# (collapsed), 16 by 16, a grey-edged white box with a dark minus or plus on a
# transparent ground. Needs ImageMagick. Run from the project folder:
# sh Tools/make-controlbar-toggles.sh
set -eu
out=Data/Images/Icons
mkdir -p "$out"

convert -size 16x16 xc:none -fill white -stroke '#7a7a7a' -draw "rectangle 3,3 12,12" \
    -stroke none -fill '#303030' -draw "rectangle 5,7 10,8" -strip "PNG32:$out/bullet_toggle_minus.png"
convert -size 16x16 xc:none -fill white -stroke '#7a7a7a' -draw "rectangle 3,3 12,12" \
    -stroke none -fill '#303030' -draw "rectangle 5,7 10,8" -draw "rectangle 7,5 8,10" \
    -strip "PNG32:$out/bullet_toggle_plus.png"

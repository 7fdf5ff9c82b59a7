#!/bin/sh
# Draws the icons of the small controls into Data/Images/Icons: chk_off.png and
# chk_on.png (16 by 16, the unchecked and checked marks of the check-mark combo box: a
# grey-edged white box, empty or with a dark green tick), help.png (16 by 16, the help
# button of a group box: a blue disc with a white question mark) and sml_wrench.png
# (16 by 16, the quick statistic chooser's configure button: a grey wrench), all on a
# transparent ground. Needs ImageMagick. Run from the project folder:
# sh Tools/make-control-icons.sh
set -eu
out=Data/Images/Icons
mkdir -p "$out"

convert -size 16x16 xc:none -fill white -stroke '#7a7a7a' -draw "rectangle 2,2 13,13" \
    -strip "PNG32:$out/chk_off.png"
convert -size 16x16 xc:none -fill white -stroke '#7a7a7a' -draw "rectangle 2,2 13,13" \
    -stroke '#1e7a1e' -strokewidth 2 -fill none -draw "polyline 4,8 7,11 12,4" \
    -strip "PNG32:$out/chk_on.png"
convert -size 16x16 xc:none -fill '#2f6fd0' -stroke none -draw "circle 7.5,7.5 7.5,0.5" \
    -fill white -stroke white -strokewidth 1.6 -draw "polyline 5,5.5 6,4 7.5,3.5 9.5,4 10,5.5 9.5,7 8,8 8,9.5" \
    -stroke none -draw "rectangle 7,11 8.6,12.6" -strip "PNG32:$out/help.png"
convert -size 16x16 xc:none -stroke '#606060' -strokewidth 3 -draw "line 4,12 10,6" \
    -stroke none -fill '#606060' -draw "circle 11,5 14,5" -fill none -stroke none \
    -draw "fill none circle 11,5 11,5" -fill none -draw "color 12,4 point" \
    -strip "PNG32:$out/sml_wrench.png"

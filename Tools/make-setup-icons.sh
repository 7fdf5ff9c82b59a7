#!/bin/sh
# Draws the icons of the setup assistant into Data/Images/Icons: switch_yes.png and
# switch_no.png (44 by 20, the yes/no switch of the site and import option pages: green
# with the knob at the right and a white tick, or grey with the knob at the left and a
# white cross) and accept.png (16 by 16, a green disc with a white tick: a step that is
# ready to run), all on a transparent ground. Needs ImageMagick. Run from the project
# folder: sh Tools/make-setup-icons.sh
set -eu
out=Data/Images/Icons
mkdir -p "$out"

convert -size 44x20 xc:none -fill '#3aa83a' -stroke none -draw "roundrectangle 0,1 43,18 9,9" \
    -fill white -draw "circle 33,9.5 33,3" \
    -stroke white -strokewidth 2.2 -fill none -draw "polyline 7,10 10.5,13.5 17,6" \
    -strip "PNG32:$out/switch_yes.png"
convert -size 44x20 xc:none -fill '#b4b4b4' -stroke none -draw "roundrectangle 0,1 43,18 9,9" \
    -fill white -draw "circle 10,9.5 10,3" \
    -stroke white -strokewidth 2.2 -draw "line 27,6 35,13" -draw "line 35,6 27,13" \
    -strip "PNG32:$out/switch_no.png"
convert -size 16x16 xc:none -fill '#2a9d3a' -stroke none -draw "circle 7.5,7.5 7.5,0.5" \
    -stroke white -strokewidth 2 -fill none -draw "polyline 4,8 6.8,10.8 11.5,5" \
    -strip "PNG32:$out/accept.png"

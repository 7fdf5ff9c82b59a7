#!/bin/sh
# Draws the web view page's navigation icons and the help-video icon into
# Data/Images/Icons: control_back.png, control_forward.png, control_reload.png and
# control_home.png (16 by 16, a green picture on a transparent ground) with their grey
# "_dis" forms for the disabled buttons, and video.png (16 by 16, a film frame with a
# white play triangle). Needs ImageMagick. Run from the project folder:
# sh Tools/make-webview-icons.sh
set -eu
out=Data/Images/Icons
mkdir -p "$out"

draw() { # name colour drawing...
    name=$1
    colour=$2
    shift 2
    convert -size 16x16 xc:none -fill "$colour" -stroke none "$@" -strip "PNG32:$out/$name.png"
}

for form in "" _dis; do
    if [ -z "$form" ]; then c='#2E7D32'; else c='#A0A0A0'; fi
    draw "control_back$form" "$c" -draw 'polygon 2,8 9,2 9,5.5 14,5.5 14,10.5 9,10.5 9,14'
    draw "control_forward$form" "$c" -draw 'polygon 14,8 7,2 7,5.5 2,5.5 2,10.5 7,10.5 7,14'
    draw "control_reload$form" "$c" \
        -fill none -stroke "$c" -strokewidth 2 -draw 'arc 2.5,2.5 13.5,13.5 -30,260' \
        -stroke none -fill "$c" -draw 'polygon 10,1 15,6 9,7'
    draw "control_home$form" "$c" -draw 'polygon 8,1.5 15,8 13,8 13,14 9.5,14 9.5,10 6.5,10 6.5,14 3,14 3,8 1,8'
done

convert -size 16x16 xc:none -fill '#1F4E8C' -stroke none -draw 'roundrectangle 0,2 15,13 2,2' \
    -fill '#DDE6F2' -draw 'rectangle 1,3 2,4' -draw 'rectangle 1,11 2,12' \
    -draw 'rectangle 13,3 14,4' -draw 'rectangle 13,11 14,12' \
    -fill white -draw 'polygon 6,5 11,7.5 6,10' -strip "PNG32:$out/video.png"

#!/bin/sh
# Draws the icons of the filter-building controls into Data/Images/Icons:
# check_nb_on.png (16 by 16, a dark green tick without a box: the mark of an active filter
# item), switch_on.png and switch_off.png (30 by 16, a rounded switch, green with the knob
# at the right or grey with the knob at the left) and the seven 24 by 24 page icons of the
# Add Filter panel's list, filters-<kind>.png (a rounded square in one colour each with a
# white funnel), all on a transparent ground. Needs ImageMagick. Run from the project
# folder: sh Tools/make-filter-icons.sh
set -eu
out=Data/Images/Icons
mkdir -p "$out"

convert -size 16x16 xc:none -stroke '#1e7a1e' -strokewidth 2.4 -fill none -draw "polyline 3,8 6.5,11.5 13,4" \
    -strip "PNG32:$out/check_nb_on.png"
convert -size 30x16 xc:none -fill '#3aa83a' -stroke none -draw "roundrectangle 0,1 29,14 7,7" \
    -fill white -draw "circle 22,7.5 22,2" -strip "PNG32:$out/switch_on.png"
convert -size 30x16 xc:none -fill '#b4b4b4' -stroke none -draw "roundrectangle 0,1 29,14 7,7" \
    -fill white -draw "circle 7,7.5 7,2" -strip "PNG32:$out/switch_off.png"

page() {
    convert -size 24x24 xc:none -fill "$2" -stroke none -draw "roundrectangle 1,1 22,22 5,5" \
        -fill white -draw "polygon 5,6 19,6 13.5,12.5 13.5,18 10.5,19.5 10.5,12.5" \
        -strip "PNG32:$out/filters-$1.png"
}
page gamedetails '#2f6fd0'
page handdetails '#2a9d5b'
page sessiondetails '#d08a2f'
page handvalues '#c0392b'
page boardtexture '#7d4fb5'
page actions '#4f6d7a'
page cyan '#1fa7b8'

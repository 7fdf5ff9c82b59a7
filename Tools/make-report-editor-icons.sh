#!/bin/sh
# Draws the buttons of the report editor's settings item and sorting dialog into
# Data/Images/Icons, each 16 by 16 on a transparent ground: disk.png (a blue floppy disk:
# save), delete.png (a red disc with a white bar: delete), drive.png (a grey drive with a
# green light: import and export) and add.png (a green plus). Needs ImageMagick. Run from
# the project folder: sh Tools/make-report-editor-icons.sh
set -eu
out=Data/Images/Icons
mkdir -p "$out"

convert -size 16x16 xc:none \
    -fill '#2f5fa8' -stroke '#1d3c6e' -strokewidth 1 -draw "roundrectangle 1,1 14,14 2,2" \
    -fill '#e8eef8' -stroke none -draw "rectangle 4,2 11,6" \
    -fill '#1d3c6e' -draw "rectangle 9,3 10,5" \
    -fill '#ffffff' -draw "rectangle 4,9 11,13" \
    -strip "PNG32:$out/disk.png"

convert -size 16x16 xc:none \
    -fill '#d03030' -stroke '#8a1414' -strokewidth 1 -draw "circle 7.5,7.5 7.5,1" \
    -fill '#ffffff' -stroke none -draw "rectangle 4,6 11,9" \
    -strip "PNG32:$out/delete.png"

convert -size 16x16 xc:none \
    -fill '#b4b4b4' -stroke '#5a5a5a' -strokewidth 1 -draw "roundrectangle 1,4 14,12 2,2" \
    -fill '#4b4b4b' -stroke none -draw "rectangle 3,9 9,10" \
    -fill '#30c030' -draw "rectangle 11,9 12,10" \
    -strip "PNG32:$out/drive.png"

convert -size 16x16 xc:none \
    -fill '#2e9a2e' -stroke '#1b601b' -strokewidth 1 -draw "rectangle 6,2 9,13" -draw "rectangle 2,6 13,9" \
    -stroke none -draw "rectangle 7,3 8,12" -draw "rectangle 3,7 12,8" \
    -strip "PNG32:$out/add.png"

#!/bin/sh
# Draws the three 48 by 48 state icons of the permissions dialog in
# Data/Images/Icons/48x48: not granted (a red disc with a cross), granted (a green disc with
# a tick) and not yet known (a grey disc with a question mark). Needs ImageMagick and the
# DejaVu fonts. Run from the project folder: sh Tools/make-permission-icons.sh
set -eu
out=Data/Images/Icons/48x48
mkdir -p "$out"

convert -size 48x48 xc:none -fill '#C62828' -stroke none -draw 'circle 24,24 24,2' \
    -stroke white -strokewidth 5 -draw 'line 16,16 32,32' -draw 'line 32,16 16,32' \
    -strip "PNG32:$out/icons8-cancel-48.png"
convert -size 48x48 xc:none -fill '#2E8B57' -stroke none -draw 'circle 24,24 24,2' \
    -fill none -stroke white -strokewidth 5 -draw 'line 14,25 21,32' -draw 'line 21,32 34,17' \
    -strip "PNG32:$out/icons8-checkmark-48.png"
convert -size 48x48 xc:none -fill '#8A8F98' -stroke none -draw 'circle 24,24 24,2' \
    -fill white -font DejaVu-Sans-Bold -pointsize 30 -gravity center -annotate +0+1 '?' \
    -strip "PNG32:$out/icons8-question-48.png"

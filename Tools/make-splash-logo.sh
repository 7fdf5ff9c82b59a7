#!/bin/sh
# Draws the splash window's logo, Data/Images/logo_vn.png: a 480 by 200 dark green card
# with rounded corners (outside them the picture is transparent, which is the splash
# window's shape), a white spade on the left and the name "Velvane 4" beside it, alone.
# Needs ImageMagick and the DejaVu fonts. Run from the project
# folder: sh Tools/make-splash-logo.sh
set -eu
out=Data/Images
mkdir -p "$out"

convert -size 480x200 xc:none \
    -fill '#0B4D1E' -stroke '#E8F1EA' -strokewidth 4 -draw 'roundrectangle 3,3 476,196 28,28' \
    -stroke none -fill white \
    -draw 'circle 68,104 68,84' -draw 'circle 104,104 104,84' \
    -draw 'polygon 50,112 86,46 122,112 86,134' \
    -draw 'polygon 86,110 100,156 72,156' \
    -font DejaVu-Sans-Bold -pointsize 58 -fill white -annotate +146+122 'Velvane 4' \
    -strip "PNG32:$out/logo_vn.png"

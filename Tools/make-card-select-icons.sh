#!/bin/sh
# Draws Data/Images/Icons/mini_asterisk.png and mini_asterisk_pressed.png (20 by 28, the
# size of the deck's "mini_" cards): the wildcard cells of the card selection grid, a
# white card with a dark asterisk, and its pressed form on a grey card. Needs ImageMagick.
# Run from the project folder: sh Tools/make-card-select-icons.sh
set -eu
icons=Data/Images/Icons
mkdir -p "$icons"
star='line 10,8 10,20 line 5,11 15,17 line 5,17 15,11'
convert -size 20x28 xc:none -fill white -stroke '#6E6E6E' -draw 'roundrectangle 0,0 19,27 3,3' \
    -fill none -stroke '#303030' -strokewidth 2 -draw "$star" -strip "PNG32:$icons/mini_asterisk.png"
convert -size 20x28 xc:none -fill '#B4B4B4' -stroke '#505050' -draw 'roundrectangle 0,0 19,27 3,3' \
    -fill none -stroke '#101010' -strokewidth 2 -draw "$star" -strip "PNG32:$icons/mini_asterisk_pressed.png"

#!/bin/sh
# Draws the pictures of the graph statistic dialog into Data/Images/Icons:
# check_nb_off.png (16 by 16, a light grey tick without a box on a transparent ground: the
# "off" mark of an option cell, beside the dark green check_nb_on.png of the filter
# icons). Needs ImageMagick. Run from the project folder: sh Tools/make-graph-icons.sh
set -eu
out=Data/Images/Icons
mkdir -p "$out"

convert -size 16x16 xc:none -stroke '#c4c4c4' -strokewidth 2.4 -fill none -draw "polyline 3,8 6.5,11.5 13,4" \
    -strip "PNG32:$out/check_nb_off.png"

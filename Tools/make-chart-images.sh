#!/bin/sh
# Draws the charts' pictures: Data/Images/Icons/zoom.png (16 by 16, a magnifying glass:
# a blue-rimmed lens with a dark handle, on a transparent ground), and the watermarks
# that every chart shows at the top of its plot area, under the data:
# Data/Images/logo_vn_watermark.png (200 by 44, a pale grey spade and "Velvane 4") and
# Data/Images/logo_vn_watermark_zoomed.png (the same with "(zoomed)" after it, 320 by 44),
# both on a transparent ground and light enough (no channel below 200) that lines and
# the luck chart's curve scan never take them for data. Needs ImageMagick and the DejaVu
# fonts. Run from the project folder: sh Tools/make-chart-images.sh
set -eu
icons=Data/Images/Icons
images=Data/Images
mkdir -p "$icons" "$images"

convert -size 16x16 xc:none \
    -stroke '#3A3A3A' -strokewidth 3 -draw 'line 10,10 14,14' \
    -stroke '#2F6DB5' -strokewidth 2 -fill '#DCEBFA' -draw 'circle 6,6 6,1' \
    -strip "PNG32:$icons/zoom.png"

watermark() {
    convert -size "$1"x44 xc:none -fill '#DADADA' \
        -draw 'circle 13,20 13,13' -draw 'circle 25,20 25,13' \
        -draw 'polygon 7,23 19,4 31,23 19,31' -draw 'polygon 19,26 24,40 14,40' \
        -font DejaVu-Sans-Bold -pointsize 24 -annotate +40+31 "$2" \
        -strip "PNG32:$images/$3"
}
watermark 200 'Velvane 4' logo_vn_watermark.png
watermark 320 'Velvane 4 (zoomed)' logo_vn_watermark_zoomed.png

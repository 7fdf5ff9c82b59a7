#!/bin/sh
# Draws the import icons of Data/Images/Icons: the three states of the import status
# icons (import_none.png, import_auto.png, import_manual.png, 16 by 16), the error and
# warning marks of the import error list (exclamation.png, warning.png, 16 by 16) and the
# site pictures of the registered sites (site_<id>.png, 16 by 16). Needs ImageMagick and
# the DejaVu fonts. Run from the project folder: sh Tools/make-import-icons.sh
set -eu
out=Data/Images/Icons
mkdir -p "$out"

# disc COLOUR GLYPH GLYPHCOLOUR POINTSIZE FILE
disc() {
    convert -size 16x16 xc:none -fill "$1" -stroke none -draw "circle 8,8 8,1" \
        -fill "$3" -font DejaVu-Sans-Bold -pointsize "$4" -gravity center -annotate +0+0 "$2" \
        -strip "PNG32:$out/$5"
}

# badge COLOUR TEXT FILE: a rounded square with a short site mark
badge() {
    convert -size 16x16 xc:none -fill "$1" -stroke none -draw "roundrectangle 0,0 15,15 3,3" \
        -fill white -font DejaVu-Sans-Bold -pointsize 7 -gravity center -annotate +0+0 "$2" \
        -strip "PNG32:$out/$3"
}

# Not importing: a grey disc with a bar; while playing: a green disc with a play mark;
# from disk or e-mail: a blue disc with a down arrow.
disc '#9E9E9E' '-' white 12 import_none.png
convert -size 16x16 xc:none -fill '#2E8B57' -stroke none -draw "circle 8,8 8,1" \
    -fill white -draw "polygon 6,4 12,8 6,12" -strip "PNG32:$out/import_auto.png"
convert -size 16x16 xc:none -fill '#2F6FD0' -stroke none -draw "circle 8,8 8,1" \
    -fill white -draw "polygon 4,8 12,8 8,12" -draw "rectangle 7,3 9,8" -strip "PNG32:$out/import_manual.png"

disc '#C62828' '!' white 12 exclamation.png
convert -size 16x16 xc:none -fill '#F2B01E' -stroke '#B07800' -strokewidth 1 \
    -draw "polygon 8,1 14,14 1,14" -stroke none \
    -fill black -font DejaVu-Sans-Bold -pointsize 11 -gravity center -annotate +0+1 '!' \
    -strip "PNG32:$out/warning.png"

badge '#B71C1C' PS site_100.png
badge '#C2185B' PSi site_110.png
badge '#546E7A' OHH site_3000.png

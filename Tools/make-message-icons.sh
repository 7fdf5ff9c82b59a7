#!/bin/sh
# Draws the message icons of Data/Images/Icons: msg_*.png (32 by 32, the message dialog)
# and msgmini_*.png (16 by 16, small notifications). Needs ImageMagick and the DejaVu
# fonts. Run from the project folder: sh Tools/make-message-icons.sh
set -eu
out=Data/Images/Icons
mkdir -p "$out"

# disc SIZE COLOUR GLYPH GLYPHCOLOUR POINTSIZE FILE
disc() {
    r=$(($1 / 2))
    convert -size "$1x$1" xc:none -fill "$2" -stroke none -draw "circle $r,$r $r,1" \
        -fill "$4" -font DejaVu-Sans-Bold -pointsize "$5" -gravity center -annotate +0+0 "$3" \
        -strip "PNG32:$out/$6"
}

# triangle SIZE POINTSIZE FILE
triangle() {
    s=$1
    m=$((s / 2))
    convert -size "${s}x${s}" xc:none -fill '#F2B01E' -stroke '#B07800' -strokewidth 1 \
        -draw "polygon $m,1 $((s - 2)),$((s - 2)) 1,$((s - 2))" -stroke none \
        -fill black -font DejaVu-Sans-Bold -pointsize "$2" -gravity center -annotate +0+1 '!' \
        -strip "PNG32:$out/$3"
}

disc 32 '#2F6FD0' i white 22 msg_info.png
disc 32 '#C62828' x white 22 msg_error.png
disc 32 '#2E8B57' '?' white 22 msg_question.png
triangle 32 20 msg_exclamation.png
disc 16 '#2F6FD0' i white 12 msgmini_info.png
disc 16 '#C62828' x white 12 msgmini_error.png
triangle 16 11 msgmini_exclamation.png

#!/bin/sh
# Draws the shipped Default replayer theme into Data/Themes/Default/Replayer: the layout file
# Replayer.xml and its images (a 1280 by 720 background, the oval table, seat plates,
# dealer button, face-down cards, 15 chips and the nine playback buttons), the two built-in
# watermark badges (228 by 80, written as Base64 into Src/Gui/Replayer/ReplayerWatermarks.cpp)
# and the hand navigation and note icons of the replayer window in Data/Images/Icons.
# Needs ImageMagick, awk, base64 and the DejaVu fonts. Run from the project folder:
# sh Tools/make-replayer-theme.sh
set -eu
out=Data/Themes/Default/Replayer
icons=Data/Images/Icons
mkdir -p "$out" "$icons"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

# ---- Background and table -------------------------------------------------------------------
# The background is the natural size of the table window and the frame of the video (16:9).
convert -size 1280x720 radial-gradient:'#2E3440'-'#101317' -strip "PNG24:$out/background.png"
# The table image covers the whole background (drawn at 0,0), transparent outside the rail,
# so the watermark is kept inside the frame.
convert -size 1280x720 xc:none \
    -fill '#00000060' -draw 'ellipse 640,342 548,268 0,360' \
    -fill '#4E342E' -draw 'ellipse 640,330 548,268 0,360' \
    -fill '#6D4C41' -draw 'ellipse 640,330 530,250 0,360' \
    -fill '#1B5E20' -draw 'ellipse 640,330 500,222 0,360' \
    -fill '#237A2C' -draw 'ellipse 640,326 470,196 0,360' \
    -fill none -stroke '#2E8B3A' -strokewidth 2 -draw 'ellipse 640,330 420,160 0,360' \
    -strip "PNG32:$out/table.png"

# ---- Seat plates, dealer button, face-down cards -------------------------------------------
convert -size 164x56 xc:none -fill '#202020E6' -stroke '#9E9E9E' -strokewidth 2 \
    -draw 'roundrectangle 1,1 162,54 12,12' -strip "PNG32:$out/seat.png"
convert -size 164x56 xc:none -fill '#3A2F0BE6' -stroke '#FFC107' -strokewidth 3 \
    -draw 'roundrectangle 1,1 162,54 12,12' -strip "PNG32:$out/seat_active.png"
convert -size 164x56 xc:none -fill '#20202080' -stroke '#616161' -strokewidth 1 \
    -draw 'roundrectangle 1,1 162,54 12,12' -strip "PNG32:$out/seat_empty.png"
convert -size 26x26 xc:none -fill white -stroke '#424242' -strokewidth 1 -draw 'circle 13,13 13,1' \
    -stroke none -fill '#212121' -font DejaVu-Sans-Bold -pointsize 14 -gravity center -annotate +0+0 'D' \
    -strip "PNG32:$out/dealer.png"
# One card back, 40 by 60, then two and four of them fanned.
convert -size 40x60 xc:none -fill white -stroke '#424242' -strokewidth 1 -draw 'roundrectangle 0,0 39,59 5,5' \
    -stroke none -fill '#1565C0' -draw 'roundrectangle 3,3 36,56 3,3' \
    -fill '#42A5F5' -draw 'line 3,3 36,56' -draw 'line 36,3 3,56' "$tmp/back.png"
convert -size 64x60 xc:none "$tmp/back.png" -geometry +0+0 -composite "$tmp/back.png" -geometry +24+0 -composite \
    -strip "PNG32:$out/downcards2.png"
convert -size 100x60 xc:none "$tmp/back.png" -geometry +0+0 -composite "$tmp/back.png" -geometry +20+0 -composite \
    "$tmp/back.png" -geometry +40+0 -composite "$tmp/back.png" -geometry +60+0 -composite \
    -strip "PNG32:$out/downcards4.png"

# ---- Chips: 15 denominations, 22 by 22 ------------------------------------------------------
chip() { # value colour
    convert -size 22x22 xc:none -fill "$2" -stroke '#212121' -strokewidth 1 -draw 'circle 11,11 11,1' \
        -fill none -stroke white -strokewidth 2 -draw 'stroke-dasharray 4 4 circle 11,11 11,4' \
        -strip "PNG32:$out/chip_$1.png"
}
chip 0.01 '#BDBDBD'
chip 0.05 '#F48FB1'
chip 0.25 '#FFEB3B'
chip 1 '#FAFAFA'
chip 5 '#E53935'
chip 25 '#43A047'
chip 100 '#212121'
chip 500 '#8E24AA'
chip 1000 '#FB8C00'
chip 5000 '#6D4C41'
chip 25000 '#1E88E5'
chip 100000 '#00ACC1'
chip 500000 '#C0CA33'
chip 1000000 '#5E35B1'
chip 5000000 '#D81B60'

# ---- Playback buttons, 44 by 44, normal and pressed -----------------------------------------
button() { # which draw-arguments...
    which=$1
    shift
    convert -size 44x44 xc:none -fill '#37474F' -stroke '#B0BEC5' -strokewidth 2 \
        -draw 'roundrectangle 1,1 42,42 8,8' -stroke none -fill white "$@" -strip "PNG32:$out/btn_$which.png"
    convert -size 44x44 xc:none -fill '#FFB300' -stroke '#FFE082' -strokewidth 2 \
        -draw 'roundrectangle 1,1 42,42 8,8' -stroke none -fill '#212121' "$@" -strip "PNG32:$out/btn_${which}_pressed.png"
}
letter() { # which letter
    button "$1" -font DejaVu-Sans-Bold -pointsize 22 -gravity center -annotate +0+0 "$2"
}
button play -draw 'polygon 16,12 32,22 16,32'
button pause -draw 'rectangle 14,12 19,32' -draw 'rectangle 25,12 30,32'
button beginning -draw 'rectangle 11,12 14,32' -draw 'polygon 24,12 15,22 24,32' -draw 'polygon 33,12 24,22 33,32'
button back -draw 'polygon 28,12 15,22 28,32'
button forward -draw 'polygon 16,12 29,22 16,32'
button end -draw 'polygon 11,12 20,22 11,32' -draw 'polygon 20,12 29,22 20,32' -draw 'rectangle 30,12 33,32'
letter flop F
letter turn T
letter river R

# ---- Watermark badges, 228 by 80, embedded in the program -----------------------------------
badge() { # file lettering plate
    convert -size 228x80 xc:none -fill "$3" -draw 'roundrectangle 0,0 227,79 14,14' \
        -fill '#2E7D32' -draw 'circle 40,40 40,14' -fill white -draw 'polygon 28,28 40,54 52,28 46,28 40,42 34,28' \
        -fill "$2" -font DejaVu-Sans -pointsize 13 -annotate +76+30 'powered by' \
        -font DejaVu-Sans-Bold -pointsize 26 -annotate +76+60 'Velvane 4' -strip "PNG32:$1"
}
badge "$tmp/dark.png" '#1A1A1A' '#FFFFFFB0'
badge "$tmp/light.png" '#F5F5F5' '#000000A0'
{
    echo '// Written by Tools/make-replayer-theme.sh: do not edit.'
    echo '#include "Gui/Replayer/ReplayerWatermarks.h"'
    echo
    echo 'const char* replayerWatermarkDarkBase64()'
    echo '{'
    echo '    return'
    base64 -w 96 "$tmp/dark.png" | sed 's/^/        "/; s/$/"/'
    echo '        ;'
    echo '}'
    echo
    echo 'const char* replayerWatermarkLightBase64()'
    echo '{'
    echo '    return'
    base64 -w 96 "$tmp/light.png" | sed 's/^/        "/; s/$/"/'
    echo '        ;'
    echo '}'
} >Src/Gui/Replayer/ReplayerWatermarks.cpp

# ---- Icons of the replayer window -----------------------------------------------------------
convert -size 16x16 xc:none -fill '#505050' -stroke none -draw 'rectangle 3,3 4,12' \
    -draw 'polygon 5,7.5 12,3 12,12' -strip "PNG32:$icons/button_go_begin.png"
convert -size 16x16 xc:none -fill '#505050' -stroke none -draw 'rectangle 11,3 12,12' \
    -draw 'polygon 10,7.5 3,3 3,12' -strip "PNG32:$icons/button_go_end.png"
for name in begin back fwd end; do
    convert "$icons/button_go_$name.png" -channel RGB -fill '#B8B8B8' -colorize 100 +channel \
        -strip "PNG32:$icons/button_go_${name}_dis.png"
done
note() { # file paper pencil
    convert -size 16x16 xc:none -fill "$2" -stroke '#757575' -strokewidth 1 -draw 'rectangle 2,1 12,14' \
        -stroke '#9E9E9E' -draw 'line 4,5 10,5' -draw 'line 4,8 10,8' -draw 'line 4,11 8,11' \
        -stroke "$3" -strokewidth 2 -draw 'line 14,4 9,12' -strip "PNG32:$1"
}
note "$icons/note_hi.png" '#FFF59D' '#E65100'
note "$icons/note_lo.png" '#EEEEEE' '#9E9E9E'

# ---- The layout file ------------------------------------------------------------------------
# Seats sit on an ellipse round the table centre (640, 330), seat 1 at the bottom, the
# others clockwise. Each seat's texts, cards, bet and dealer button are placed from its
# centre point: the cards towards the table centre, the bet further in and the dealer button
# beside the cards, the ICM icon (Tools/make-icm-seat-icons.sh) at the plate's upper right. The
# empty plate is drawn first at every seat, the player's plate over it.
layout() { # count
    awk -v n="$1" 'BEGIN {
        pi = 3.14159265358979; cx = 640; cy = 330; rx = 548; ry = 262
        printf "    <layout count=\"%d\">\n", n
        for (k = 0; k < n; ++k) {
            a = pi / 2 + 2 * pi * k / n
            if (n == 2) a = pi / 2 + pi * k
            x = int(cx + rx * cos(a) + 0.5); y = int(cy + ry * sin(a) + 0.5)
            if (y > 640) y = 640
            if (y < 62) y = 62
            dx = cx - x; dy = cy - y; d = sqrt(dx * dx + dy * dy); ux = dx / d; uy = dy / d
            hx = int(x + ux * 150 + 0.5); hy = int(y + uy * 82 + 0.5)
            px = -uy; py = ux
            # Bets of the lower half stand on their place, those of the upper half hang from it.
            lower = y > cy
            f = lower ? 0.52 : 0.42
            bx = int(x + dx * f + 0.5); by = int(y + dy * f + 0.5)
            betalign = lower ? "center|bottom" : "center"
            ox = int(hx - px * 62 + 0.5); oy = int(hy - py * 62 + 0.5)
            printf "      <seat>\n"
            printf "        <img normal=\"seat_empty.png\" active=\"seat_empty.png\" position=\"%d,%d\" showempty=\"true\"/>\n", x - 82, y - 28
            printf "        <img normal=\"seat.png\" active=\"seat_active.png\" position=\"%d,%d\"/>\n", x - 82, y - 28
            printf "        <name position=\"%d,%d\" align=\"center\" color=\"FFFFFF\" coloractive=\"FFE082\" maxwidth=\"150\"/>\n", x, y - 25
            printf "        <stack position=\"%d,%d\" align=\"center\" color=\"C8E6C9\" coloractive=\"FFFFFF\"/>\n", x, y + 2
            printf "        <winpercent position=\"%d,%d\" align=\"center\" color=\"FFD54F\"/>\n", x, y + 30
            printf "        <dealer img=\"dealer.png\" position=\"%d,%d\"/>\n", ox - 13, oy - 13
            printf "        <downcards img2=\"downcards2.png\" position2=\"%d,%d\" scale2=\"1\" img4=\"downcards4.png\" position4=\"%d,%d\" scale4=\"1\"/>\n", hx - 32, hy - 30, hx - 50, hy - 30
            printf "        <cardsholdem type=\"sidebyside\" typeval=\"0\" position=\"%d,%d\" scale=\"0.8\"/>\n", hx, hy
            printf "        <cardsomaha type=\"layered\" typeval=\"22\" position=\"%d,%d\" scale=\"0.8\"/>\n", hx, hy
            printf "        <bet position=\"%d,%d\" align=\"%s\" color=\"FFFFFF\"/>\n", bx, by, betalign
            printf "        <icm normal=\"icm.png\" pressed=\"icm_pressed.png\" position=\"%d,%d\"/>\n", x + 70, y - 44
            printf "      </seat>\n"
        }
        printf "    </layout>\n"
    }'
}
{
    echo '<?xml version="1.0" encoding="UTF-8"?>'
    echo '<replayer>'
    echo '  <background>background.png</background>'
    echo '  <table img="table.png" position="0,0"/>'
    echo '  <chips>'
    for v in 0.01 0.05 0.25 1 5 25 100 500 1000 5000 25000 100000 500000 1000000 5000000; do
        echo "    <chip value=\"$v\" img=\"chip_$v.png\"/>"
    done
    echo '  </chips>'
    echo '  <board position="507,285" scale="1"/>'
    echo '  <pot position="560,392" align="center" color="FFFFFF"/>'
    echo '  <rake position="720,392" align="center"/>'
    echo '  <odds position="640,674" align="center" fontface="DejaVu Sans" fontsize="11" fontbold="false" color="E0E0E0"/>'
    echo '  <totalpot position="640,648" align="center" fontface="DejaVu Sans" fontsize="12" fontbold="true" color="FFFFFF"/>'
    echo '  <actiontxt position="8,600" size="330,112"/>'
    echo '  <watermark position="1150,8" color="white" scale="0.5"/>'
    echo '  <icm_popup position="8,8"/>'
    echo '  <seats>'
    echo '    <font which="names" face="DejaVu Sans" size="10" bold="true"/>'
    echo '    <font which="stacks" face="DejaVu Sans" size="10" bold="false"/>'
    layout 2
    layout 6
    layout 9
    layout 10
    echo '  </seats>'
    echo '  <handReplayer>'
    x=756
    for b in beginning back play pause forward end flop turn river; do
        echo "    <button which=\"$b\" normal=\"btn_$b.png\" pressed=\"btn_${b}_pressed.png\" position=\"$x,666\"/>"
        x=$((x + 58))
    done
    echo '  </handReplayer>'
    echo '</replayer>'
} >"$out/Replayer.xml"

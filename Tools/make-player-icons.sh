#!/bin/sh
# Draws the pictures of the player chooser's alias button, the Auto Rate rule buttons and
# the fifteen Auto Rate rating marks into Data/Images/Icons, each 16 by 16 on a
# transparent ground. Needs ImageMagick. Run from the project folder:
# sh Tools/make-player-icons.sh
#
#   player_notfound.png            a grey head and shoulders with a red stroke through them
#   player_noalias.png (_disabled) a blue head and shoulders (grey when disabled)
#   player_aliased.png (_disabled) two overlapping heads, blue and green (grey when disabled)
#   sml_add.png                    a green plus
#   sml_del.png (_disabled)        a red minus bar (grey when disabled)
#   sml_disk.png (_disabled)       a blue floppy disk (grey when disabled)
#   ar_1.png .. ar_15.png          one mark per default description: 1 Fishy (a blue fish),
#       2 Good Player (a gold star), 3 Happy (a yellow smiling face), 4 Sad (a pale blue
#       frowning face), 5 Watch Out (an orange warning triangle), 6 Bomb (a black bomb with
#       a lit fuse), 7 Gambler (a red die), 8 Rock (a grey stone), 9 Loose/Aggressive (a red
#       diamond), 10 Not Sure Yet (a grey disc with a question mark), 11 Calling Station (a
#       purple ring), 12 Tight/Passive (a teal square), 13 Loose/Passive (a pink disc),
#       14 Tight/Aggressive (a dark red triangle pointing up), 15 Inebriated (an amber glass)
set -eu
out=Data/Images/Icons
mkdir -p "$out"

person() { # fill, stroke, file
    convert -size 16x16 xc:none \
        -fill "$1" -stroke "$2" -strokewidth 1 -draw "circle 7.5,4.5 7.5,1.5" \
        -draw "roundrectangle 2,9 13,15 4,4" \
        -strip "PNG32:$out/$3"
}
person '#4a7fd0' '#23457e' player_noalias.png
person '#b8b8b8' '#808080' player_noalias_disabled.png
convert -size 16x16 xc:none \
    -fill '#c8c8c8' -stroke '#8a8a8a' -strokewidth 1 -draw "circle 7.5,4.5 7.5,1.5" \
    -draw "roundrectangle 2,9 13,15 4,4" \
    -stroke '#d02020' -strokewidth 2 -draw "line 2,14 14,2" \
    -strip "PNG32:$out/player_notfound.png"

pair() { # back fill, front fill, stroke, file
    convert -size 16x16 xc:none \
        -fill "$1" -stroke "$3" -strokewidth 1 -draw "circle 10.5,3.5 10.5,1" -draw "roundrectangle 7,7 15,13 3,3" \
        -fill "$2" -draw "circle 5.5,6.5 5.5,4" -draw "roundrectangle 1,10 10,15 3,3" \
        -strip "PNG32:$out/$4"
}
pair '#4aa84a' '#4a7fd0' '#23457e' player_aliased.png
pair '#c8c8c8' '#a8a8a8' '#7a7a7a' player_aliased_disabled.png

convert -size 16x16 xc:none \
    -fill '#2e9a2e' -stroke '#1b601b' -strokewidth 1 -draw "rectangle 6,2 9,13" -draw "rectangle 2,6 13,9" \
    -stroke none -draw "rectangle 7,3 8,12" -draw "rectangle 3,7 12,8" \
    -strip "PNG32:$out/sml_add.png"
minus() { # fill, stroke, file
    convert -size 16x16 xc:none -fill "$1" -stroke "$2" -strokewidth 1 -draw "rectangle 2,6 13,9" \
        -strip "PNG32:$out/$3"
}
minus '#d03030' '#8a1414' sml_del.png
minus '#c0c0c0' '#8a8a8a' sml_del_disabled.png
disk() { # body, edge, label, file
    convert -size 16x16 xc:none \
        -fill "$1" -stroke "$2" -strokewidth 1 -draw "roundrectangle 1,1 14,14 2,2" \
        -fill "$3" -stroke none -draw "rectangle 4,2 11,6" \
        -fill "$2" -draw "rectangle 9,3 10,5" \
        -fill '#ffffff' -draw "rectangle 4,9 11,13" \
        -strip "PNG32:$out/$4"
}
disk '#2f5fa8' '#1d3c6e' '#e8eef8' sml_disk.png
disk '#b0b0b0' '#7a7a7a' '#eeeeee' sml_disk_disabled.png

mark() { # number, drawing arguments...
    n=$1
    shift
    convert -size 16x16 xc:none "$@" -strip "PNG32:$out/ar_$n.png"
}
mark 1 -fill '#3a78d8' -stroke '#1c3f78' -strokewidth 1 -draw "ellipse 6.5,8 5,3.5 0,360" \
    -draw "polygon 11,8 15,4 15,12" -fill '#ffffff' -stroke none -draw "point 4,7"
mark 2 -fill '#f2c21b' -stroke '#a07a00' -strokewidth 1 \
    -draw "polygon 8,1 10,6 15,6 11,9 12.5,14.5 8,11.5 3.5,14.5 5,9 1,6 6,6"
mark 3 -fill '#ffd93a' -stroke '#b08a00' -strokewidth 1 -draw "circle 7.5,7.5 7.5,1" \
    -fill '#3a2a00' -stroke none -draw "rectangle 5,5 6,6" -draw "rectangle 9,5 10,6" \
    -fill none -stroke '#3a2a00' -draw "arc 4,6 11,12 20,160"
mark 4 -fill '#9cc4e8' -stroke '#4a6f95' -strokewidth 1 -draw "circle 7.5,7.5 7.5,1" \
    -fill '#1f3550' -stroke none -draw "rectangle 5,5 6,6" -draw "rectangle 9,5 10,6" \
    -fill none -stroke '#1f3550' -draw "arc 4,9 11,14 200,340"
mark 5 -fill '#ff9a1a' -stroke '#a55a00' -strokewidth 1 -draw "polygon 7.5,1 15,14 0,14" \
    -fill '#3a2000' -stroke none -draw "rectangle 7,5 8,9" -draw "rectangle 7,11 8,12"
mark 6 -fill '#2a2a2a' -stroke '#000000' -strokewidth 1 -draw "circle 7,9.5 7,4.5" \
    -stroke '#8a6a3a' -draw "line 10,5 12,2" -fill '#ff5a00' -stroke none -draw "circle 13,1.5 13,0.5" \
    -fill '#ffffff' -draw "point 5,8"
mark 7 -fill '#d42a2a' -stroke '#7a1010' -strokewidth 1 -draw "roundrectangle 1,1 14,14 3,3" \
    -fill '#ffffff' -stroke none -draw "circle 4.5,4.5 4.5,3" -draw "circle 7.5,7.5 7.5,6" \
    -draw "circle 10.5,10.5 10.5,9"
mark 8 -fill '#8a8a8a' -stroke '#4a4a4a' -strokewidth 1 -draw "polygon 2,13 1,8 4,3 10,2 14,6 15,12 10,14" \
    -fill '#b0b0b0' -stroke none -draw "polygon 5,5 9,4 11,7 7,8"
mark 9 -fill '#e0301e' -stroke '#801408' -strokewidth 1 -draw "polygon 7.5,0.5 14.5,7.5 7.5,14.5 0.5,7.5"
mark 10 -fill '#9a9a9a' -stroke '#5a5a5a' -strokewidth 1 -draw "circle 7.5,7.5 7.5,1" \
    -fill none -stroke '#ffffff' -strokewidth 2 -draw "arc 5,3 10,8 180,360" -draw "line 10,6 7.5,8.5" \
    -draw "line 7.5,8.5 7.5,10" -fill '#ffffff' -stroke none -draw "rectangle 7,12 8,13"
mark 11 -fill none -stroke '#7a3ab0' -strokewidth 3 -draw "circle 7.5,7.5 7.5,2.5"
mark 12 -fill '#1fa098' -stroke '#0c5a55' -strokewidth 1 -draw "rectangle 2,2 13,13"
mark 13 -fill '#f07ab8' -stroke '#a03a70' -strokewidth 1 -draw "circle 7.5,7.5 7.5,1.5"
mark 14 -fill '#8a1010' -stroke '#4a0000' -strokewidth 1 -draw "polygon 7.5,1 14.5,14 0.5,14"
mark 15 -fill '#f0a830' -stroke '#8a5a00' -strokewidth 1 -draw "polygon 2,2 13,2 8.5,8 8.5,12 11,14 4,14 6.5,12 6.5,8" \
    -fill '#fff2c0' -stroke none -draw "polygon 4,3 11,3 9,5 6,5"

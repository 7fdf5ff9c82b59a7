#!/bin/sh
# Draws the HUD program's pictures: the filter icon of a stat panel in Data/Images/Hud
# (16 by 16, a white funnel on a grey rounded square, orange while a filter option is
# active), and the card sheet of the shipped Default deck, Data/Themes/Default/Deck/
# cards-4.png: 13 columns by 4 rows of 50 by 90 cards, ranks 2 to A from the left, suits
# clubs, diamonds, hearts, spades from the top, in the four-colour deck (green clubs, blue
# diamonds, red hearts, black spades). Needs ImageMagick and the DejaVu fonts. Run from the
# project folder: sh Tools/make-hud-pictures.sh
set -eu
hud=Data/Images/Hud
deck=Data/Themes/Default/Deck
mkdir -p "$hud" "$deck"

funnel() {
    convert -size 16x16 xc:none -fill "$1" -draw 'roundrectangle 0,0 15,15 3,3' \
        -fill white -draw 'polygon 3,4 12,4 9,8 9,12 6,13 6,8' \
        -strip "PNG32:$hud/$2"
}
funnel '#6B6B6B' filter.png
funnel '#E07B00' filter_on.png

ranks='2 3 4 5 6 7 8 9 T J Q K A'
draw=""
row=0
for suit in c d h s; do
    case $suit in
    c) colour='#1B7F2A'; mark='♣' ;;
    d) colour='#1F4FC4'; mark='♦' ;;
    h) colour='#C62828'; mark='♥' ;;
    s) colour='#111111'; mark='♠' ;;
    esac
    column=0
    for rank in $ranks; do
        x=$((column * 50))
        y=$((row * 90))
        draw="$draw -fill white -stroke '#9E9E9E' -draw \"roundrectangle $((x + 1)),$((y + 1)) $((x + 48)),$((y + 88)) 5,5\""
        draw="$draw -stroke none -fill '$colour' -pointsize 26 -annotate +$((x + 7))+$((y + 31)) \"$rank\""
        draw="$draw -pointsize 34 -annotate +$((x + 12))+$((y + 76)) \"$mark\""
        column=$((column + 1))
    done
    row=$((row + 1))
done
eval convert -size 650x360 xc:none -font DejaVu-Sans-Bold $draw -strip "PNG32:$deck/cards-4.png"

# The notes icon of a player panel (12 by 12, a light note sheet with a folded corner and
# three lines: the item tints it by rating), and the table menu icon in its three states
# (20 by 20: the HUD on, the replayer's HUD, the HUD off).
convert -size 12x12 xc:none -fill '#F2F2F2' -stroke '#7A7A7A' -draw 'polygon 1,0 8,0 10,2 10,11 1,11' \
    -stroke '#7A7A7A' -draw 'line 3,4 8,4' -draw 'line 3,6 8,6' -draw 'line 3,8 7,8' \
    -strip "PNG32:$hud/notes-n.png"
menuicon() {
    convert -size 20x20 xc:none -fill "$1" -stroke '#202020' -draw 'roundrectangle 0,0 19,19 4,4' \
        -stroke none -fill white -draw 'rectangle 4,5 15,6' -draw 'rectangle 4,9 15,10' -draw 'rectangle 4,13 15,14' \
        -strip "PNG32:$hud/$2"
}
menuicon '#2E7D32' hud_main.png
menuicon '#1565C0' hud_replayer.png
menuicon '#757575' hud_off.png

# The viewer's and the notes dialog's small icons (16 by 16): previous and next hand, the
# tag mark, and the replay arrow of an outside application's note.
icons=Data/Images/Icons
mkdir -p "$icons"
convert -size 16x16 xc:none -fill '#303030' -draw 'polygon 11,2 11,13 4,8' -strip "PNG32:$icons/direction_prev.png"
convert -size 16x16 xc:none -fill '#303030' -draw 'polygon 4,2 4,13 11,8' -strip "PNG32:$icons/direction_next.png"
convert -size 16x16 xc:none -fill '#F4C20D' -stroke '#8A6D00' -draw 'polygon 1,4 10,4 14,8 10,12 1,12' \
    -fill white -stroke none -draw 'circle 4,8 5,8' -strip "PNG32:$icons/tag_yellow.png"
convert -size 16x16 xc:none -fill '#2E7D32' -draw 'polygon 2,6 9,6 9,2 14,8 9,14 9,10 2,10' \
    -strip "PNG32:$icons/arrow_right.png"

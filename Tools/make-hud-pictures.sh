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

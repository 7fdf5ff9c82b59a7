#!/bin/sh
# Draws the pictures of the hand view (Gui/HandViews): the card images the HTML form of a
# hand names in the Default deck, Data/Themes/Default/Deck/card_<card>.png (50 by 90, cut
# from the deck's sheet cards-4.png) and mini_<card>.png (20 by 28: the rank over the suit
# mark in the four-colour deck on a white rounded card), for the 52 cards "2c" to "As";
# and the copy buttons' icons in Data/Images/Icons (16 by 16): hf_rich.png (plain-text
# copy: a page with lines), hf_forums.png (forum copy: a speech bubble) and hf_text.png
# (the site's own text: a page with "TXT"). Needs ImageMagick and the DejaVu fonts. Run
# from the project folder after make-hud-pictures.sh: sh Tools/make-hand-view-pictures.sh
set -eu
deck=Data/Themes/Default/Deck
icons=Data/Images/Icons
mkdir -p "$deck" "$icons"

row=0
for suit in c d h s; do
    case $suit in
    c) colour='#1B7F2A'; mark='♣' ;;
    d) colour='#1F4FC4'; mark='♦' ;;
    h) colour='#C62828'; mark='♥' ;;
    s) colour='#111111'; mark='♠' ;;
    esac
    column=0
    for rank in 2 3 4 5 6 7 8 9 T J Q K A; do
        convert "$deck/cards-4.png" -crop "50x90+$((column * 50))+$((row * 90))" +repage \
            -strip "PNG32:$deck/card_$rank$suit.png"
        convert -size 20x28 xc:none -fill white -stroke '#9E9E9E' -draw 'roundrectangle 0,0 19,27 3,3' \
            -stroke none -fill "$colour" -font DejaVu-Sans-Bold -pointsize 12 -gravity north -annotate +0+1 "$rank" \
            -pointsize 12 -gravity south -annotate +0+1 "$mark" -strip "PNG32:$deck/mini_$rank$suit.png"
        column=$((column + 1))
    done
    row=$((row + 1))
done

convert -size 16x16 xc:none -fill white -stroke '#5A5A5A' -draw 'polygon 2,0 10,0 13,3 13,15 2,15' \
    -stroke '#2F6FD0' -draw 'line 4,5 11,5' -draw 'line 4,8 11,8' -draw 'line 4,11 9,11' \
    -strip "PNG32:$icons/hf_rich.png"
convert -size 16x16 xc:none -fill '#2E8B57' -stroke none -draw 'roundrectangle 0,1 15,11 3,3' \
    -draw 'polygon 3,10 7,10 3,14' -fill white -draw 'rectangle 3,4 12,5' -draw 'rectangle 3,7 10,8' \
    -strip "PNG32:$icons/hf_forums.png"
convert -size 16x16 xc:none -fill white -stroke '#5A5A5A' -draw 'polygon 2,0 10,0 13,3 13,15 2,15' \
    -stroke none -fill '#B71C1C' -font DejaVu-Sans-Bold -pointsize 5 -gravity center -annotate +0+1 'TXT' \
    -strip "PNG32:$icons/hf_text.png"

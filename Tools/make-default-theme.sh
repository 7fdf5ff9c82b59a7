#!/bin/sh
# Draws the preview pictures of the shipped Default theme in Data/Themes/Default: the deck
# preview (a row of four cards, one per suit colour, on green felt) and the replayer
# preview (an oval table on a dark ground). Both fit the 480 by 300 preview of the themes
# dialog. Needs ImageMagick and the DejaVu fonts. Run from the project folder:
# sh Tools/make-default-theme.sh
set -eu
out=Data/Themes/Default
mkdir -p "$out/Deck" "$out/Replayer"

convert -size 440x260 xc:'#1E6B3A' -stroke '#333333' -strokewidth 2 \
    -fill white -draw 'roundrectangle 30,50 120,190 8,8' -draw 'roundrectangle 130,50 220,190 8,8' \
    -draw 'roundrectangle 230,50 320,190 8,8' -draw 'roundrectangle 330,50 420,190 8,8' \
    -stroke none -font DejaVu-Sans-Bold -pointsize 40 \
    -fill '#111111' -annotate +50+140 'As' -fill '#C62828' -annotate +150+140 'Kh' \
    -fill '#1565C0' -annotate +250+140 'Qd' -fill '#2E7D32' -annotate +350+140 'Jc' \
    -strip "PNG32:$out/Deck/cardsscreenshot.png"
convert -size 440x260 xc:'#202428' -fill '#5D4037' -stroke none -draw 'ellipse 220,130 200,110 0,360' \
    -fill '#1E6B3A' -draw 'ellipse 220,130 180,92 0,360' \
    -fill white -font DejaVu-Sans-Bold -pointsize 22 -gravity center -annotate +0+0 'Velvane 4' \
    -strip "PNG32:$out/Replayer/handscreenshot.png"

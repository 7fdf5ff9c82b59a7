#!/bin/sh
# Draws Data/Images/Icons/tag_grey.png (16 by 16): the tag mark in grey, shown by the hand
# lists' tag choice for a tag that is not set; the same shape as tag_yellow.png. Needs
# ImageMagick. Run from the project folder: sh Tools/make-tag-grey.sh
set -eu
icons=Data/Images/Icons
mkdir -p "$icons"
convert -size 16x16 xc:none -fill '#B4B4B4' -stroke '#6E6E6E' -draw 'polygon 1,4 10,4 14,8 10,12 1,12' \
    -fill white -stroke none -draw 'circle 4,8 5,8' -strip "PNG32:$icons/tag_grey.png"

#!/bin/sh
# Draws the preferred-seat pictures of the site configuration pages:
# - PokerStars, into Data/Images/Sites/PokerStars: PrefSeatCfg-PokerStars-<n>m.png for
#   10, 9, 8, 7, 6, 4 and 2 seats, 500 by 280, a green felt table on a dark ground with a
#   grey seat place (58 by 58, the seat marker's size) at each seat position of the page,
#   seat 1 first;
# - partypoker, into Data/Images/Sites/party: PrefSeatCfg-party-<n>m.png for 10, 9, 8, 7,
#   6, 3 and 2 seats, 500 by 290, a blue felt table with a grey seat place (70 by 40, the
#   seat marker's size) centred on each seat centre of the page, seat 1 first.
# Needs ImageMagick. Run from the project folder: sh Tools/make-prefseat-pictures.sh
set -eu
out=Data/Images/Sites/PokerStars
mkdir -p "$out"

draw() {
    size=$1
    shift
    seats=""
    for p in "$@"; do
        x=${p%,*}
        y=${p#*,}
        seats="$seats circle $((x + 29)),$((y + 29)) $((x + 29)),$((y + 4))"
    done
    convert -size 500x280 xc:'#1c2a22' \
        -fill '#5a3a1e' -stroke none -draw "roundrectangle 40,40 460,240 100,100" \
        -fill '#1f7a3c' -draw "roundrectangle 52,52 448,228 88,88" \
        -fill '#8c8c8c' -stroke '#d0d0d0' -strokewidth 2 -draw "$seats" \
        -strip "PNG24:$out/PrefSeatCfg-PokerStars-${size}m.png"
}

draw 10 313,9 416,42 434,131 383,206 284,216 171,217 67,205 6,130 29,42 134,6
draw 9 319,7 417,53 425,170 328,211 227,210 123,212 19,170 23,53 128,7
draw 8 316,9 417,58 417,175 287,214 156,214 23,175 24,58 127,9
draw 7 310,12 438,70 411,184 225,216 37,181 5,71 135,6
draw 6 319,5 434,122 299,214 152,215 6,122 129,5
draw 4 313,4 314,214 127,215 127,5
draw 2 435,120 5,120

party=Data/Images/Sites/party
mkdir -p "$party"

# Seat places 70 x 40 centred on the seat centres.
draw_party() {
    size=$1
    shift
    seats=""
    for p in "$@"; do
        x=${p%,*}
        y=${p#*,}
        seats="$seats roundrectangle $((x - 35)),$((y - 20)) $((x + 34)),$((y + 19)) 8,8"
    done
    convert -size 500x290 xc:'#1a1f2a' \
        -fill '#3a3a44' -stroke none -draw "roundrectangle 36,36 464,254 104,104" \
        -fill '#1d4f8c' -draw "roundrectangle 48,48 452,242 92,92" \
        -fill '#8c8c8c' -stroke '#d0d0d0' -strokewidth 2 -draw "$seats" \
        -strip "PNG24:$party/PrefSeatCfg-party-${size}m.png"
}

draw_party 10 321,28 436,60 456,135 437,219 322,252 178,252 60,219 39,135 63,60 178,28
draw_party 9 343,24 435,61 457,127 430,217 253,249 69,217 43,127 62,61 162,24
draw_party 8 322,30 448,78 448,202 322,253 180,253 50,204 50,78 180,30
draw_party 7 333,27 448,63 456,192 253,256 42,190 59,62 167,26
draw_party 6 254,35 438,65 438,204 254,252 63,204 63,65
draw_party 3 450,63 254,258 62,63
draw_party 2 254,29 254,255

# - Merge, into Data/Images/Sites/Merge: PrefSeatCfg-Merge-<n>m.png for 10, 9, 6, 4 and 2
#   seats, 500 by 250, a red felt table with a grey seat place (110 by 30, the seat area of
#   the page) whose top-left corner is each seat point of the page, seat 1 first.
merge=Data/Images/Sites/Merge
mkdir -p "$merge"

draw_merge() {
    size=$1
    shift
    seats=""
    for p in "$@"; do
        x=${p%,*}
        y=${p#*,}
        seats="$seats roundrectangle $x,$y $((x + 109)),$((y + 29)) 6,6"
    done
    convert -size 500x250 xc:'#22201c' \
        -fill '#4a3424' -stroke none -draw "roundrectangle 30,30 470,230 100,100" \
        -fill '#8c2424' -draw "roundrectangle 42,42 458,218 88,88" \
        -fill '#8c8c8c' -stroke '#d0d0d0' -strokewidth 2 -draw "$seats" \
        -strip "PNG24:$merge/PrefSeatCfg-Merge-${size}m.png"
}

draw_merge 10 10,90 80,32 202,32 318,32 387,90 388,160 317,214 201,214 80,214 10,160
draw_merge 9 10,90 137,32 274,32 387,90 388,160 318,214 202,214 80,214 10,160
draw_merge 6 12,131 128,29 269,29 378,131 268,212 127,212
draw_merge 4 100,29 297,29 297,212 100,212
draw_merge 2 8,140 382,140

# - 888, into Data/Images/Sites/888: PrefSeatCfg-888-<n>m.png for 10, 9, 8, 6, 5, 4 and 2
#   seats, 500 by 280, a blue felt table with a grey seat place (58 by 58, the seat box of
#   the page) whose top-left corner is each seat point of the page, seat 1 first.
pacific=Data/Images/Sites/888
mkdir -p "$pacific"

draw_888() {
    size=$1
    shift
    seats=""
    for p in "$@"; do
        x=${p%,*}
        y=${p#*,}
        seats="$seats roundrectangle $x,$y $((x + 57)),$((y + 57)) 8,8"
    done
    convert -size 500x280 xc:'#1c2022' \
        -fill '#2a3440' -stroke none -draw "roundrectangle 40,30 460,250 110,110" \
        -fill '#1f4f8c' -draw "roundrectangle 52,42 448,238 98,98" \
        -fill '#8c8c8c' -stroke '#d0d0d0' -strokewidth 2 -draw "$seats" \
        -strip "PNG24:$pacific/PrefSeatCfg-888-${size}m.png"
}

draw_888 10 224,2 323,1 435,71 436,144 319,219 221,218 123,219 8,145 8,71 122,1
draw_888 9 294,1 435,70 435,144 318,218 221,219 124,219 7,144 8,70 152,1
draw_888 8 323,1 436,70 435,143 319,218 123,218 8,143 8,70 121,1
draw_888 6 323,2 435,122 318,218 123,219 8,121 121,1
draw_888 5 323,1 436,144 220,218 8,144 122,1
draw_888 4 436,123 221,219 8,122 224,2
draw_888 2 224,1 221,219

# Winamax, into Data/Images/Sites/Winamax: PrefSeatCfg-Winamax.png, 500 by 280, a red felt
# table with a grey seat place (58 by 58, the seat marker's size) at each of the four
# preferred-seat choices of every table size: top, right, bottom and left.
winamax=Data/Images/Sites/Winamax
mkdir -p "$winamax"
seats=""
for p in 222,0 441,119 221,219 2,119; do
    x=${p%,*}
    y=${p#*,}
    seats="$seats circle $((x + 29)),$((y + 29)) $((x + 29)),$((y + 4))"
done
convert -size 500x280 xc:'#24181a' \
    -fill '#3a2a22' -stroke none -draw "roundrectangle 40,40 460,240 100,100" \
    -fill '#8c1c24' -draw "roundrectangle 52,52 448,228 88,88" \
    -fill '#8c8c8c' -stroke '#d0d0d0' -strokewidth 2 -draw "$seats" \
    -strip "PNG24:$winamax/PrefSeatCfg-Winamax.png"

# Boss Media (GTECH G2): the five-seat PokerStars picture, 500 by 280 as above, and into
# Data/Images/Sites/GTech: PrefSeatCfg-GTech-6m.png, 500 by 280, a green felt table with a
# grey seat place (58 by 58) whose top-left corner is each seat point of the page, seat 1
# first.
draw 5 319,5 434,122 225,214 6,122 129,5
gtech=Data/Images/Sites/GTech
mkdir -p "$gtech"
seats=""
for p in 435,70 411,187 286,219 158,219 30,182 7,69; do
    x=${p%,*}
    y=${p#*,}
    seats="$seats circle $((x + 29)),$((y + 29)) $((x + 29)),$((y + 4))"
done
convert -size 500x280 xc:'#1c2a22' \
    -fill '#5a3a1e' -stroke none -draw "roundrectangle 40,40 460,240 100,100" \
    -fill '#1f7a3c' -draw "roundrectangle 52,52 448,228 88,88" \
    -fill '#8c8c8c' -stroke '#d0d0d0' -strokewidth 2 -draw "$seats" \
    -strip "PNG24:$gtech/PrefSeatCfg-GTech-6m.png"

# Winning Poker Network, into Data/Images/Sites/Winning: PrefSeatCfg-WPN-<n>m.png for 9, 8,
# 6, 3 and 2 seats, 500 by 280, a dark blue felt table with a grey seat place (58 by 58,
# the seat marker's size) at each seat position of the page, seat 1 first (the 4-seat
# choice uses the Winamax picture).
wpn=Data/Images/Sites/Winning
mkdir -p "$wpn"
draw_wpn() {
    size=$1
    shift
    seats=""
    for p in "$@"; do
        x=${p%,*}
        y=${p#*,}
        seats="$seats circle $((x + 29)),$((y + 29)) $((x + 29)),$((y + 4))"
    done
    convert -size 500x280 xc:'#141c2a' \
        -fill '#2a2a3a' -stroke none -draw "roundrectangle 40,40 460,240 100,100" \
        -fill '#1c3a7a' -draw "roundrectangle 52,52 448,228 88,88" \
        -fill '#8c8c8c' -stroke '#d0d0d0' -strokewidth 2 -draw "$seats" \
        -strip "PNG24:$wpn/PrefSeatCfg-WPN-${size}m.png"
}
draw_wpn 9 234,220 108,205 40,144 50,50 169,1 302,1 432,52 438,146 363,209
draw_wpn 8 234,220 108,205 40,144 50,50 233,1 434,50 436,146 364,209
draw_wpn 6 234,220 39,144 48,49 233,1 434,50 435,145
draw_wpn 3 234,215 52,52 436,52
draw_wpn 2 234,220 234,1

# OnGame (PKR uses it too), into Data/Images/Sites/OnGame: PrefSeatCfg-OnGame.png, 500 by
# 280, a green felt table with a grey seat place (58 by 58, the seat marker's size) at each
# of the ten seat positions of the page, seat 1 first.
ongame=Data/Images/Sites/OnGame
mkdir -p "$ongame"
seats=""
for p in 13,67 122,2 225,2 323,2 423,68 410,188 318,219 220,219 124,219 31,183; do
    x=${p%,*}
    y=${p#*,}
    seats="$seats roundrectangle $x,$y $((x + 57)),$((y + 57)) 10,10"
done
convert -size 500x280 xc:'#1c2a22' \
    -fill '#3a2a1e' -stroke none -draw "roundrectangle 40,36 460,244 100,100" \
    -fill '#2a6a34' -draw "roundrectangle 52,48 448,232 88,88" \
    -fill '#8c8c8c' -stroke '#d0d0d0' -strokewidth 2 -draw "$seats" \
    -strip "PNG24:$ongame/PrefSeatCfg-OnGame.png"

# MicroGame (People's Poker): the three-seat PokerStars picture, 500 by 280 as above.
draw 3 347,8 223,219 96,8

# CoinPoker, into Data/Images/Sites/CoinPoker: PrefSeatCfg-CoinPoker-<n>m.png for 7, 4 and
# 2 seats, 500 by 280, a dark-red felt table with a grey seat place (58 by 58, the seat
# marker's size) at each seat position of the page, seat 1 first.
coin=Data/Images/Sites/CoinPoker
mkdir -p "$coin"
draw_coin() {
    size=$1
    shift
    seats=""
    for p in "$@"; do
        x=${p%,*}
        y=${p#*,}
        seats="$seats circle $((x + 29)),$((y + 29)) $((x + 29)),$((y + 4))"
    done
    convert -size 500x280 xc:'#1e1a24' \
        -fill '#2e2a36' -stroke none -draw "roundrectangle 40,40 460,240 100,100" \
        -fill '#7a1f2c' -draw "roundrectangle 52,52 448,228 88,88" \
        -fill '#8c8c8c' -stroke '#d0d0d0' -strokewidth 2 -draw "$seats" \
        -strip "PNG24:$coin/PrefSeatCfg-CoinPoker-${size}m.png"
}
draw_coin 7 226,12 412,45 437,158 313,216 135,219 5,155 36,44
draw_coin 4 313,4 314,214 127,215 127,5
draw_coin 2 435,120 5,120

# MicroGaming (MPN), into Data/Images/Sites/MPN: PrefSeatCfg-MPN-<n>m.png for 10, 9, 8, 6 and
# 2 seats, 500 by 280, a dark green felt table with a grey seat place (58 by 58, the seat
# marker's size) at each seat point of the page, seat 1 first (points a little outside the
# picture are clipped).
mpn=Data/Images/Sites/MPN
mkdir -p "$mpn"
draw_mpn() {
    size=$1
    shift
    seats=""
    for p in "$@"; do
        x=${p%,*}
        y=${p#*,}
        seats="$seats circle $((x + 29)),$((y + 29)) $((x + 29)),$((y + 4))"
    done
    convert -size 500x280 xc:'#141e18' \
        -fill '#2a2e2a' -stroke none -draw "roundrectangle 40,40 460,240 100,100" \
        -fill '#1f5a30' -draw "roundrectangle 52,52 448,228 88,88" \
        -fill '#8c8c8c' -stroke '#d0d0d0' -strokewidth 2 -draw "$seats" \
        -strip "PNG24:$mpn/PrefSeatCfg-MPN-${size}m.png"
}
draw_mpn 10 321,-3 435,37 448,157 321,231 221,229 120,229 -3,154 12,36 120,-3 221,-3
draw_mpn 9 321,-3 435,37 448,157 321,231 221,229 120,229 -3,154 12,36 120,-3
draw_mpn 8 321,-3 435,37 448,157 221,229 -3,154 12,36 120,-3 221,-3
draw_mpn 6 435,37 448,157 221,229 -3,154 12,36 221,-3
draw_mpn 2 221,229 221,-3

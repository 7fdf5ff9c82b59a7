#!/bin/sh
# Draws the ICM seat icons of the Default replayer theme into Data/Themes/Default/Replayer:
# icm.png, a blue disc with a light ring and "ICM" in white, and icm_pressed.png, the same
# in amber with dark letters, 24 by 24 on a transparent ground. The ICM replayer shows one
# beside the plate of every seat with cards at the hero's pre-flop decision (the theme's
# "icm" element of each seat). Needs only python3. Run from the project folder:
# sh Tools/make-icm-seat-icons.sh
set -eu
mkdir -p Data/Themes/Default/Replayer

python3 - <<'PY'
import sys

sys.path.insert(0, "Tools")
import pngpaint

SIZE, SAMPLES = 24, 4

def write(path, paint):
    pngpaint.write(path, paint, SIZE, SIZE, SAMPLES)

# The letters on a grid of cells, one string per row.
GLYPHS = {
    "I": ["111", "010", "010", "010", "111"],
    "C": ["111", "100", "100", "100", "111"],
    "M": ["10001", "11011", "10101", "10001", "10001"],
}
CELL = 1.3
word = "ICM"
width = sum(len(GLYPHS[c][0]) for c in word) + len(word) - 1
left = (SIZE - width * CELL) / 2
top = (SIZE - 5 * CELL) / 2

def lettering(x, y):
    col = int((x - left) // CELL)
    row = int((y - top) // CELL)
    if x < left or y < top or row >= 5:
        return False
    for c in word:
        w = len(GLYPHS[c][0])
        if col < w:
            return GLYPHS[c][row][col] == "1"
        col -= w + 1
        if col < 0:
            return False
    return False

def hexrgb(text):
    return tuple(int(text[i:i + 2], 16) for i in (0, 2, 4))

def icon(path, disc, ring, letters):
    disc, ring, letters = hexrgb(disc), hexrgb(ring), hexrgb(letters)
    def paint(x, y):
        d = ((x - 12) ** 2 + (y - 12) ** 2) ** 0.5
        if d > 11:
            return (0, 0, 0, 0.0)
        if d > 9:
            return ring + (1.0,)
        if lettering(x, y):
            return letters + (1.0,)
        return disc + (1.0,)
    write(path, paint)

icon("Data/Themes/Default/Replayer/icm.png", "1565C0", "90CAF9", "FFFFFF")
icon("Data/Themes/Default/Replayer/icm_pressed.png", "FFB300", "FFE082", "212121")
PY

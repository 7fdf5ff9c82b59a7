#!/bin/sh
# Draws the three answer buttons of the ICM quiz into the Default replayer theme
# (Data/Themes/Default/Replayer/quiz_<which>.png and quiz_<which>_pressed.png, 120 by 48:
# the word PUSH, FOLD or QUIT in white on green, red or slate, and in dark grey on amber
# while pressed) and adds their places to the theme's layout file as
# /replayer/icmReplayer/button elements, unless the file has them already.
# Tools/make-replayer-theme.sh rewrites the layout file, so run this one after it.
# Needs only python3 and awk. Run from the project folder:
# sh Tools/make-icm-quiz-buttons.sh
set -eu
out=Data/Themes/Default/Replayer
xml=$out/Replayer.xml

python3 - "$out" <<'PY'
import sys

sys.path.insert(0, "Tools")
import pngpaint

OUT = sys.argv[1]
W, H, SAMPLES = 120, 48, 3

# Stroke letters on a grid 4 wide and 7 high (y downwards): lists of polylines.
O = [[(1, 0), (3, 0), (4, 1), (4, 6), (3, 7), (1, 7), (0, 6), (0, 1), (1, 0)]]
LETTERS = {
    "P": [[(0, 7), (0, 0), (3, 0), (4, 1), (4, 2.5), (3, 3.5), (0, 3.5)]],
    "U": [[(0, 0), (0, 6), (1, 7), (3, 7), (4, 6), (4, 0)]],
    "S": [[(4, 1), (3, 0), (1, 0), (0, 1), (0, 2.5), (1, 3.5), (3, 3.5), (4, 4.5), (4, 6), (3, 7), (1, 7), (0, 6)]],
    "H": [[(0, 0), (0, 7)], [(4, 0), (4, 7)], [(0, 3.5), (4, 3.5)]],
    "F": [[(4, 0), (0, 0), (0, 7)], [(0, 3.5), (3, 3.5)]],
    "O": O,
    "L": [[(0, 0), (0, 7), (4, 7)]],
    "D": [[(0, 0), (0, 7), (2.5, 7), (4, 5.5), (4, 1.5), (2.5, 0), (0, 0)]],
    "Q": O + [[(2.5, 5), (4.3, 7.3)]],
    "I": [[(2, 0), (2, 7)], [(1, 0), (3, 0)], [(1, 7), (3, 7)]],
    "T": [[(0, 0), (4, 0)], [(2, 0), (2, 7)]],
}
UNIT, STROKE, GAP = 3.0, 3.2, 2.2


def segments(word):
    width = (len(word) * 4 + (len(word) - 1) * GAP) * UNIT
    x0, y0 = (W - width) / 2, (H - 7 * UNIT) / 2
    result = []
    for k, letter in enumerate(word):
        dx = x0 + k * (4 + GAP) * UNIT
        for line in LETTERS[letter]:
            for (ax, ay), (bx, by) in zip(line, line[1:]):
                result.append((dx + ax * UNIT, y0 + ay * UNIT, dx + bx * UNIT, y0 + by * UNIT))
    return result


def near(segs, x, y):
    r2 = (STROKE / 2) ** 2
    for ax, ay, bx, by in segs:
        dx, dy = bx - ax, by - ay
        t = max(0.0, min(1.0, ((x - ax) * dx + (y - ay) * dy) / (dx * dx + dy * dy)))
        px, py = ax + t * dx - x, ay + t * dy - y
        if px * px + py * py <= r2:
            return True
    return False


def in_round_rect(x, y, left, top, right, bottom, radius):
    cx = min(max(x, left + radius), right - radius)
    cy = min(max(y, top + radius), bottom - radius)
    return (x - cx) ** 2 + (y - cy) ** 2 <= radius * radius


def write(path, word, face, edge, ink):
    segs = segments(word)

    def paint(x, y):
        if not in_round_rect(x, y, 0, 0, W, H, 10):
            return (0, 0, 0, 0)
        if near(segs, x, y):
            return (*ink, 1)
        if in_round_rect(x, y, 2, 2, W - 2, H - 2, 8):
            return (*face, 1)
        return (*edge, 1)

    pngpaint.write(path, paint, W, H, SAMPLES)


WHITE, DARK, AMBER, PALE = (255, 255, 255), (33, 33, 33), (255, 179, 0), (236, 239, 241)
for which, word, face in (("push", "PUSH", (46, 125, 50)), ("fold", "FOLD", (198, 40, 40)),
                          ("quit", "QUIT", (69, 90, 100))):
    write(f"{OUT}/quiz_{which}.png", word, face, PALE, WHITE)
    write(f"{OUT}/quiz_{which}_pressed.png", word, AMBER, (255, 224, 130), DARK)
PY

# Bottom right of the table, where the hand replayer has its playback buttons (the quiz
# has none of those).
if ! grep -q '<icmReplayer' "$xml"; then
    tmp=$(mktemp)
    awk '/^<\/replayer>/ {
        print "  <icmReplayer>"
        print "    <button which=\"push\" normal=\"quiz_push.png\" pressed=\"quiz_push_pressed.png\" position=\"770,652\"/>"
        print "    <button which=\"fold\" normal=\"quiz_fold.png\" pressed=\"quiz_fold_pressed.png\" position=\"900,652\"/>"
        print "    <button which=\"quit\" normal=\"quiz_quit.png\" pressed=\"quiz_quit_pressed.png\" position=\"1030,652\"/>"
        print "  </icmReplayer>"
    }
    { print }' "$xml" >"$tmp"
    cat "$tmp" >"$xml"
    rm -f "$tmp"
fi

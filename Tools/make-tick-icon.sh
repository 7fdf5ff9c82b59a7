#!/bin/sh
# Draws two small marks into Data/Images/Icons on a transparent ground: tick.png, a bold
# green tick, 16 by 16, without a box, which the opponent-model editor puts into the "Dflt"
# cell of the default model's row; and mini_cross.png, a dark red diagonal cross, 10 by 10,
# the close button in the top right corner of the ICM pop-up over the replayer's table.
# Needs only python3. Run from the project folder:
# sh Tools/make-tick-icon.sh
set -eu
mkdir -p Data/Images/Icons

python3 - <<'PY'
import sys

sys.path.insert(0, "Tools")
import pngpaint

SAMPLES = 4

def write(path, paint, size):
    pngpaint.write(path, paint, size, size, SAMPLES)

def near_segment(ax, ay, bx, by, width):
    def inside(x, y):
        dx, dy = bx - ax, by - ay
        t = max(0.0, min(1.0, ((x - ax) * dx + (y - ay) * dy) / (dx * dx + dy * dy)))
        px, py = ax + t * dx, ay + t * dy
        return (x - px) ** 2 + (y - py) ** 2 <= (width / 2) ** 2
    return inside

tick = (near_segment(3.0, 8.5, 6.5, 12.2, 2.8), near_segment(6.5, 12.2, 13.2, 3.8, 2.8))
GREEN = (30, 140, 40)

def mark(parts, colour):
    def paint(x, y):
        if any(part(x, y) for part in parts):
            return colour + (1.0,)
        return (0, 0, 0, 0.0)
    return paint

write("Data/Images/Icons/tick.png", mark(tick, GREEN), 16)

cross = (near_segment(2.0, 2.0, 8.0, 8.0, 2.0), near_segment(8.0, 2.0, 2.0, 8.0, 2.0))
RED = (160, 40, 24)
write("Data/Images/Icons/mini_cross.png", mark(cross, RED), 10)
PY

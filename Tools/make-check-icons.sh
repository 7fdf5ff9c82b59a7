#!/bin/sh
# Draws the yes/no marks of the report cells into Data/Images/Icons: check_on.png (a
# rounded white box with a grey edge holding a bold green tick) and check_off.png (the
# same box, empty), both 16 by 16 on a transparent ground. The automatic-note rule lists
# show them in their "Active" column and the report expressions' format_bool(..., 'check')
# puts them into cells. Needs only python3. Run from the project folder:
# sh Tools/make-check-icons.sh
set -eu
mkdir -p Data/Images/Icons

python3 - <<'PY'
import sys

sys.path.insert(0, "Tools")
import pngpaint

SIZE, SAMPLES = 16, 4

def write(path, paint):
    pngpaint.write(path, paint, SIZE, SIZE, SAMPLES)

def rounded_box(x0, y0, x1, y1, radius):
    def inside(x, y):
        cx = min(max(x, x0 + radius), x1 - radius)
        cy = min(max(y, y0 + radius), y1 - radius)
        return (x - cx) ** 2 + (y - cy) ** 2 <= radius * radius
    return inside

def near_segment(ax, ay, bx, by, width):
    def inside(x, y):
        dx, dy = bx - ax, by - ay
        t = max(0.0, min(1.0, ((x - ax) * dx + (y - ay) * dy) / (dx * dx + dy * dy)))
        px, py = ax + t * dx, ay + t * dy
        return (x - px) ** 2 + (y - py) ** 2 <= (width / 2) ** 2
    return inside

outer = rounded_box(1.5, 1.5, 14.5, 14.5, 2.5)
inner = rounded_box(2.6, 2.6, 13.4, 13.4, 1.6)
tick = (near_segment(4.2, 8.2, 6.9, 11.0, 2.4), near_segment(6.9, 11.0, 12.0, 4.5, 2.4))
EDGE, WHITE, GREEN = (120, 120, 120), (255, 255, 255), (30, 140, 40)

def box(with_tick):
    def paint(x, y):
        if with_tick and any(part(x, y) for part in tick):
            return GREEN + (1.0,)
        if inner(x, y):
            return WHITE + (1.0,)
        if outer(x, y):
            return EDGE + (1.0,)
        return (0, 0, 0, 0.0)
    return paint

write("Data/Images/Icons/check_on.png", box(True))
write("Data/Images/Icons/check_off.png", box(False))
PY

#!/bin/sh
# Draws the pictures of the notes and tags into Data: the tag icons Images/Tags/tag_*.png
# (16 by 16, a luggage-tag shape with a hole in one colour each; tag_yellow.png is the
# icon of new tags) and, in Images/Icons, buddy.png and buddy_lo.png (a person, blue and
# grey), text_bold.png, text_italic.png, text_underline.png (a dark "B", slanted "I" and
# underlined "U") and arrow_undo.png, arrow_redo.png (a curved arrow turning left or
# right), all 16 by 16 on a transparent ground. Needs only python3. Run from the project
# folder: sh Tools/make-notes-icons.sh
set -eu
mkdir -p Data/Images/Tags Data/Images/Icons

python3 - <<'PY'
import math, struct, zlib

SIZE, SAMPLES = 16, 4

def write(path, cover, rgb):
    rows = b""
    for y in range(SIZE):
        rows += b"\0"
        for x in range(SIZE):
            hits = sum(cover(x + (i + 0.5) / SAMPLES, y + (j + 0.5) / SAMPLES)
                       for i in range(SAMPLES) for j in range(SAMPLES))
            rows += bytes(rgb) + bytes([round(255 * hits / SAMPLES ** 2)])
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))
    data = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", SIZE, SIZE, 8, 6, 0, 0, 0))
    data += chunk(b"IDAT", zlib.compress(rows, 9)) + chunk(b"IEND", b"")
    with open(path, "wb") as f:
        f.write(data)

def polygon(points):
    def inside(x, y):
        hit = False
        n = len(points)
        for i in range(n):
            (ax, ay), (bx, by) = points[i], points[(i + 1) % n]
            if (ay > y) != (by > y) and x < ax + (y - ay) * (bx - ax) / (by - ay):
                hit = not hit
        return hit
    return inside

def disc(cx, cy, r):
    return lambda x, y: (x - cx) ** 2 + (y - cy) ** 2 <= r * r

# The tag: a pointed label leaning left, with a round hole near its point.
body = polygon([(1, 8), (6, 2), (15, 2), (15, 14), (6, 14)])
hole = disc(5.5, 8, 1.4)
tag = lambda x, y: body(x, y) and not hole(x, y)
colours = {
    "yellow": (240, 200, 30), "red": (215, 40, 40), "green": (50, 160, 60), "blue": (40, 100, 210),
    "orange": (240, 130, 20), "purple": (140, 60, 180), "pink": (230, 100, 170), "grey": (130, 130, 130),
}
for name, rgb in colours.items():
    write("Data/Images/Tags/tag_%s.png" % name, tag, rgb)

# The buddy: a head above rounded shoulders.
head = disc(8, 5, 3)
shoulders = lambda x, y: y >= 10 and y <= 15 and ((x - 8) / 6.5) ** 2 + ((y - 15) / 5.5) ** 2 <= 1
buddy = lambda x, y: head(x, y) or shoulders(x, y)
write("Data/Images/Icons/buddy.png", buddy, (40, 100, 210))
write("Data/Images/Icons/buddy_lo.png", buddy, (160, 160, 160))

# Letters from rectangles and rings.
def rect(x0, y0, x1, y1):
    return lambda x, y: x0 <= x < x1 and y0 <= y < y1

def ring(cx, cy, rx, ry, width, right_only=True):
    def inside(x, y):
        if right_only and x < cx:
            return False
        outer = ((x - cx) / rx) ** 2 + ((y - cy) / ry) ** 2 <= 1
        inner = ((x - cx) / (rx - width)) ** 2 + ((y - cy) / (ry - width)) ** 2 <= 1
        return outer and not inner
    return inside

def union(*shapes):
    return lambda x, y: any(s(x, y) for s in shapes)

dark = (30, 30, 30)
bold = union(rect(3, 2, 6, 14), rect(3, 2, 9, 4.5), rect(3, 6.8, 9, 9.2), rect(3, 11.5, 9, 14),
             ring(9, 4.9, 3.2, 2.9, 2.2), ring(9, 10.6, 3.8, 3.4, 2.4))
write("Data/Images/Icons/text_bold.png", bold, dark)
italic = union(polygon([(7.5, 2), (10, 2), (8.5, 14), (6, 14)]), rect(6, 2, 12, 3.5), rect(4, 12.5, 10, 14))
write("Data/Images/Icons/text_italic.png", italic, dark)
u_shape = lambda x, y: (rect(3, 1, 5.5, 8)(x, y) or rect(10.5, 1, 13, 8)(x, y) or
                        (y >= 8 and ring(8, 8, 5, 4, 2.5, False)(x, y)))
underline = union(u_shape, rect(2, 13.5, 14, 15))
write("Data/Images/Icons/text_underline.png", underline, dark)

# Undo and redo: an arc over the top that ends, on the left (undo) or on the right (redo),
# in an arrow head pointing down.
def arrow(mirror):
    def inside(x, y):
        if mirror:
            x = 16 - x
        bow = ring(9, 9, 5.5, 5.5, 2.2, False)(x, y) and (y <= 9 or x >= 9) and not (x >= 9 and y > 12.5)
        head = polygon([(0.5, 8.5), (7.5, 8.5), (4, 13)])(x, y)
        return bow or head
    return inside
write("Data/Images/Icons/arrow_undo.png", arrow(False), (40, 120, 50))
write("Data/Images/Icons/arrow_redo.png", arrow(True), (40, 120, 50))
PY

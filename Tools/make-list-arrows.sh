#!/bin/sh
# Draws the move arrows of the item list and the statistic configuration panel into
# Data/Images/Icons: arrow_up.png and arrow_down.png (16 by 16, a dark green triangle
# pointing up or down on a transparent ground) and their grey forms for the disabled
# buttons, arrow_up_dis.png and arrow_down_dis.png. Needs only python3. Run from the
# project folder: sh Tools/make-list-arrows.sh
set -eu
out=Data/Images/Icons
mkdir -p "$out"

python3 - "$out" <<'PY'
import struct, sys, zlib

out = sys.argv[1]
SIZE, SAMPLES = 16, 4

def inside(x, y, tri):
    (ax, ay), (bx, by), (cx, cy) = tri
    d1 = (x - bx) * (ay - by) - (ax - bx) * (y - by)
    d2 = (x - cx) * (by - cy) - (bx - cx) * (y - cy)
    d3 = (x - ax) * (cy - ay) - (cx - ax) * (y - ay)
    neg = d1 < 0 or d2 < 0 or d3 < 0
    pos = d1 > 0 or d2 > 0 or d3 > 0
    return not (neg and pos)

def png(path, tri, rgb):
    rows = b""
    for y in range(SIZE):
        rows += b"\0"
        for x in range(SIZE):
            hits = sum(inside(x + (i + 0.5) / SAMPLES, y + (j + 0.5) / SAMPLES, tri)
                       for i in range(SAMPLES) for j in range(SAMPLES))
            rows += bytes(rgb) + bytes([round(255 * hits / SAMPLES ** 2)])
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))
    data = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", SIZE, SIZE, 8, 6, 0, 0, 0))
    data += chunk(b"IDAT", zlib.compress(rows, 9)) + chunk(b"IEND", b"")
    with open(path, "wb") as f:
        f.write(data)

up = ((8, 3), (14, 12), (2, 12))
down = ((8, 13), (14, 4), (2, 4))
green, grey = (46, 125, 50), (168, 168, 168)
png(out + "/arrow_up.png", up, green)
png(out + "/arrow_down.png", down, green)
png(out + "/arrow_up_dis.png", up, grey)
png(out + "/arrow_down_dis.png", down, grey)
PY

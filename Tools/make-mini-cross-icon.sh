#!/bin/sh
# Draws Data/Images/Icons/mini_cross.png, the close button in the top right corner of the
# ICM pop-up over the replayer's table: 10 by 10, a dark red diagonal cross on a
# transparent ground. Needs only python3. Run from the project folder:
# sh Tools/make-mini-cross-icon.sh
set -eu
mkdir -p Data/Images/Icons

python3 - <<'PY'
import struct, zlib

SIZE, SAMPLES = 10, 4

def write(path, paint):
    """paint(x, y) gives (r, g, b, a) with a from 0 to 1 for a point of the square."""
    rows = b""
    for y in range(SIZE):
        rows += b"\0"
        for x in range(SIZE):
            r = g = b = a = 0.0
            for i in range(SAMPLES):
                for j in range(SAMPLES):
                    pr, pg, pb, pa = paint(x + (i + 0.5) / SAMPLES, y + (j + 0.5) / SAMPLES)
                    r += pr * pa
                    g += pg * pa
                    b += pb * pa
                    a += pa
            n = SAMPLES * SAMPLES
            if a > 0:
                pixel = (round(r / a), round(g / a), round(b / a), round(255 * a / n))
            else:
                pixel = (0, 0, 0, 0)
            rows += bytes(pixel)
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))
    data = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", SIZE, SIZE, 8, 6, 0, 0, 0))
    data += chunk(b"IDAT", zlib.compress(rows, 9)) + chunk(b"IEND", b"")
    with open(path, "wb") as f:
        f.write(data)

def near_segment(ax, ay, bx, by, width):
    def inside(x, y):
        dx, dy = bx - ax, by - ay
        t = max(0.0, min(1.0, ((x - ax) * dx + (y - ay) * dy) / (dx * dx + dy * dy)))
        px, py = ax + t * dx, ay + t * dy
        return (x - px) ** 2 + (y - py) ** 2 <= (width / 2) ** 2
    return inside

cross = (near_segment(2.0, 2.0, 8.0, 8.0, 2.0), near_segment(8.0, 2.0, 2.0, 8.0, 2.0))
RED = (160, 40, 24)

def paint(x, y):
    if any(part(x, y) for part in cross):
        return RED + (1.0,)
    return (0, 0, 0, 0.0)

write("Data/Images/Icons/mini_cross.png", paint)
PY

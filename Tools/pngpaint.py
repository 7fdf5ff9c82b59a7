"""Antialiased RGBA PNG pictures from a paint function, for the picture scripts of Tools/.

paint(x, y) gives (r, g, b, a) for a point of the picture, colours 0..255 and a from 0
to 1; every pixel averages samples x samples points, weighted by their cover.
"""
import struct
import zlib


def write(path, paint, width, height=None, samples=4):
    height = width if height is None else height
    rows = bytearray()
    for y in range(height):
        rows.append(0)
        for x in range(width):
            r = g = b = a = 0.0
            for i in range(samples):
                for j in range(samples):
                    pr, pg, pb, pa = paint(x + (i + 0.5) / samples, y + (j + 0.5) / samples)
                    r += pr * pa
                    g += pg * pa
                    b += pb * pa
                    a += pa
            n = samples * samples
            if a > 0:
                rows += bytes((round(r / a), round(g / a), round(b / a), round(255 * a / n)))
            else:
                rows += bytes((0, 0, 0, 0))

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))

    data = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0))
    data += chunk(b"IDAT", zlib.compress(bytes(rows), 9)) + chunk(b"IEND", b"")
    with open(path, "wb") as f:
        f.write(data)

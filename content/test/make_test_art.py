#!/usr/bin/env python3
"""Writes the small pictures of the drawing tests and the demo scene (run by hand)."""
import math
import struct
import zlib


def png(path, w, h, pixel):
    rows = b"".join(b"\x00" + b"".join(bytes(pixel(x, y)) for x in range(w)) for y in range(h))
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)
    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n")
        f.write(chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 6, 0, 0, 0)))
        f.write(chunk(b"IDAT", zlib.compress(rows, 9)))
        f.write(chunk(b"IEND", b""))


def disc(x, y, size, r):
    d = math.hypot(x + 0.5 - size / 2, y + 0.5 - size / 2)
    return max(0.0, min(1.0, r - d + 0.5))


# White square: tinted by colour in tests.
png("square.png", 64, 64, lambda x, y: (255, 255, 255, 255))
# White disc with soft edge: a mask shape.
png("circle.png", 64, 64, lambda x, y: (255, 255, 255, int(255 * disc(x, y, 64, 30))))
# Quadrants (rows from the top): red top-left, green top-right, blue bottom-left, yellow bottom-right.
png("quadrants.png", 64, 64, lambda x, y: [(255, 0, 0, 255), (0, 255, 0, 255), (0, 0, 255, 255), (255, 255, 0, 255)][(x >= 32) + 2 * (y >= 32)])
# An apple-like marble for the demo scene.
def marble(x, y):
    a = disc(x, y, 96, 44)
    hl = disc(x - 14, y - 14, 96, 14)
    r, g, b = 220 + int(35 * hl), 40 + int(180 * hl), 50 + int(170 * hl)
    return (min(r, 255), min(g, 255), min(b, 255), int(255 * a))
png("marble.png", 96, 96, marble)
# A soft rounded panel.
def panel(x, y):
    w, h, rad = 128, 96, 20
    cx = min(max(x + 0.5, rad), w - rad)
    cy = min(max(y + 0.5, rad), h - rad)
    a = max(0.0, min(1.0, rad - math.hypot(x + 0.5 - cx, y + 0.5 - cy) + 0.5))
    return (250, 236, 200, int(255 * a))
png("panel.png", 128, 96, panel)
# A frame: an 8-pixel red border round a blue middle (sliced images).
png("frame.png", 32, 32, lambda x, y: (255, 0, 0, 255) if min(x, y, 31 - x, 31 - y) < 8 else (0, 0, 255, 255))

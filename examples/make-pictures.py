#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Draws the two pictures of the example pool: saturn.png and planets.bmp.

Plain Python: the PNG is written with zlib and struct, the BMP with struct.
Run from anywhere; the pictures are written next to this script.
"""
import math
import os
import struct
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))

SPACE = (10, 14, 40)
STAR = (235, 235, 220)


def canvas(width, height, colour):
    return [[colour for _ in range(width)] for _ in range(height)]


def sprinkle_stars(pixels, count, seed):
    height, width = len(pixels), len(pixels[0])
    state = seed
    for _ in range(count):
        state = (state * 1103515245 + 12345) % 2**31
        x = state % width
        state = (state * 1103515245 + 12345) % 2**31
        y = state % height
        pixels[y][x] = STAR


def disc(pixels, cx, cy, radius, colour, shade=True):
    """A filled circle, a little darker towards its lower right edge."""
    for y in range(max(0, int(cy - radius)), min(len(pixels), int(cy + radius) + 1)):
        for x in range(max(0, int(cx - radius)), min(len(pixels[0]), int(cx + radius) + 1)):
            d = math.hypot(x - cx, y - cy)
            if d <= radius:
                k = 1.0
                if shade:
                    k = 1.0 - 0.35 * max(0.0, ((x - cx) + (y - cy)) / (2 * radius) + 0.2)
                pixels[y][x] = tuple(max(0, min(255, int(c * k))) for c in colour)


def draw_saturn(width=200, height=150):
    pixels = canvas(width, height, SPACE)
    sprinkle_stars(pixels, 60, seed=7)
    cx, cy, r = width / 2, height / 2, 34
    tilt = math.radians(-15)

    def ring(x, y):
        # Coordinates turned into the ring's own frame: an ellipse band.
        dx, dy = x - cx, y - cy
        u = dx * math.cos(tilt) - dy * math.sin(tilt)
        v = dx * math.sin(tilt) + dy * math.cos(tilt)
        e = (u / 72) ** 2 + (v / 20) ** 2
        return 0.55 <= e <= 1.0, v

    # The far half of the ring first, then the planet, then the near half over it.
    for y in range(height):
        for x in range(width):
            on, v = ring(x, y)
            if on and v < 0:
                pixels[y][x] = (196, 170, 120)
    disc(pixels, cx, cy, r, (226, 196, 130))
    for y in range(height):  # bands of cloud
        for x in range(width):
            if math.hypot(x - cx, y - cy) <= r and int((y - cy + r) / 7) % 2 == 1:
                pixels[y][x] = tuple(int(c * 0.9) for c in pixels[y][x])
    for y in range(height):
        for x in range(width):
            on, v = ring(x, y)
            if on and v >= 0:
                pixels[y][x] = (214, 188, 136)
    return pixels


def write_png(path, pixels):
    height, width = len(pixels), len(pixels[0])
    raw = b"".join(b"\x00" + bytes(c for p in row for c in p) for row in pixels)

    def chunk(kind, data):
        return (struct.pack(">I", len(data)) + kind + data +
                struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF))

    header = struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)  # 8-bit RGB
    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n")
        f.write(chunk(b"IHDR", header))
        f.write(chunk(b"IDAT", zlib.compress(raw, 9)))
        f.write(chunk(b"IEND", b""))


def draw_planets(width=360, height=90):
    pixels = canvas(width, height, SPACE)
    sprinkle_stars(pixels, 50, seed=11)
    cy = height / 2
    disc(pixels, -40, cy, 70, (255, 206, 60), shade=False)  # the Sun, cut by the left edge
    planets = [  # (radius, colour) from Mercury to Neptune, not to scale
        (3, (160, 150, 140)), (5, (230, 200, 140)), (5, (70, 120, 210)), (4, (200, 80, 50)),
        (14, (210, 170, 120)), (12, (226, 196, 130)), (8, (150, 210, 220)), (8, (70, 100, 220)),
    ]
    x = 48
    for radius, colour in planets:
        x += radius + 8
        disc(pixels, x, cy, radius, colour)
        x += radius + 8
    return pixels


def write_bmp(path, pixels):
    height, width = len(pixels), len(pixels[0])
    row_size = (width * 3 + 3) // 4 * 4
    padding = b"\x00" * (row_size - width * 3)
    rows = []
    for row in reversed(pixels):  # bottom row first
        rows.append(bytes(c for r, g, b in row for c in (b, g, r)) + padding)
    image = b"".join(rows)
    info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 24, 0, len(image), 2835, 2835, 0, 0)
    with open(path, "wb") as f:
        f.write(b"BM" + struct.pack("<IHHI", 14 + len(info) + len(image), 0, 0, 14 + len(info)))
        f.write(info)
        f.write(image)


if __name__ == "__main__":
    write_png(os.path.join(HERE, "saturn.png"), draw_saturn())
    write_bmp(os.path.join(HERE, "planets.bmp"), draw_planets())

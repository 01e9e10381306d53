#!/usr/bin/env python3
"""Draws the 16x16 object icons of libPM into libpm/resources (run once by hand)."""
import os
import struct
import sys
import zlib

W = H = 16


def png(path, pixels):
    raw = b"".join(b"\x00" + bytes(c for px in row for c in px) for row in pixels)
    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)
    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n")
        f.write(chunk(b"IHDR", struct.pack(">IIBBBBB", W, H, 8, 6, 0, 0, 0)))
        f.write(chunk(b"IDAT", zlib.compress(raw, 9)))
        f.write(chunk(b"IEND", b""))


def canvas():
    return [[(0, 0, 0, 0) for _ in range(W)] for _ in range(H)]


def rect(p, x0, y0, x1, y1, fill=None, line=None):
    for y in range(y0, y1 + 1):
        for x in range(x0, x1 + 1):
            edge = x in (x0, x1) or y in (y0, y1)
            if edge and line:
                p[y][x] = line + (255,)
            elif fill:
                p[y][x] = fill + (255,)


def hline(p, x0, x1, y, c):
    for x in range(x0, x1 + 1):
        p[y][x] = c + (255,)


def vline(p, x, y0, y1, c):
    for y in range(y0, y1 + 1):
        p[y][x] = c + (255,)


def disc(p, cx, cy, r, c):
    for y in range(H):
        for x in range(W):
            if (x - cx) ** 2 + (y - cy) ** 2 <= r * r:
                p[y][x] = c + (255,)


BLACK, WHITE = (40, 40, 40), (255, 255, 255)
GOLD, BLUE, GREEN, GREY = (214, 170, 20), (40, 90, 200), (40, 150, 60), (150, 150, 150)


def table(head):
    p = canvas()
    rect(p, 1, 2, 14, 13, WHITE, BLACK)
    rect(p, 2, 3, 13, 5, head)
    for y in (8, 11):
        hline(p, 2, 13, y, GREY)
    vline(p, 6, 6, 12, GREY)
    return p


def key(*colours):
    p = canvas()
    for i, c in enumerate(colours):
        off = i * 3
        disc(p, 4 + off, 5 + off, 3, c)
        hline(p, 6 + off, 13, 5 + off if len(colours) == 1 else min(13, 5 + off), c)
        vline(p, 12, 5 + off, 8 + off if 8 + off < 16 else 15, c)
    return p


def glyph(fill, shape):
    p = canvas()
    if shape == "box":
        rect(p, 2, 2, 13, 13, fill, BLACK)
    elif shape == "disc":
        disc(p, 7.5, 7.5, 6, fill)
    elif shape == "bar":
        rect(p, 2, 5, 13, 10, fill, BLACK)
    elif shape == "arrow":
        for i in range(10):
            p[13 - i][2 + i] = BLACK + (255,)
        rect(p, 9, 2, 13, 6, fill, BLACK)
    elif shape == "line":
        for i in range(12):
            p[13 - i][2 + i] = fill + (255,)
            p[13 - i][min(15, 3 + i)] = fill + (255,)
    elif shape == "tri":
        for y in range(3, 14):
            half = (y - 3) // 2
            for x in range(8 - half, 8 + half + 1):
                p[y][x] = fill + (255,)
    return p


def check(on):
    p = canvas()
    rect(p, 2, 2, 13, 13, WHITE, BLACK)
    if on:
        for i in range(4):
            p[8 + i][4 + i] = BLACK + (255,)
        for i in range(5):
            p[11 - i][7 + i] = BLACK + (255,)
    return p


icons = {
    "PhysicalModel16x16.png": table((120, 60, 160)),
    "Table16x16.png": table(BLUE),
    "TableDerived16x16.png": table(GREEN),
    "View16x16.png": table(GOLD),
    "Column16x16.png": glyph((200, 200, 230), "bar"),
    "PrimaryKey16x16.png": key(GOLD),
    "ForeignKey16x16.png": key(BLUE),
    "UniqueKey16x16.png": key(GREEN),
    "PrimaryForeignKey16x16.png": key(GOLD, BLUE),
    "PrimaryUniqueKey16x16.png": key(GOLD, GREEN),
    "UniqueForeignKey16x16.png": key(GREEN, BLUE),
    "Index16x16.png": glyph((230, 140, 60), "bar"),
    "Reference16x16.png": glyph(BLUE, "line"),
    "Inherit16x16.png": glyph(GREEN, "arrow"),
    "Domain_pm_16x16.png": glyph((180, 120, 60), "disc"),
    "Rule_pm_16x16.png": glyph((200, 60, 60), "tri"),
    "Procedure16x16.png": glyph((90, 160, 200), "box"),
    "Function16x16.png": glyph((90, 200, 160), "box"),
    "Trigger16x16.png": glyph((220, 90, 90), "box"),
    "Sequence16x16.png": glyph((160, 160, 60), "disc"),
    "Information16x16.png": glyph(BLUE, "disc"),
    "RowNew16x16.png": glyph(GREEN, "bar"),
    "CheckAll16x16.png": check(True),
    "CheckNone16x16.png": check(False),
}

out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "libpm", "resources")
for name, pixels in icons.items():
    png(os.path.join(out, name), pixels)
with open(os.path.join(out, "pm.qrc"), "w") as f:
    f.write("<!DOCTYPE RCC>\n<RCC version=\"1.0\">\n<qresource prefix=\"/\">\n")
    for name in sorted(icons):
        f.write(f"  <file>{name}</file>\n")
    f.write("</qresource>\n</RCC>\n")

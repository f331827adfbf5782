"""Small generated pictures of the menus (PNG without any library beyond Python's own)."""

import struct
import zlib


def write_png(path, width, height, pixel):
    """pixel(x, y) -> (r, g, b, a), 0..255 each."""
    rows = bytearray()
    for y in range(height):
        rows.append(0)
        for x in range(width):
            rows.extend(bytes(pixel(x, y)))

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    png = b"\x89PNG\r\n\x1a\n"
    png += chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(bytes(rows), 9))
    png += chunk(b"IEND", b"")
    with open(path, "wb") as f:
        f.write(png)


def lerp(a, b, t):
    return int(round(a + (b - a) * t))


def menu_background(path):
    """Deep blue, lighter towards the top left, with a faint amber glow low on the right."""
    w, h = 192, 108
    top, bottom, glow = (27, 36, 66), (6, 9, 18), (255, 138, 31)

    def px(x, y):
        t = min(1.0, max(0.0, (y / (h - 1)) * 0.85 + (x / (w - 1)) * 0.15))
        r, g, b = (lerp(top[i], bottom[i], t) for i in range(3))
        dx, dy = (x - w * 0.85) / w, (y - h * 1.05) / h
        k = max(0.0, 1.0 - (dx * dx + dy * dy) * 4.0) * 0.22
        return (lerp(r, glow[0], k), lerp(g, glow[1], k), lerp(b, glow[2], k), 255)

    write_png(path, w, h, px)


def vertical_fade(path, colour, top_alpha, bottom_alpha):
    """A strip that fades from one opacity at the top to another at the bottom."""
    h = 64

    def px(x, y):
        return (*colour, lerp(top_alpha, bottom_alpha, y / (h - 1)))

    write_png(path, 4, h, px)


def menu_card(path, highlighted):
    """A light card face that the button's colour tints, a little brighter at the top;
    the highlighted face is lit evenly and carries a dark band along its foot."""
    w, h = 70, 44

    def px(x, y):
        if highlighted:
            v = 70 if y >= h - 3 else 255
        else:
            v = lerp(255, 214, y / (h - 1))
        return (v, v, v, 255)

    write_png(path, w, h, px)

"""The track's surface pictures, drawn from numbers: asphalt with its white edge lines,
the concrete barrier with its red and white top, and grass.

    python3 tools/textures/make_track_textures.py content/textures

Row 0 of each picture is texture v = 0. The road's u runs across it from the left edge
(0) to the right edge (1) and v along it (one repeat every 10 m); the barrier's u runs
along it (one repeat every 8 m) and v from its foot (0) to its top (1); the grass repeats
every 8 m each way. Pure Python (zlib), seeded, so the files come out the same each run.
"""
import math
import os
import random
import struct
import sys
import zlib


def write_png(path, width, height, pixel):
    rows = bytearray()
    for y in range(height):
        rows.append(0)
        for x in range(width):
            r, g, b = pixel(x, y)
            rows += bytes((max(0, min(255, int(r))), max(0, min(255, int(g))), max(0, min(255, int(b)))))

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(bytes(rows), 9)) + chunk(b"IEND", b"")
    with open(path, "wb") as f:
        f.write(png)


class Noise:
    """Smooth value noise that wraps round a size x size tile."""

    def __init__(self, seed, size):
        rnd = random.Random(seed)
        self.size = size
        self.grid = [[rnd.random() for _ in range(size)] for _ in range(size)]

    def at(self, x, y):
        x0, y0 = int(math.floor(x)), int(math.floor(y))
        fx, fy = x - x0, y - y0
        sx, sy = fx * fx * (3 - 2 * fx), fy * fy * (3 - 2 * fy)
        g, n = self.grid, self.size

        def v(i, j):
            return g[j % n][i % n]

        top = v(x0, y0) + (v(x0 + 1, y0) - v(x0, y0)) * sx
        bottom = v(x0, y0 + 1) + (v(x0 + 1, y0 + 1) - v(x0, y0 + 1)) * sx
        return top + (bottom - top) * sy


def asphalt(path):
    size = 256
    fine, coarse = Noise(1, 64), Noise(2, 8)
    grain = random.Random(3)
    speckle = [[grain.random() for _ in range(size)] for _ in range(size)]

    def pixel(x, y):
        u = (x + 0.5) / size
        # White edge lines 0.3 m in from each edge of a 12 m road, 0.2 m wide.
        if 0.025 <= u <= 0.042 or 0.958 <= u <= 0.975:
            w = 222 + 18 * fine.at(x / 4, y / 4)
            return w, w, w - 4
        base = 58 + 14 * coarse.at(x * 8 / size, y * 8 / size) + 10 * fine.at(x / 4, y / 4)
        s = speckle[y][x]
        if s > 0.97:
            base += 26
        elif s < 0.03:
            base -= 16
        # Two darker bands where the tyres run.
        for lane in (0.3, 0.7):
            base -= 7 * math.exp(-((u - lane) / 0.07) ** 2)
        return base, base, base + 4

    write_png(path, size, size, pixel)


def barrier(path):
    width, height = 256, 64
    noise = Noise(4, 32)

    def pixel(x, y):
        v = (y + 0.5) / height
        n = noise.at(x / 8, y / 8)
        if v >= 0.72:  # the painted top band: 4 m red, 4 m white
            if x < width // 2:
                return 200 + 20 * n, 34 + 10 * n, 30 + 10 * n
            return 236 + 12 * n, 236 + 12 * n, 232 + 12 * n
        c = 168 + 26 * n
        if x % (width // 2) < 2:  # the joint between two concrete blocks
            c -= 60
        if v < 0.06:  # darker where it meets the road
            c -= 40 * (1 - v / 0.06)
        return c, c - 2, c - 8

    write_png(path, width, height, pixel)


def grass(path):
    size = 256
    fine, coarse = Noise(5, 64), Noise(6, 8)
    grain = random.Random(7)

    def pixel(x, y):
        c = coarse.at(x * 8 / size, y * 8 / size)
        f = fine.at(x / 4, y / 4)
        blade = grain.random()
        g = 136 + 32 * c + 18 * f + 16 * (blade - 0.5)
        r = 78 + 22 * c + 12 * f
        b = 52 + 12 * f
        return r, g, b

    write_png(path, size, size, pixel)


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else "content/textures"
    os.makedirs(out, exist_ok=True)
    asphalt(os.path.join(out, "asphalt.png"))
    barrier(os.path.join(out, "barrier.png"))
    grass(os.path.join(out, "grass.png"))
    print("wrote", out)


main()

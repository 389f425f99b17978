#!/usr/bin/env python3
"""Draws the program's icon and writes, into ui/: tessivo2d.ico (32 x 32 and
16 x 16, 16 colours each), tessivo2d-16.png, tessivo2d-32.png and
tessivo2d-256.png.

The picture is what the automaton grows from one live cell under the rule
"a dead cell with exactly one live neighbour is born, live cells stay", with
the middle 3 x 3 neighbourhood outlined in green. The small sizes are the
pixel art below. The 256-pixel one is drawn from the same design as shapes:
the 15 x 15 cells of the 32-pixel art, each a square of its own, the frame
and the green outline, with smooth edges. Standard library only.

Usage: python3 scripts/make-icon.py
"""
import math
import struct
import zlib
from pathlib import Path

UI = Path(__file__).resolve().parent.parent / "ui"

# The usual 16-colour palette of 4-bit icons, as (R, G, B).
PALETTE = [
    (0, 0, 0), (128, 0, 0), (0, 128, 0), (128, 128, 0),
    (0, 0, 128), (128, 0, 128), (0, 128, 128), (192, 192, 192),
    (128, 128, 128), (255, 0, 0), (0, 255, 0), (255, 255, 0),
    (0, 0, 255), (255, 0, 255), (0, 255, 255), (255, 255, 255),
]
# One character per pixel and the palette index it stands for; "-" is transparent.
KEY = {"#": 0, "g": 2, "+": 8, ".": 15, "-": None}

ICON_32 = """
-++++++++++++++++++++++++++++++-
+..............................+
+..............................+
+..##......##......##......##..+
+..##......##......##......##..+
+....########......########....+
+....########......########....+
+....####..............####....+
+....####..............####....+
+....##..######..######..##....+
+....##..######..######..##....+
+..####..####......####..####..+
+..####..###gggggggg###..####..+
+........##.g######g.##........+
+........##.g######g.##........+
+...........g######g...........+
+...........g######g...........+
+........##.g######g.##........+
+........##.g######g.##........+
+..####..###gggggggg###..####..+
+..####..####......####..####..+
+....##..######..######..##....+
+....##..######..######..##....+
+....####..............####....+
+....####..............####....+
+....########......########....+
+....########......########....+
+..##......##......##......##..+
+..##......##......##......##..+
+..............................+
+..............................+
-++++++++++++++++++++++++++++++-
"""

# Drawn on 15 x 15 so that it has a middle pixel; the last row and column stay clear.
ICON_16 = """
-+++++++++++++--
+.............+-
+.###.....###.+-
+.##.......##.+-
+.#.###.###.#.+-
+...#ggggg#...+-
+...#g###g#...+-
+....g###g....+-
+...#g###g#...+-
+...#ggggg#...+-
+.#.###.###.#.+-
+.##.......##.+-
+.###.....###.+-
+.............+-
-+++++++++++++--
----------------
"""


def parse(art):
    rows = [[KEY[c] for c in line] for line in art.strip("\n").split("\n")]
    assert all(len(row) == len(rows) for row in rows), "the picture must be square"
    return rows


def ico_image(rows):
    """One icon image: BITMAPINFOHEADER, palette, 4-bit colour rows, 1-bit mask rows."""
    size = len(rows)
    xor_stride = (size * 4 + 31) // 32 * 4
    and_stride = (size + 31) // 32 * 4
    xor, mask = b"", b""
    for row in reversed(rows):  # bitmaps are stored bottom-up
        indices = [0 if i is None else i for i in row]
        line = bytes(indices[x] << 4 | indices[x + 1] for x in range(0, size, 2))
        xor += line.ljust(xor_stride, b"\0")
        bits = "".join("1" if i is None else "0" for i in row).ljust(and_stride * 8, "0")
        mask += int(bits, 2).to_bytes(and_stride, "big")
    header = struct.pack("<IiiHHIIiiII", 40, size, 2 * size, 1, 4, 0,
                         len(xor) + len(mask), 0, 0, 16, 0)
    palette = b"".join(bytes((b, g, r, 0)) for r, g, b in PALETTE)
    return header + palette + xor + mask


def ico(images):
    data = struct.pack("<HHH", 0, 1, len(images))
    offset = 6 + 16 * len(images)
    blobs = [ico_image(rows) for rows in images]
    for rows, blob in zip(images, blobs):
        data += struct.pack("<BBBBHHII", len(rows), len(rows), 16, 0, 1, 4, len(blob), offset)
        offset += len(blob)
    return data + b"".join(blobs)


def png(pixels):
    """An 8-bit RGBA PNG from rows of (R, G, B, A) tuples."""
    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body))

    raw = b"".join(b"\0" + b"".join(bytes(pixel) for pixel in row) for row in pixels)
    return (b"\x89PNG\r\n\x1a\n"
            + chunk(b"IHDR", struct.pack(">IIBBBBB", len(pixels[0]), len(pixels), 8, 6, 0, 0, 0))
            + chunk(b"IDAT", zlib.compress(raw, 9))
            + chunk(b"IEND", b""))


def art_pixels(rows):
    """The pixel art as RGBA rows, pixel for pixel."""
    return [[(0, 0, 0, 0) if i is None else PALETTE[i] + (255,) for i in row] for row in rows]


class Canvas:
    """A square RGBA picture that shapes are painted onto with smooth edges: each shape is a
    signed distance (negative inside, in pixels) and covers a pixel by how far the pixel's
    centre lies inside its edge, which is exact for edges along the rows and columns and close
    for curves."""

    def __init__(self, size):
        self.size = size
        # Premultiplied red, green, blue and alpha, 0 to 1.
        self.pixels = [[[0.0, 0.0, 0.0, 0.0] for _ in range(size)] for _ in range(size)]

    def paint(self, colour, distance, box):
        """Paints colour wherever distance(x, y) < 0 within box = (left, top, right, bottom)."""
        red, green, blue = (c / 255 for c in colour)
        left, top, right, bottom = box
        for y in range(max(0, math.floor(top) - 1), min(self.size, math.ceil(bottom) + 1)):
            row = self.pixels[y]
            for x in range(max(0, math.floor(left) - 1), min(self.size, math.ceil(right) + 1)):
                cover = min(1.0, max(0.0, 0.5 - distance(x + 0.5, y + 0.5)))
                if cover > 0:
                    pixel, keep = row[x], 1 - cover
                    pixel[0] = red * cover + pixel[0] * keep
                    pixel[1] = green * cover + pixel[1] * keep
                    pixel[2] = blue * cover + pixel[2] * keep
                    pixel[3] = cover + pixel[3] * keep

    def rgba(self):
        def byte(value):
            return min(255, max(0, round(value * 255)))

        return [[(0, 0, 0, 0) if a == 0 else (byte(r / a), byte(g / a), byte(b / a), byte(a))
                 for r, g, b, a in row] for row in self.pixels]


def rounded_box(left, top, right, bottom, radius):
    """The signed distance to a rectangle with rounded corners."""
    cx, cy = (left + right) / 2, (top + bottom) / 2
    hx, hy = (right - left) / 2 - radius, (bottom - top) / 2 - radius

    def distance(x, y):
        dx, dy = abs(x - cx) - hx, abs(y - cy) - hy
        outside = math.hypot(max(dx, 0.0), max(dy, 0.0))
        return outside + min(max(dx, dy), 0.0) - radius

    return distance


def outline(left, top, right, bottom, radius, width):
    """The signed distance to a line of the given width along a rounded rectangle's edge."""
    edge = rounded_box(left, top, right, bottom, radius)
    return lambda x, y: abs(edge(x, y)) - width / 2


def draw_large(rows, size):
    """The 32-pixel art's design drawn as shapes at size x size.

    In the art, the frame is the outermost pixel ring with its corners left clear, the cells
    are 2 x 2 pixels from pixel 1 on, and the green outline is one pixel wide, around the
    middle 3 x 3 cells. Here each live cell becomes a square of its own with a gap around it,
    the frame a rounded one, and the outline a rounded line along the middle block's edge.
    """
    art = len(rows)
    unit = size / art  # one art pixel
    cells = (art - 2) // 2
    canvas = Canvas(size)

    def live(cx, cy):
        return any(rows[1 + 2 * cy + dy][1 + 2 * cx + dx] == KEY["#"]
                   for dy in (0, 1) for dx in (0, 1))

    grey, white, black, green = PALETTE[8], PALETTE[15], PALETTE[0], PALETTE[2]
    frame, corner = unit * 0.75, unit * 2
    canvas.paint(grey, rounded_box(0, 0, size, size, corner), (0, 0, size, size))
    canvas.paint(white, rounded_box(frame, frame, size - frame, size - frame, corner - frame),
                 (0, 0, size, size))

    gap = unit / 4
    for cy in range(cells):
        for cx in range(cells):
            if live(cx, cy):
                left, top = unit * (1 + 2 * cx) + gap / 2, unit * (1 + 2 * cy) + gap / 2
                right, bottom = left + 2 * unit - gap, top + 2 * unit - gap
                canvas.paint(black, rounded_box(left, top, right, bottom, gap),
                             (left, top, right, bottom))

    # The green pixels of the art: their bounding box is the outline's outer edge.
    greens = [(x, y) for y, row in enumerate(rows) for x, i in enumerate(row) if i == KEY["g"]]
    first = min(x for x, _ in greens), min(y for _, y in greens)
    last = max(x for x, _ in greens) + 1, max(y for _, y in greens) + 1
    width = unit * 0.75
    left, top = (unit * v + unit for v in first)  # the middle block's edge
    right, bottom = (unit * v - unit for v in last)
    canvas.paint(green, outline(left, top, right, bottom, unit * 0.75, width),
                 (left - width, top - width, right + width, bottom + width))
    return canvas.rgba()


def main():
    big, small = parse(ICON_32), parse(ICON_16)
    outputs = {
        "tessivo2d.ico": ico([big, small]),
        "tessivo2d-32.png": png(art_pixels(big)),
        "tessivo2d-16.png": png(art_pixels(small)),
        "tessivo2d-256.png": png(draw_large(big, 256)),
    }
    for name, data in outputs.items():
        (UI / name).write_bytes(data)
        print(f"wrote ui/{name} ({len(data)} bytes)")


if __name__ == "__main__":
    main()

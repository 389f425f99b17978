#!/usr/bin/env python3
"""Draws the program's icon from the pixel art below and writes, into ui/:
tessivo2d.ico (32 x 32 and 16 x 16, 16 colours each), tessivo2d-16.png,
tessivo2d-32.png and tessivo2d-256.png (the 32 x 32 one, each pixel 8 x 8).

The picture is what the automaton grows from one live cell under the rule
"a dead cell with exactly one live neighbour is born, live cells stay", with
the middle 3 x 3 neighbourhood outlined in green. Standard library only.

Usage: python3 scripts/make-icon.py
"""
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


def png(rows, scale=1):
    """An 8-bit RGBA PNG, each pixel drawn as a scale x scale block."""
    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body))

    size = len(rows) * scale
    raw = b""
    for row in rows:
        line = b"".join(bytes((0, 0, 0, 0)) if i is None else bytes(PALETTE[i] + (255,))
                        for i in row for _ in range(scale))
        raw += (b"\0" + line) * scale
    return (b"\x89PNG\r\n\x1a\n"
            + chunk(b"IHDR", struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0))
            + chunk(b"IDAT", zlib.compress(raw, 9))
            + chunk(b"IEND", b""))


def main():
    big, small = parse(ICON_32), parse(ICON_16)
    outputs = {
        "tessivo2d.ico": ico([big, small]),
        "tessivo2d-32.png": png(big),
        "tessivo2d-16.png": png(small),
        "tessivo2d-256.png": png(big, 8),
    }
    for name, data in outputs.items():
        (UI / name).write_bytes(data)
        print(f"wrote ui/{name} ({len(data)} bytes)")


if __name__ == "__main__":
    main()

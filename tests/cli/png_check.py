#!/usr/bin/env python3
"""Checks a PNG as a reader would, with Python's zlib: signature, chunks and their CRCs, the
header (WIDTH x HEIGHT, 1-bit grey), the rows; and that BLACK pixels are black.
Usage: png_check.py FILE WIDTH HEIGHT BLACK"""
import struct
import sys
import zlib

path, width, height, black = sys.argv[1], int(sys.argv[2]), int(sys.argv[3]), int(sys.argv[4])
data = open(path, "rb").read()
assert data[:8] == b"\x89PNG\r\n\x1a\n", "not a PNG signature"
at, chunks, idat = 8, [], b""
while at < len(data):
    length, kind = struct.unpack(">I4s", data[at:at + 8])
    body = data[at + 8:at + 8 + length]
    (crc,) = struct.unpack(">I", data[at + 8 + length:at + 12 + length])
    assert crc == zlib.crc32(kind + body), f"bad CRC in {kind!r}"
    chunks.append(kind)
    if kind == b"IHDR":
        header = struct.unpack(">IIBBBBB", body)
    elif kind == b"IDAT":
        idat += body
    at += 12 + length
assert chunks[0] == b"IHDR" and chunks[-1] == b"IEND", chunks
assert header == (width, height, 1, 0, 0, 0, 0), f"header {header}"
rows = zlib.decompress(idat)
stride = (width + 7) // 8 + 1
assert len(rows) == stride * height, f"{len(rows)} bytes of rows"
found = 0
for y in range(height):
    row = rows[y * stride:(y + 1) * stride]
    assert row[0] == 0, f"row {y} filter {row[0]}"
    for x in range(width):
        found += not (row[1 + x // 8] >> (7 - x % 8)) & 1
assert found == black, f"{found} black pixels, not {black}"
print(f"{path}: a {width} x {height} PNG with {found} black pixels")

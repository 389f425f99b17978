#!/usr/bin/env python3
"""What the end-to-end drive of files and the clipboard compares with, computed apart from the
program:

  transfer_helper.py life                  the pattern numbers Conway's Life (B3/S23) sets
  transfer_helper.py map PATTERN...        the MAP string of the rule with those patterns set
  transfer_helper.py same-cells RLE PGM    whether the RLE's cells are the display's live ones
  transfer_helper.py rule RLE              the rule of an RLE text's header
"""
import base64
import re
import sys

WIDTH, HEIGHT = 660, 358


def golly_neighbourhood(pattern):
    # Golly's numbering is ours with the rows above and below swapped.
    return ((pattern & 7) << 6) | (pattern & 0x38) | (pattern >> 6)


def life():
    patterns = []
    for p in range(512):
        neighbours = bin(p & ~16).count("1")
        alive = bool(p & 16)
        if neighbours == 3 or (alive and neighbours == 2):
            patterns.append(p)
    return patterns


def map_string(patterns):
    bits = [0] * 512
    for p in patterns:
        bits[golly_neighbourhood(p)] = 1
    # 65 bytes, the last one's low 8 bits zero; their first 86 base64 characters hold the
    # 512 bits and 4 zeros.
    raw = (int("".join(map(str, bits)), 2) << 8).to_bytes(65, "big")
    return "MAP" + base64.b64encode(raw).decode()[:86]


def rle_cells(text):
    """The live cells of an RLE text, at the display's coordinates (the plane starts at 1, 1)."""
    lines = [l for l in text.splitlines() if not l.startswith("#")]
    body = "".join(lines[1:])
    cells, x, y = set(), 1, 1
    for count, tag in re.findall(r"(\d*)([bo$!])", body):
        n = int(count) if count else 1
        if tag == "b":
            x += n
        elif tag == "o":
            cells.update((x + i, y) for i in range(n))
            x += n
        elif tag == "$":
            y += n
            x = 1
        else:
            break
    return cells


def pgm_live_cells(path):
    data = open(path, "rb").read()
    header = re.match(rb"P5\s+(\d+)\s+(\d+)\s+(\d+)\s", data)
    width, height = int(header.group(1)), int(header.group(2))
    pixels = data[header.end():]
    return {(i % width, i // width) for i, v in enumerate(pixels[: width * height]) if v < 128}


def main(argv):
    if argv[1] == "life":
        print(" ".join(map(str, life())))
    elif argv[1] == "map":
        print(map_string([int(a) for a in argv[2:]]))
    elif argv[1] == "same-cells":
        rle, pgm = rle_cells(open(argv[2]).read()), pgm_live_cells(argv[3])
        if rle != pgm:
            print(f"the RLE has {len(rle)} live cells, the display {len(pgm)}; "
                  f"{len(rle - pgm)} only in the RLE, {len(pgm - rle)} only on the display")
            return 1
    elif argv[1] == "rule":
        match = re.search(r"rule\s*=\s*([^:\s]+)", open(argv[2]).read())
        print(match.group(1) if match else "")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))

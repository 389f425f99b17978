#!/usr/bin/env python3
"""The program's rule and run as Golly's bgolly takes them, and bgolly's answer read back.

    golly-helper.py seed PATTERN...            the one-cell seed as an RLE pattern with the rule
    golly-helper.py time BGOLLY GENS SEED.rle [quiet]
                                               runs bgolly (QuickLife), prints its wall time (s):
                                               as it runs by default, printing the population
                                               after every generation (to /dev/null), or with
                                               "quiet" printing nothing (-q -q)
    golly-helper.py agrees OUT.rle PICTURE.pgm exit 0 if bgolly's final pattern is the picture's

The program's pattern number p has NE = 1, N = 2, NW = 4, E = 8, C = 16, W = 32, SE = 64,
S = 128, SW = 256. Golly's MAP rule lists the 512 neighbourhoods with NW as the highest bit
and SE as the lowest, so p is Golly's n = ((p & 7) << 6) | (p & 0x38) | (p >> 6); the 512
states are packed most significant bit first and written in base64 (86 characters).

The program computes the 659 × 357 cells x 1–659, y 1–357 inside a dead frame, and seeds
(330, 179); Golly's bounded plane :P659,357 has the same dead frame, and its top-left cell
is (-329, -178), so the seed is Golly's (0, 0).
"""
import base64
import subprocess
import sys
import time

WIDTH, HEIGHT = 659, 357


def map_rule(patterns):
    bits = [0] * 512
    for p in patterns:
        if not 0 <= p < 512:
            sys.exit(f"pattern {p} is not 0-511")
        bits[((p & 7) << 6) | (p & 0x38) | (p >> 6)] ^= 1
    data = bytes(int("".join(map(str, bits[i:i + 8])), 2) for i in range(0, 512, 8))
    return "MAP" + base64.b64encode(data).decode().rstrip("=")


def seed(patterns):
    print("#CXRLE Pos=0,0")
    print(f"x = 1, y = 1, rule = {map_rule(patterns)}:P{WIDTH},{HEIGHT}")
    print("o!")


def run_time(bgolly, generations, seed_file, quiet=None):
    if quiet not in (None, "quiet"):
        sys.exit(__doc__)
    command = [bgolly, "-a", "QuickLife", "-m", generations] + (["-q", "-q"] if quiet else [])
    begin = time.perf_counter()
    subprocess.run(command + [seed_file], check=True, stdout=subprocess.DEVNULL,
                   stderr=subprocess.DEVNULL)
    print(f"{time.perf_counter() - begin:.6f}")


def rle_cells(path):
    """The live cells of an RLE pattern, relative to its bounding box's top-left corner."""
    body = []
    with open(path) as f:
        for line in f:
            if line.startswith("#") or line.startswith("x"):
                continue
            body.append(line.strip())
    cells, x, y, count = set(), 0, 0, ""
    for c in "".join(body):
        if c.isdigit():
            count += c
            continue
        n = int(count) if count else 1
        count = ""
        if c == "b":
            x += n
        elif c in "oA":
            cells.update((x + i, y) for i in range(n))
            x += n
        elif c == "$":
            x, y = 0, y + n
        elif c == "!":
            break
    return cells


def picture_cells(path):
    """The black cells of the program's picture (a greymap), by their field coordinates."""
    with open(path, "rb") as f:
        header = f.read(15)
        width, height = (int(v) for v in header.split()[1:3])
        grey = f.read()
    return {(i % width, i // width) for i, v in enumerate(grey) if v == 0}


def agrees(rle_path, picture_path):
    golly, ours = rle_cells(rle_path), picture_cells(picture_path)
    # bgolly writes the pattern's bounding box without its place; compare the shapes.
    def normal(cells):
        if not cells:
            return set()
        left, top = min(x for x, _ in cells), min(y for _, y in cells)
        return {(x - left, y - top) for x, y in cells}
    if normal(golly) != normal(ours):
        sys.exit(f"bgolly's pattern ({len(golly)} cells) differs from the picture ({len(ours)})")
    print(f"{len(ours)} live cells")


if __name__ == "__main__":
    if len(sys.argv) >= 2 and sys.argv[1] == "seed":
        seed([int(p) for p in sys.argv[2:]])
    elif len(sys.argv) in (5, 6) and sys.argv[1] == "time":
        run_time(*sys.argv[2:])
    elif len(sys.argv) == 4 and sys.argv[1] == "agrees":
        agrees(*sys.argv[2:])
    else:
        sys.exit(__doc__)

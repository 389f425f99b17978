#!/usr/bin/env python3
"""Checks the RLE text the program saved or copied, independently of the program's own code:

  check_rle_text.py TEXT_FILE EXPECTED_PGM [PATTERN ...]

The text must be an RLE file for Golly's bounded plane of the display's 659 x 357 inner cells:
a "#CXRLE Pos=-329,-178" line, the header "x = 659, y = 357, rule = MAP...:P659,357", lines of
at most 70 characters, ending with "!". Its MAP rule must set exactly the pattern numbers
given (the program's numbering: NE = 1, N = 2, NW = 4, E = 8, C = 16, W = 32, SE = 64,
S = 128, SW = 256), and its live cells must be exactly the black pixels of EXPECTED_PGM (a
binary greymap of the 660 x 358 display, 0 for a live cell), cell (x, y) of the plane being
pixel (x + 1, y + 1) of the display. Prints what differs and exits with 1 when anything does.
"""

import base64
import re
import sys

WIDTH, HEIGHT = 659, 357
BASE64 = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/"


def golly_number(pattern):
    """Golly's neighbourhood number for the program's pattern: top and bottom rows swapped."""
    return ((pattern & 7) << 6) | (pattern & 0x38) | (pattern >> 6)


def patterns_of_map(text):
    if len(text) != 86 or any(c not in BASE64 for c in text):
        raise ValueError(f"not 86 base64 characters: {text!r}")
    bits = base64.b64decode(text + "==")  # 64 bytes and 4 bits
    if len(bits) != 64 or BASE64.index(text[-1]) & 0xF:
        raise ValueError("the last character's low 4 bits are not zero")
    return {p for p in range(512) if bits[golly_number(p) >> 3] >> (7 - (golly_number(p) & 7)) & 1}


def live_cells_of_rle(body):
    cells, x, y, count = set(), 0, 0, ""
    for c in body:
        if c.isdigit():
            count += c
            continue
        n = int(count or "1")
        count = ""
        if c in "b.":
            x += n
        elif c in "oA":
            cells.update((x + i, y) for i in range(n))
            x += n
        elif c == "$":
            x, y = 0, y + n
        elif c == "!":
            return cells
        elif c.isspace():
            continue
        else:
            raise ValueError(f"unexpected {c!r} in the cells")
    raise ValueError("no '!' at the end")


def black_pixels(pgm_path):
    data = open(pgm_path, "rb").read()
    match = re.match(rb"P5\s+(\d+)\s+(\d+)\s+255\s", data)
    width, height = int(match.group(1)), int(match.group(2))
    pixels = data[match.end():]
    return {(i % width, i // width) for i in range(width * height) if pixels[i] == 0}


def main():
    text_path, pgm_path, patterns = sys.argv[1], sys.argv[2], {int(p) for p in sys.argv[3:]}
    lines = open(text_path, encoding="utf-8").read().replace("\r\n", "\n").split("\n")
    problems = []
    long_lines = [line for line in lines if len(line) > 70]
    if long_lines:
        problems.append(f"lines over 70 characters: {long_lines[:2]}")
    if "#CXRLE Pos=-329,-178" not in lines:
        problems.append("no '#CXRLE Pos=-329,-178' line")
    headers = [i for i, line in enumerate(lines) if line.startswith("x")]
    header = re.fullmatch(r"x = 659, y = 357, rule = MAP(\S{86}):P659,357", lines[headers[0]]) if headers else None
    if not header:
        problems.append(f"no header 'x = 659, y = 357, rule = MAP…:P659,357' in {lines[:6]}")
    else:
        shown = patterns_of_map(header.group(1))
        if shown != patterns:
            problems.append(f"the rule sets {sorted(shown - patterns)} too and lacks {sorted(patterns - shown)}")
        cells = {(x + 1, y + 1) for x, y in live_cells_of_rle("".join(lines[headers[0] + 1:]))}
        if any(not (1 <= x <= WIDTH and 1 <= y <= HEIGHT) for x, y in cells):
            problems.append("live cells outside the plane")
        expected = black_pixels(pgm_path)
        if cells != expected:
            problems.append(f"{len(cells)} live cells, {len(expected)} expected; "
                            f"{len(cells - expected)} extra, {len(expected - cells)} missing")
    for problem in problems:
        print(f"{text_path}: {problem}", file=sys.stderr)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())

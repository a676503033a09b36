#!/usr/bin/env python3
"""Draws the tester's two icons and writes them as .ico files next to this script.

  plugintester.ico  32 x 32, 32-bit: the program file's icon
  window.ico        16 x 16, 32-bit: the window's caption icon

The picture is a plug: a rounded body with two prongs on a transparent ground.
Run it again after changing the drawing; the .ico files are committed.
"""
import os
import sys

# The .ico writer the kit's icon scripts share.
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "scripts"))
from icofile import ico  # noqa: E402

BODY = (0x2E, 0x6B, 0xC8)      # blue
OUTLINE = (0x12, 0x2A, 0x55)   # dark blue
PRONG = (0xB0, 0xB0, 0xB8)     # metal grey
CABLE = (0x30, 0x30, 0x30)


def draw(size):
    """Returns rows (top first) of (r, g, b, a) pixels for a plug of `size` pixels."""
    s = size / 32.0
    pixels = [[(0, 0, 0, 0)] * size for _ in range(size)]

    def fill(x0, y0, x1, y1, colour):
        for y in range(int(y0 * s), int(y1 * s)):
            for x in range(int(x0 * s), int(x1 * s)):
                pixels[y][x] = colour + (255,)

    fill(10, 1, 13, 10, PRONG)      # left prong
    fill(19, 1, 22, 10, PRONG)      # right prong
    fill(5, 9, 27, 24, OUTLINE)     # body outline
    fill(6, 10, 26, 23, BODY)       # body
    fill(12, 24, 20, 27, OUTLINE)   # strain relief
    fill(14, 27, 18, 32, CABLE)     # cable
    return pixels


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    for name, size in (("plugintester.ico", 32), ("window.ico", 16)):
        with open(os.path.join(here, name), "wb") as out:
            out.write(ico(draw(size)))


if __name__ == "__main__":
    main()

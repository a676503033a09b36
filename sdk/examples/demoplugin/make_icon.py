#!/usr/bin/env python3
"""Draws the control panel's icon and writes it as panel.ico next to this script.

One image, 32 x 32, 32 bits per pixel: a small mixing desk, three faders on a
dark panel, each knob at another level. Run it again after changing the
drawing; panel.ico is committed.
"""
import os
import sys

# The .ico writer the kit's icon scripts share: one 32-bit image with its AND mask.
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "scripts"))
from icofile import ico  # noqa: E402

SIZE = 32
PANEL = (0x3A, 0x3F, 0x4A)
EDGE = (0x16, 0x18, 0x1E)
SLOT = (0x10, 0x10, 0x12)
KNOBS = ((0xF2, 0xC1, 0x2E), (0x4C, 0xC2, 0x5A), (0xE0, 0x4A, 0x3C))  # amber, green, red
KNOB_TOPS = (7, 15, 11)


def draw():
    """Returns rows (top first) of (r, g, b, a) pixels."""
    pixels = [[(0, 0, 0, 0)] * SIZE for _ in range(SIZE)]

    def fill(x0, y0, x1, y1, colour):
        for y in range(y0, y1):
            for x in range(x0, x1):
                pixels[y][x] = colour + (255,)

    fill(2, 1, 30, 31, EDGE)
    fill(3, 2, 29, 30, PANEL)
    for i, (knob, top) in enumerate(zip(KNOBS, KNOB_TOPS)):
        centre = 8 + 8 * i
        fill(centre - 1, 5, centre + 1, 27, SLOT)
        fill(centre - 4, top, centre + 4, top + 5, EDGE)
        fill(centre - 3, top + 1, centre + 3, top + 4, knob)
    return pixels


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    with open(os.path.join(here, "panel.ico"), "wb") as out:
        out.write(ico(draw()))


if __name__ == "__main__":
    main()

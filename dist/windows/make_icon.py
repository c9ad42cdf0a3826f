#!/usr/bin/env python3
"""Makes carom.ico, the Windows build's icon, from the game's icon drawing:
the sizes Windows asks for (16 to 256 pixels), each drawn afresh from the
SVG by rsvg-convert and kept as a PNG inside the icon file.

  dist/windows/make_icon.py [SVG] [ICO]
"""
import os
import struct
import subprocess
import sys

SIZES = [16, 20, 24, 32, 40, 48, 64, 128, 256]


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    svg = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "..", "..", "assets", "art", "svg", "icon.svg")
    ico = sys.argv[2] if len(sys.argv) > 2 else os.path.join(here, "carom.ico")
    images = [subprocess.run(["rsvg-convert", "-w", str(s), "-h", str(s), svg],
                             check=True, capture_output=True).stdout for s in SIZES]
    # ICONDIR, then one ICONDIRENTRY an image (a size of 256 is written 0), then the images.
    out = struct.pack("<HHH", 0, 1, len(images))
    offset = 6 + 16 * len(images)
    for size, png in zip(SIZES, images):
        out += struct.pack("<BBBBHHII", size % 256, size % 256, 0, 0, 1, 32, len(png), offset)
        offset += len(png)
    with open(ico, "wb") as fh:
        fh.write(out + b"".join(images))
    print(f"{ico}: {len(images)} sizes, {offset} bytes")


if __name__ == "__main__":
    main()

#!/usr/bin/env python3
"""Writes the SVG sources of the effects' pictures and their sprite table.

The effects (the ball's trail, flashes, bursts, sparkles) and the aim line
are drawn from a few white pictures that the renderer tints and scales: a
soft round spot, a thin soft ring, a four-pointed glint and a small dot. The
table goes to assets/sprites/effects.json, the SVGs to assets/art/svg/;
assets/art/rasterise.sh turns them into the PNGs.

    tools/art/make_fx_svg.py && assets/art/rasterise.sh spr_fx_glow spr_fx_ring spr_fx_sparkle spr_aim_dot
"""
import json
import math
import os

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
OUT = os.path.join(ROOT, "assets", "art", "svg")
TABLE = os.path.join(ROOT, "assets", "sprites", "effects.json")


def svg(name, size, defs, body):
    return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{size}" height="{size}" viewBox="0 0 {size} {size}">\n'
            f'<!-- {name}: written by tools/art/make_fx_svg.py -->\n<defs>{defs}</defs>\n{body}\n</svg>\n')


def glow(size):
    c = size / 2
    defs = ('<radialGradient id="g" cx="0.5" cy="0.5" r="0.5">'
            '<stop offset="0" stop-color="#ffffff" stop-opacity="1"/>'
            '<stop offset="0.35" stop-color="#ffffff" stop-opacity="0.75"/>'
            '<stop offset="0.7" stop-color="#ffffff" stop-opacity="0.22"/>'
            '<stop offset="1" stop-color="#ffffff" stop-opacity="0"/></radialGradient>')
    return defs, f'<circle cx="{c}" cy="{c}" r="{c}" fill="url(#g)"/>'


def ring(size):
    c = size / 2
    defs = ('<filter id="b" x="-20%" y="-20%" width="140%" height="140%">'
            '<feGaussianBlur stdDeviation="1.2"/></filter>')
    body = (f'<circle cx="{c}" cy="{c}" r="{c - 5}" fill="none" stroke="#ffffff" stroke-width="4" '
            f'stroke-opacity="0.9" filter="url(#b)"/>'
            f'<circle cx="{c}" cy="{c}" r="{c - 5}" fill="none" stroke="#ffffff" stroke-width="1.6"/>')
    return defs, body


def sparkle(size):
    c = size / 2
    pts = []
    for i in range(8):
        a = math.radians(i * 45 - 90)
        r = c - 1 if i % 2 == 0 else c * 0.16
        pts.append(f"{c + r * math.cos(a):.2f},{c + r * math.sin(a):.2f}")
    defs = ('<radialGradient id="g" cx="0.5" cy="0.5" r="0.5">'
            '<stop offset="0" stop-color="#ffffff" stop-opacity="0.9"/>'
            '<stop offset="1" stop-color="#ffffff" stop-opacity="0"/></radialGradient>')
    body = (f'<circle cx="{c}" cy="{c}" r="{c * 0.45}" fill="url(#g)"/>'
            f'<polygon points="{" ".join(pts)}" fill="#ffffff" stroke="#ffffff" stroke-width="0.6" '
            f'stroke-linejoin="round"/>')
    return defs, body


def aim_dot(size):
    c = size / 2
    body = (f'<circle cx="{c}" cy="{c}" r="{c - 0.5}" fill="#1b2440" fill-opacity="0.35"/>'
            f'<circle cx="{c}" cy="{c}" r="{c - 2}" fill="#ffffff"/>')
    return "", body


PICTURES = {
    "spr_fx_glow": (32, glow),
    "spr_fx_ring": (64, ring),
    "spr_fx_sparkle": (32, sparkle),
    "spr_aim_dot": (10, aim_dot),
}


def main():
    os.makedirs(OUT, exist_ok=True)
    table = {}
    for name, (size, fn) in PICTURES.items():
        defs, body = fn(size)
        with open(os.path.join(OUT, name + ".svg"), "w") as f:
            f.write(svg(name, size, defs, body))
        table[name] = {"width": size, "height": size, "origin": [size / 2, size / 2], "shape": []}
    with open(TABLE, "w") as f:
        json.dump(table, f, indent=1)
        f.write("\n")


if __name__ == "__main__":
    main()

#!/usr/bin/env python3
"""Draws a level scene as the designer needs to see it: every contact shape
from the sprite table, the four views, the bounds and paths of the moving
bricks, and (optionally) the flight of a shot as the solver plays it.

    tools/levelgen/render.py 12 [--display 720x480] [--shot 31.4@0 ...] [-o out.png]
    tools/levelgen/render.py --sheet 1-20 -o sheet.png      (many levels on one page)

Writes SVG, or PNG through rsvg-convert when the output ends in .png.
"""
import argparse
import json
import math
import os
import subprocess
import sys
import tempfile

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
ASSETS = os.path.join(ROOT, "assets")
SOLVER = os.path.join(ROOT, "build", "carom-solve")

# The fitted views of the four display shapes: left, top, width, height.
VIEWS = {
    "720x480": (120, 80, 720, 480),
    "1920x1080": (53.5, 80, 853, 480),
    "1024x768": (120, 50, 720, 540),
    "2000x1000": (0, 80, 960, 480),
}

COLOURS = {
    "whitebar": "#e8e8e8", "whitebar2": "#e8e8e8", "blackbar": "#555", "exitbar": "#3c3",
    "bounce_brick": "#48f", "kill_brick": "#e33", "heli": "#f80", "circle": "#c3c",
    "skull_jaw": "#a60", "static_hazard": "#f55", "magic": "#8ff", "collection1": "#fd0",
    "collection2": "#fa0", "arrow_ball": "#fff", "pausebutton": "#777",
}

# What the hazard rules do to the designated bricks (drawn as bounds).
SWINGS = {
    10: [(1, "v", 145, 230)], 15: [(1, "h", 656, 756)], 18: [(1, "h", 500, 782)],
    34: [(1, "v", 425, 550)], 40: [(1, "v", 160, 240)], 41: [(0, "v", 166, 380)],
    43: [(1, "v", 174, 350)], 47: [(1, "v", 83, 350), (2, "v", 161, 360)],
    48: [(1, "h", 385, 547), (2, "h", 623, 785)],
    49: [(1, "v", 377, 507), (2, "v", 377, 507), (3, "v", 377, 507)],
    51: [(1, "v", 59, 340)], 58: [(1, "v", 74, 490), (4, "h", 143, None), (5, "h", 143, None)],
}
PATHS = {52: [(1, "path4", True, 0)], 53: [(n, "path3", False, 0) for n in (1, 2, 3, 4)],
         56: [(1, "path1", False, 0), (2, "path1", True, 180), (3, "path1", True, 90), (4, "path1", True, 270)],
         58: [(2, "path2", True, 0), (3, "path2", True, 180)]}


def load(path):
    with open(path) as f:
        return json.load(f)


def parts(sprite, inst):
    """The contact shape of an instance: polygons and circles in scene coordinates."""
    ox, oy = sprite["origin"]
    sx, sy = inst.get("xscale", 1), inst.get("yscale", 1)
    a = math.radians(inst.get("angle", 0))
    c, s = math.cos(a), math.sin(a)

    def place(px, py):
        lx, ly = (px - ox) * sx, (py - oy) * sy
        return inst["x"] + lx * c + ly * s, inst["y"] - lx * s + ly * c

    shape = sprite.get("shape")
    if shape is None:
        shape = [{"box": [0, 0, sprite["width"], sprite["height"]]}]
    out = []
    for p in shape:
        if "box" in p:
            l, t, r, b = p["box"]
            out.append(("poly", [place(l, t), place(r, t), place(r, b), place(l, b)]))
        else:
            cx, cy, rad = p["disk"]
            out.append(("disk", place(cx, cy), rad * (abs(sx) + abs(sy)) / 2))
    return out


def framed(inst, view):
    """Where the frame kinds stand once created under a view."""
    left, top, w, h = view
    inst = dict(inst)
    if inst["kind"] == "whitebar":
        inst["y"] = top
    elif inst["kind"] == "whitebar2":
        inst["y"] = top + h
    elif inst["kind"] == "exitbar":
        inst["x"] = left + w
    return inst


def path_points(name):
    p = load(os.path.join(ASSETS, "paths", name + ".json"))
    pts = [tuple(q) for q in p["points"]]
    return pts + [pts[0]] if p["closed"] else pts


def heat_svg(h):
    """Cells where balls pass, faint; cells on winning flights, green."""
    out = []
    c, cols = h["cell"], h["columns"]
    top_all = max(h["all"]) or 1
    top_win = max(h["wins"]) or 1
    for i, (a, w) in enumerate(zip(h["all"], h["wins"])):
        if not a:
            continue
        x, y = (i % cols) * c, (i // cols) * c
        if w:
            op = 0.25 + 0.75 * math.sqrt(w / top_win)
            out.append('<rect x="%d" y="%d" width="%d" height="%d" fill="#0f6" fill-opacity="%.2f"/>' % (x, y, c, c, op))
        else:
            op = 0.1 + 0.4 * math.sqrt(a / top_all)
            out.append('<rect x="%d" y="%d" width="%d" height="%d" fill="#fff" fill-opacity="%.2f"/>' % (x, y, c, c, op))
    return out


def svg_level(level, display, shots, scale=1.0, title=True, heat=None):
    scene = load(os.path.join(ASSETS, "scenes", "rm_level%d.json" % level))
    sprites = load(os.path.join(ASSETS, "sprites", "sprites.json"))
    view = VIEWS[display]
    out = []
    W, H = scene["width"], scene["height"]
    out.append('<rect x="0" y="0" width="%d" height="%d" fill="#111"/>' % (W, H))
    l, t, w, h = view
    out.append('<rect x="%g" y="%g" width="%g" height="%g" fill="#202428"/>' % (l, t, w, h))
    for name, (vl, vt, vw, vh) in VIEWS.items():
        out.append('<rect x="%g" y="%g" width="%g" height="%g" fill="none" stroke="#446" stroke-dasharray="6 6"/>'
                   % (vl, vt, vw, vh))
    if heat:
        out.extend(heat_svg(heat))
    roles = {}
    for inst in scene["instances"]:
        inst = framed(inst, view)
        kind = inst["kind"]
        if inst.get("role"):
            roles[int(inst["role"].split()[1])] = inst
        sprite = sprites.get("spr_" + kind)
        if not sprite:
            continue
        col = COLOURS.get(kind, "#999")
        op = 0.35 if kind in ("magic", "pausebutton") else 0.9
        for p in parts(sprite, inst):
            if p[0] == "poly":
                pts = " ".join("%.1f,%.1f" % q for q in p[1])
                out.append('<polygon points="%s" fill="%s" fill-opacity="%g" stroke="#000" stroke-width="0.5"/>'
                           % (pts, col, op))
            else:
                (cx, cy), r = p[1], p[2]
                out.append('<circle cx="%.1f" cy="%.1f" r="%.1f" fill="%s" fill-opacity="%g"/>' % (cx, cy, r, col, op))
        if kind == "circle":
            out.append('<circle cx="%g" cy="%g" r="64" fill="none" stroke="%s" stroke-dasharray="3 4"/>'
                       % (inst["x"], inst["y"], col))
        if kind == "heli" and level in (50, 52, 57, 59):
            r = 80 * inst.get("xscale", 1)
            out.append('<circle cx="%g" cy="%g" r="%g" fill="none" stroke="%s" stroke-dasharray="3 4"/>'
                       % (inst["x"], inst["y"], r, col))
        if kind == "skull_jaw":
            out.append('<rect x="%g" y="%g" width="64" height="%g" fill="none" stroke="%s" stroke-dasharray="3 4"/>'
                       % (inst["x"] - 32, 427 - 32, 520 - 427 + 64, col))
        if kind == "arrow_ball":
            x, y = inst["x"] + 12, inst["y"]
            out.append('<circle cx="%g" cy="%g" r="11" fill="#fff"/>' % (x, y))
        if kind in ("collection1", "collection2"):
            out.append('<text x="%g" y="%g" font-size="16" text-anchor="middle" fill="#000">%s</text>'
                       % (inst["x"], inst["y"] + 6, kind[-1]))
    # Bounds and paths of the designated bricks.
    for brick, axis, lo, hi in SWINGS.get(level, []):
        targets = [i for i in scene["instances"] if i["kind"] == "kill_brick"] if brick == 0 else (
            [roles[brick]] if brick in roles else [])
        hi = hi if hi is not None else view[2]
        for b in targets:
            if axis == "v":
                out.append('<line x1="%g" y1="%g" x2="%g" y2="%g" stroke="#ff0" stroke-width="2"/>'
                           % (b["x"], lo, b["x"], hi))
            else:
                out.append('<line x1="%g" y1="%g" x2="%g" y2="%g" stroke="#ff0" stroke-width="2"/>'
                           % (lo, b["y"], hi, b["y"]))
    for brick, path, relative, orient in PATHS.get(level, []):
        if brick not in roles:
            continue
        pts = path_points(path)
        x0, y0 = pts[0]
        c, s = math.cos(math.radians(orient)), math.sin(math.radians(orient))
        dx, dy = (roles[brick]["x"] - x0, roles[brick]["y"] - y0) if relative else (0, 0)
        q = []
        for x, y in pts:
            lx, ly = x - x0, y - y0
            q.append((x0 + lx * c + ly * s + dx, y0 - lx * s + ly * c + dy))
        out.append('<polyline points="%s" fill="none" stroke="#ff0" stroke-width="2" stroke-dasharray="8 4"/>'
                   % " ".join("%.1f,%.1f" % p for p in q))
    colours = ["#0ff", "#f0f", "#ff0", "#0f0", "#fff"]
    for k, shot in enumerate(shots):
        col = colours[k % len(colours)]
        pts = shot["ball"]
        if pts:
            out.append('<polyline points="%s" fill="none" stroke="%s" stroke-width="1.5"/>'
                       % (" ".join("%g,%g" % tuple(p) for p in pts), col))
            out.append('<text x="%g" y="%g" font-size="14" fill="%s">%s@%s %s %d</text>'
                       % (pts[-1][0] + 6, pts[-1][1] - 6, col, shot["angle"], shot["frame"], shot["outcome"],
                          shot["frames"]))
    if title:
        out.append('<text x="10" y="30" font-size="28" fill="#fff">%d</text>' % level)
    body = "\n".join(out)
    return W, H, '<g transform="scale(%g)">%s</g>' % (scale, body)


def heat(level, display, step):
    res = subprocess.run([SOLVER, "--level", str(level), "--display", display, "--heat", "--step", str(step)],
                         check=True, capture_output=True, text=True)
    return json.loads(res.stdout)[0]


def trace(level, display, shot):
    angle, _, frame = shot.partition("@")
    res = subprocess.run([SOLVER, "--level", str(level), "--display", display, "--trace", shot],
                         check=True, capture_output=True, text=True)
    return json.loads(res.stdout)[0]


def write(svg, out):
    if out.endswith(".png"):
        with tempfile.NamedTemporaryFile("w", suffix=".svg", delete=False) as f:
            f.write(svg)
        subprocess.run(["rsvg-convert", "-o", out, f.name], check=True)
        os.unlink(f.name)
    else:
        with open(out, "w") as f:
            f.write(svg)


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("level", nargs="?", type=int)
    ap.add_argument("--display", default="720x480", choices=sorted(VIEWS))
    ap.add_argument("--shot", action="append", default=[], help="DEG[@FRAME], drawn as the solver flies it")
    ap.add_argument("--heat", type=float, metavar="STEP",
                    help="shade where the balls of every shot go (angle step STEP), green where they win")
    ap.add_argument("--sheet", help="FIRST-LAST or N,M,...: many levels on one page")
    ap.add_argument("-o", "--out", default=None)
    a = ap.parse_args()
    if a.sheet:
        if "-" in a.sheet:
            first, last = (int(v) for v in a.sheet.split("-"))
            numbers = list(range(first, last + 1))
        else:
            numbers = [int(v) for v in a.sheet.split(",")]
        cols, s = 4, 0.4
        cells = []
        for i, n in enumerate(numbers):
            h = heat(n, a.display, a.heat) if a.heat else None
            W, H, g = svg_level(n, a.display, [], scale=s, heat=h)
            cells.append('<g transform="translate(%g,%g)">%s</g>' % ((i % cols) * W * s, (i // cols) * H * s, g))
        rows = (len(numbers) - 1) // cols + 1
        svg = '<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d">%s</svg>' % (
            cols * 960 * s, rows * 640 * s, "".join(cells))
        write(svg, a.out or "sheet.png")
        return
    if a.level is None:
        ap.error("name a level")
    shots = [trace(a.level, a.display, s) for s in a.shot]
    h = heat(a.level, a.display, a.heat) if a.heat else None
    W, H, g = svg_level(a.level, a.display, shots, heat=h)
    svg = '<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d">%s</svg>' % (W, H, g)
    write(svg, a.out or "level%d.png" % a.level)


if __name__ == "__main__":
    sys.exit(main())

#!/usr/bin/env python3
"""Writes the SVG sources of carom's pictures into assets/art/svg/.

Every sprite of assets/sprites/sprites.json gets one SVG of its size (a
sprite with several frames is a strip of frames side by side), drawn in one
style: flat shapes with soft shading, a darker rim, a soft highlight and a
soft shadow. The backdrops and the icon are written here too. The colours
and the shading helpers stand at the top, so a change of palette reaches
every picture. assets/art/rasterise.sh turns the SVGs into the PNGs.

    tools/art/make_svg.py            # writes every SVG
    tools/art/make_svg.py spr_ball   # writes the named ones only
"""
import json
import math
import os
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
OUT = os.path.join(ROOT, "assets", "art", "svg")
SPRITES = os.path.join(ROOT, "assets", "sprites", "sprites.json")

FONT = "font-family=\"DejaVu Sans\" font-weight=\"bold\""

# --- Palette -----------------------------------------------------------------
INK = "#1b2440"          # outlines and dark text
NAVY = "#24335e"
CREAM = ("#fffdf8", "#f4ecdc")
GOLD = ("#fff3a6", "#ffd23f", "#f0a500", "#b86e00")  # light, base, dark, rim
ORANGE = ("#ffd08a", "#ff8c1a", "#e06a00", "#a84d00")
BLUE = ("#8cc0ff", "#3d8bfd", "#2563c9", "#1a4894")
GREEN = ("#8ff0b8", "#2fbf71", "#1f9152", "#156b3b")
AMBER = ("#ffd98a", "#ffab2e", "#e58600", "#a86100")
RED = ("#ff9a9a", "#ef4444", "#c92a2a", "#8f1d1d")
TEAL = ("#9af2e0", "#22c3a6", "#14917b", "#0c6656")
LOCKED = ("#4b5f96", "#34467a", "#26355f", "#18213d")  # a shut tile
STEEL = ("#eef2f7", "#b8c2d0", "#7d889b", "#4a5468")
VIOLET = ("#e3d4ff", "#a47bff", "#7a4de0", "#5530a8")
WHITE = ("#ffffff", "#f1f4f9", "#d3dae6", "#97a3ba")
CHARCOAL = ("#6b7385", "#3b4252", "#262b36", "#151821")


class Svg:
    """One picture: its size, its definitions and its shapes."""

    def __init__(self, name, width, height):
        self.name, self.width, self.height = name, width, height
        self.defs, self.body, self.ids = [], [], 0

    def uid(self, stem):
        self.ids += 1
        return f"{stem}{self.ids}"

    def add(self, s):
        self.body.append(s)

    def linear(self, stops, x1=0, y1=0, x2=0, y2=1):
        gid = self.uid("g")
        st = "".join(f'<stop offset="{o}" stop-color="{c}"{op(a)}/>' for o, c, a in norm_stops(stops))
        self.defs.append(f'<linearGradient id="{gid}" x1="{x1}" y1="{y1}" x2="{x2}" y2="{y2}">{st}</linearGradient>')
        return f"url(#{gid})"

    def radial(self, stops, cx=0.5, cy=0.5, r=0.5, fx=None, fy=None):
        gid = self.uid("r")
        st = "".join(f'<stop offset="{o}" stop-color="{c}"{op(a)}/>' for o, c, a in norm_stops(stops))
        f = f' fx="{fx}" fy="{fy}"' if fx is not None else ""
        self.defs.append(f'<radialGradient id="{gid}" cx="{cx}" cy="{cy}" r="{r}"{f}>{st}</radialGradient>')
        return f"url(#{gid})"

    def shadow(self, dy=2.0, blur=1.6, opacity=0.35):
        fid = self.uid("s")
        self.defs.append(
            f'<filter id="{fid}" x="-30%" y="-30%" width="160%" height="160%">'
            f'<feGaussianBlur in="SourceAlpha" stdDeviation="{blur}"/>'
            f'<feOffset dy="{dy}" result="o"/>'
            f'<feFlood flood-color="#0b1020" flood-opacity="{opacity}"/>'
            f'<feComposite in2="o" operator="in"/>'
            f'<feMerge><feMergeNode/><feMergeNode in="SourceGraphic"/></feMerge></filter>')
        return f'filter="url(#{fid})"'

    def glow(self, blur=3.0, colour="#fff3a6", opacity=0.8):
        fid = self.uid("w")
        self.defs.append(
            f'<filter id="{fid}" x="-50%" y="-50%" width="200%" height="200%">'
            f'<feGaussianBlur in="SourceAlpha" stdDeviation="{blur}" result="b"/>'
            f'<feFlood flood-color="{colour}" flood-opacity="{opacity}"/>'
            f'<feComposite in2="b" operator="in"/>'
            f'<feMerge><feMergeNode/><feMergeNode in="SourceGraphic"/></feMerge></filter>')
        return f'filter="url(#{fid})"'

    def text(self):
        d = "".join(self.defs)
        b = "\n".join(self.body)
        return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{self.width}" height="{self.height}" '
                f'viewBox="0 0 {self.width} {self.height}">\n'
                f'<!-- {self.name}: written by tools/art/make_svg.py -->\n<defs>{d}</defs>\n{b}\n</svg>\n')


def op(a):
    return "" if a is None else f' stop-opacity="{a}"'


def norm_stops(stops):
    out = []
    for s in stops:
        if len(s) == 2:
            out.append((s[0], s[1], None))
        else:
            out.append(s)
    return out


def fmt(v):
    return f"{v:.2f}".rstrip("0").rstrip(".")


# --- Shapes with the house shading -------------------------------------------

def shaded_circle(g, cx, cy, r, pal, rim=1.5, shadow=True, highlight=True):
    light, base, dark, edge = pal
    fill = g.radial([(0, light), (0.55, base), (1, dark)], cx=0.45, cy=0.35, r=0.75, fx=0.4, fy=0.28)
    f = g.shadow(dy=r * 0.08 + 0.8, blur=r * 0.07 + 0.6) if shadow else ""
    g.add(f'<circle cx="{fmt(cx)}" cy="{fmt(cy)}" r="{fmt(r)}" fill="{fill}" stroke="{edge}" '
          f'stroke-width="{fmt(rim)}" {f}/>')
    if highlight:
        g.add(f'<ellipse cx="{fmt(cx - r * 0.22)}" cy="{fmt(cy - r * 0.42)}" rx="{fmt(r * 0.5)}" '
              f'ry="{fmt(r * 0.26)}" fill="#ffffff" fill-opacity="0.45"/>')


def shaded_rect(g, x, y, w, h, rad, pal, rim=1.5, shadow=True, vertical=True, highlight=True, sheen=0.35):
    light, base, dark, edge = pal
    fill = g.linear([(0, light), (0.45, base), (1, dark)], 0, 0, 0, 1) if vertical else \
        g.linear([(0, light), (0.45, base), (1, dark)], 0, 0, 1, 0)
    f = g.shadow(dy=min(w, h) * 0.05 + 0.8, blur=min(w, h) * 0.04 + 0.6) if shadow else ""
    g.add(f'<rect x="{fmt(x)}" y="{fmt(y)}" width="{fmt(w)}" height="{fmt(h)}" rx="{fmt(rad)}" '
          f'fill="{fill}" stroke="{edge}" stroke-width="{fmt(rim)}" {f}/>')
    if highlight:
        hx, hy, hw, hh = x + w * 0.08, y + h * 0.07, w * 0.84, h * 0.32
        g.add(f'<rect x="{fmt(hx)}" y="{fmt(hy)}" width="{fmt(hw)}" height="{fmt(hh)}" '
              f'rx="{fmt(min(rad, hh / 2))}" fill="#ffffff" fill-opacity="{sheen}"/>')


def star_points(cx, cy, r_out, r_in, n=5, turn=-90):
    pts = []
    for i in range(2 * n):
        r = r_out if i % 2 == 0 else r_in
        a = math.radians(turn + i * 180 / n)
        pts.append(f"{fmt(cx + r * math.cos(a))},{fmt(cy + r * math.sin(a))}")
    return " ".join(pts)


def star(g, cx, cy, r, pal=GOLD, glow=True, rim=None):
    light, base, dark, edge = pal
    fill = g.radial([(0, light), (0.5, base), (1, dark)], cx=0.45, cy=0.35, r=0.7)
    f = g.glow(blur=r * 0.12, colour=light, opacity=0.7) if glow else g.shadow(dy=r * 0.06, blur=r * 0.05)
    w = rim if rim is not None else max(1.2, r * 0.06)
    g.add(f'<polygon points="{star_points(cx, cy, r, r * 0.48)}" fill="{fill}" stroke="{edge}" '
          f'stroke-width="{fmt(w)}" stroke-linejoin="round" {f}/>')
    g.add(f'<polygon points="{star_points(cx - r * 0.06, cy - r * 0.1, r * 0.5, r * 0.24)}" fill="#ffffff" '
          f'fill-opacity="0.35"/>')


def star_slot(g, cx, cy, r):
    g.add(f'<polygon points="{star_points(cx, cy, r, r * 0.48)}" fill="{INK}" fill-opacity="0.12" '
          f'stroke="{INK}" stroke-opacity="0.25" stroke-width="{fmt(max(1.0, r * 0.05))}" stroke-linejoin="round"/>')


def icon_shadow(g):
    return g.shadow(dy=1.2, blur=0.8, opacity=0.35)


# --- Icons, drawn in white, centred on (cx, cy), about `s` across -------------

def icon_pause(g, cx, cy, s):
    w, h = s * 0.2, s * 0.62
    f = icon_shadow(g)
    g.add(f'<g fill="#ffffff" {f}><rect x="{fmt(cx - s * 0.27)}" y="{fmt(cy - h / 2)}" width="{fmt(w)}" '
          f'height="{fmt(h)}" rx="{fmt(w * 0.3)}"/><rect x="{fmt(cx + s * 0.07)}" y="{fmt(cy - h / 2)}" '
          f'width="{fmt(w)}" height="{fmt(h)}" rx="{fmt(w * 0.3)}"/></g>')


def icon_play(g, cx, cy, s):
    f = icon_shadow(g)
    p = [(cx - s * 0.25, cy - s * 0.34), (cx + s * 0.36, cy), (cx - s * 0.25, cy + s * 0.34)]
    g.add(f'<polygon points="{" ".join(f"{fmt(a)},{fmt(b)}" for a, b in p)}" fill="#ffffff" '
          f'stroke="#ffffff" stroke-width="{fmt(s * 0.08)}" stroke-linejoin="round" {f}/>')


def icon_next(g, cx, cy, s):
    f = icon_shadow(g)
    w = s * 0.13
    g.add(f'<g fill="none" stroke="#ffffff" stroke-width="{fmt(w)}" stroke-linecap="round" '
          f'stroke-linejoin="round" {f}>'
          f'<path d="M{fmt(cx - s * 0.34)},{fmt(cy)} H{fmt(cx + s * 0.28)}"/>'
          f'<path d="M{fmt(cx + s * 0.02)},{fmt(cy - s * 0.3)} L{fmt(cx + s * 0.32)},{fmt(cy)} '
          f'L{fmt(cx + s * 0.02)},{fmt(cy + s * 0.3)}"/></g>')


def icon_restart(g, cx, cy, s):
    # an arc of 300 degrees, clockwise, with its head at the end
    f = icon_shadow(g)
    r, w = s * 0.3, s * 0.13
    t0, t1 = math.radians(-60), math.radians(240)
    x0, y0 = cx + r * math.cos(t0), cy + r * math.sin(t0)
    x1, y1 = cx + r * math.cos(t1), cy + r * math.sin(t1)
    tx, ty = -math.sin(t1), math.cos(t1)      # along the arc
    nx, ny = math.cos(t1), math.sin(t1)       # out from the centre
    hs = s * 0.24
    head = [(x1 + tx * hs, y1 + ty * hs), (x1 + nx * hs * 0.8, y1 + ny * hs * 0.8),
            (x1 - nx * hs * 0.8, y1 - ny * hs * 0.8)]
    g.add(f'<g {f}><path d="M{fmt(x0)},{fmt(y0)} A{fmt(r)},{fmt(r)} 0 1 1 {fmt(x1)},{fmt(y1)}" fill="none" '
          f'stroke="#ffffff" stroke-width="{fmt(w)}" stroke-linecap="round"/>'
          f'<polygon points="{" ".join(f"{fmt(a)},{fmt(b)}" for a, b in head)}" fill="#ffffff" stroke="#ffffff" '
          f'stroke-width="{fmt(s * 0.04)}" stroke-linejoin="round"/></g>')


def icon_home(g, cx, cy, s):
    f = icon_shadow(g)
    roof = [(cx - s * 0.4, cy - s * 0.02), (cx, cy - s * 0.38), (cx + s * 0.4, cy - s * 0.02)]
    g.add(f'<g {f}><polyline points="{" ".join(f"{fmt(a)},{fmt(b)}" for a, b in roof)}" fill="none" '
          f'stroke="#ffffff" stroke-width="{fmt(s * 0.11)}" stroke-linecap="round" stroke-linejoin="round"/>'
          f'<path d="M{fmt(cx - s * 0.26)},{fmt(cy - s * 0.06)} V{fmt(cy + s * 0.34)} H{fmt(cx - s * 0.07)} '
          f'V{fmt(cy + s * 0.12)} H{fmt(cx + s * 0.07)} V{fmt(cy + s * 0.34)} H{fmt(cx + s * 0.26)} '
          f'V{fmt(cy - s * 0.06)} L{fmt(cx)},{fmt(cy - s * 0.26)} Z" fill="#ffffff"/></g>')


def icon_grid(g, cx, cy, s):
    f = icon_shadow(g)
    c = s * 0.2
    gap = s * 0.08
    parts = []
    for i in range(3):
        for j in range(3):
            x = cx - 1.5 * c - gap + i * (c + gap)
            y = cy - 1.5 * c - gap + j * (c + gap)
            parts.append(f'<rect x="{fmt(x)}" y="{fmt(y)}" width="{fmt(c)}" height="{fmt(c)}" rx="{fmt(c * 0.25)}"/>')
    g.add(f'<g fill="#ffffff" {f}>{"".join(parts)}</g>')


def icon_gear(g, cx, cy, s):
    f = icon_shadow(g)
    teeth, r_out, r_in = 8, s * 0.4, s * 0.3
    pts = []
    for i in range(teeth * 4):
        a = math.radians(i * 360 / (teeth * 4) + 360 / (teeth * 8))
        r = r_out if (i % 4) in (1, 2) else r_in
        pts.append(f"{fmt(cx + r * math.cos(a))},{fmt(cy + r * math.sin(a))}")
    g.add(f'<g {f}><polygon points="{" ".join(pts)}" fill="#ffffff" stroke="#ffffff" stroke-width="{fmt(s * 0.03)}" '
          f'stroke-linejoin="round"/></g>')
    g.add(f'<circle cx="{fmt(cx)}" cy="{fmt(cy)}" r="{fmt(s * 0.12)}" fill="{BLUE[2]}"/>')


def icon_people(g, cx, cy, s):
    f = icon_shadow(g)
    g.add(f'<g fill="#ffffff" {f}>'
          f'<circle cx="{fmt(cx + s * 0.17)}" cy="{fmt(cy - s * 0.15)}" r="{fmt(s * 0.12)}" fill-opacity="0.8"/>'
          f'<path d="M{fmt(cx - s * 0.02)},{fmt(cy + s * 0.3)} a{fmt(s * 0.2)},{fmt(s * 0.2)} 0 0 1 {fmt(s * 0.4)},0 Z" '
          f'fill-opacity="0.8"/>'
          f'<circle cx="{fmt(cx - s * 0.1)}" cy="{fmt(cy - s * 0.12)}" r="{fmt(s * 0.15)}"/>'
          f'<path d="M{fmt(cx - s * 0.38)},{fmt(cy + s * 0.36)} a{fmt(s * 0.28)},{fmt(s * 0.26)} 0 0 1 '
          f'{fmt(s * 0.56)},0 Z"/></g>')


def icon_question(g, cx, cy, s):
    f = icon_shadow(g)
    g.add(f'<text x="{fmt(cx)}" y="{fmt(cy + s * 0.3)}" text-anchor="middle" font-size="{fmt(s * 0.85)}" {FONT} '
          f'fill="#ffffff" {f}>?</text>')


def icon_cross(g, cx, cy, s, colour="#ffffff"):
    f = icon_shadow(g)
    d = s * 0.26
    g.add(f'<g stroke="{colour}" stroke-width="{fmt(s * 0.14)}" stroke-linecap="round" {f}>'
          f'<line x1="{fmt(cx - d)}" y1="{fmt(cy - d)}" x2="{fmt(cx + d)}" y2="{fmt(cy + d)}"/>'
          f'<line x1="{fmt(cx + d)}" y1="{fmt(cy - d)}" x2="{fmt(cx - d)}" y2="{fmt(cy + d)}"/></g>')


def icon_chevron(g, cx, cy, s, right=True):
    f = icon_shadow(g)
    k = 1 if right else -1
    g.add(f'<polyline points="{fmt(cx - k * s * 0.14)},{fmt(cy - s * 0.3)} {fmt(cx + k * s * 0.18)},{fmt(cy)} '
          f'{fmt(cx - k * s * 0.14)},{fmt(cy + s * 0.3)}" fill="none" stroke="#ffffff" stroke-width="{fmt(s * 0.14)}" '
          f'stroke-linecap="round" stroke-linejoin="round" {f}/>')


def icon_tick(g, cx, cy, s, colour):
    g.add(f'<polyline points="{fmt(cx - s * 0.3)},{fmt(cy + s * 0.02)} {fmt(cx - s * 0.08)},{fmt(cy + s * 0.26)} '
          f'{fmt(cx + s * 0.34)},{fmt(cy - s * 0.26)}" fill="none" stroke="{colour}" stroke-width="{fmt(s * 0.16)}" '
          f'stroke-linecap="round" stroke-linejoin="round" {g.shadow(dy=1, blur=0.6, opacity=0.3)}/>')


def icon_trophy(g, cx, cy, s):
    # a cup on a foot, with two handles
    f = icon_shadow(g)
    g.add(f'<path d="M{fmt(cx - s * 0.28)},{fmt(cy - s * 0.3)} H{fmt(cx + s * 0.28)} V{fmt(cy - s * 0.08)} '
          f'A{fmt(s * 0.28)},{fmt(s * 0.28)} 0 0 1 {fmt(cx - s * 0.28)},{fmt(cy - s * 0.08)} Z" fill="#ffffff" {f}/>')
    g.add(f'<path d="M{fmt(cx - s * 0.28)},{fmt(cy - s * 0.22)} h{fmt(-s * 0.12)} v{fmt(s * 0.1)} '
          f'q0,{fmt(s * 0.14)} {fmt(s * 0.16)},{fmt(s * 0.16)} M{fmt(cx + s * 0.28)},{fmt(cy - s * 0.22)} '
          f'h{fmt(s * 0.12)} v{fmt(s * 0.1)} q0,{fmt(s * 0.14)} {fmt(-s * 0.16)},{fmt(s * 0.16)}" fill="none" '
          f'stroke="#ffffff" stroke-width="{fmt(s * 0.07)}" stroke-linecap="round"/>')
    g.add(f'<rect x="{fmt(cx - s * 0.06)}" y="{fmt(cy + s * 0.18)}" width="{fmt(s * 0.12)}" height="{fmt(s * 0.12)}" '
          f'fill="#ffffff"/>')
    g.add(f'<rect x="{fmt(cx - s * 0.22)}" y="{fmt(cy + s * 0.28)}" width="{fmt(s * 0.44)}" height="{fmt(s * 0.09)}" '
          f'rx="{fmt(s * 0.03)}" fill="#ffffff" {f}/>')


def round_button(g, cx, cy, r, pal, icon):
    shaded_circle(g, cx, cy, r, pal, rim=max(1.5, r * 0.06))
    g.add(f'<circle cx="{fmt(cx)}" cy="{fmt(cy)}" r="{fmt(r * 0.84)}" fill="none" stroke="#ffffff" '
          f'stroke-opacity="0.25" stroke-width="{fmt(r * 0.05)}"/>')
    icon(g, cx, cy, r * 1.05)


def pill_button(g, w, h, pal, label, icon):
    """A pill with its icon at the left and its word beside it; without a word
    (label None) the game writes the word in the player's language over it."""
    shaded_rect(g, 3, 3, w - 6, h - 9, (h - 9) / 2, pal, rim=2, sheen=0.3)
    s = (h - 9) * 0.62
    icon(g, 3 + (h - 9) * 0.62, 3 + (h - 9) / 2, s)
    if label is None:
        return
    g.add(f'<text x="{fmt(w / 2 + h * 0.22)}" y="{fmt(3 + (h - 9) / 2 + h * 0.15)}" text-anchor="middle" '
          f'font-size="{fmt(h * 0.4)}" {FONT} fill="#ffffff" {icon_shadow(g)}>{label}</text>')


def panel(g, w, h, radius=28):
    f = g.shadow(dy=5, blur=5, opacity=0.4)
    g.add(f'<rect x="6" y="4" width="{w - 12}" height="{h - 14}" rx="{radius}" '
          f'fill="{g.linear([(0, "#3a4f8a"), (1, NAVY)])}" {f}/>')
    g.add(f'<rect x="16" y="14" width="{w - 32}" height="{h - 34}" rx="{radius - 10}" '
          f'fill="{g.linear([(0, CREAM[0]), (1, CREAM[1])])}" stroke="#d8c7a4" stroke-width="2"/>')
    g.add(f'<rect x="24" y="20" width="{w - 48}" height="{(h - 34) * 0.18}" rx="{radius - 14}" fill="#ffffff" '
          f'fill-opacity="0.55"/>')


# --- The sprites --------------------------------------------------------------

def draw_ball(g, w, h):
    shaded_circle(g, 12, 12, 10.5, ORANGE, rim=1.2, shadow=False)


def draw_menuball(g, w, h):
    shaded_circle(g, 20, 20, 18.5, ORANGE, rim=1.6, shadow=False)


def draw_arrow(g, w, h):
    # the pivot ring at the origin (8, 12), the shaft and the head pointing right
    f = g.shadow(dy=1, blur=0.8, opacity=0.45)
    fill = g.linear([(0, "#ffffff"), (1, "#ffe7b8")])
    g.add(f'<path d="M14,9.5 H44 V4 L62,12 L44,20 V14.5 H14 Z" fill="{fill}" stroke="{ORANGE[3]}" '
          f'stroke-width="1.5" stroke-linejoin="round" {f}/>')
    g.add(f'<circle cx="8" cy="12" r="5.5" fill="none" stroke="#ffffff" stroke-width="2.2" {f}/>')
    g.add(f'<circle cx="8" cy="12" r="2" fill="{ORANGE[1]}"/>')


def bar_horizontal(g, w, h, pal, inside_down):
    # lit from the playing field: the edge towards it is the brighter one
    light, base, dark, edge = pal
    stops = [(0, dark), (0.35, base), (0.8, light), (1, edge)] if inside_down else \
        [(0, edge), (0.2, light), (0.65, base), (1, dark)]
    g.add(f'<rect x="0" y="0" width="{w}" height="{h}" fill="{g.linear(stops)}"/>')
    y = h - 5 if inside_down else 3
    g.add(f'<rect x="0" y="{y}" width="{w}" height="2" fill="#ffffff" fill-opacity="0.7"/>')


def draw_whitebar(g, w, h):
    bar_horizontal(g, w, h, WHITE, inside_down=True)


def draw_whitebar2(g, w, h):
    bar_horizontal(g, w, h, WHITE, inside_down=False)


def draw_platform(g, w, h):
    shaded_rect(g, 0, 2, w, h - 4, 6, WHITE, rim=1.2, shadow=False, sheen=0.5)


def draw_exitbar(g, w, h):
    glow = g.linear([(0, GREEN[0], 0.0), (0.45, GREEN[1], 0.85), (1, GREEN[0])], 0, 0, 1, 0)
    g.add(f'<rect x="0" y="0" width="{w}" height="{h}" fill="{glow}"/>')
    g.add(f'<rect x="{w - 7}" y="0" width="4" height="{h}" fill="#ffffff" fill-opacity="0.85"/>')
    for i in range(4):
        y = 4 + i * 16
        g.add(f'<polyline points="6,{y + 2} 12,{y + 8} 6,{y + 14}" fill="none" stroke="#ffffff" '
              f'stroke-opacity="0.75" stroke-width="2.4" stroke-linecap="round" stroke-linejoin="round"/>')


def draw_blackbar(g, w, h):
    light, base, dark, edge = CHARCOAL
    g.add(f'<rect x="0" y="0" width="{w}" height="{h}" '
          f'fill="{g.linear([(0, edge), (0.3, dark), (0.75, base), (1, light)], 0, 0, 1, 0)}"/>')
    g.add(f'<rect x="{w - 4}" y="0" width="2" height="{h}" fill="#ffffff" fill-opacity="0.35"/>')


def draw_bounce_brick(g, w, h):
    shaded_rect(g, 1, 1, w - 2, h - 2, 8, TEAL, rim=2, shadow=False, sheen=0.3)
    g.add(f'<rect x="9" y="9" width="{w - 18}" height="{h - 18}" rx="5" fill="none" stroke="#ffffff" '
          f'stroke-opacity="0.45" stroke-width="2"/>')
    for cx, cy in ((14, 14), (34, 14), (14, 34), (34, 34)):
        g.add(f'<circle cx="{cx}" cy="{cy}" r="2.2" fill="{TEAL[3]}" fill-opacity="0.6"/>')


def draw_kill_brick(g, w, h):
    shaded_rect(g, 1, 1, w - 2, h - 2, 5, RED, rim=2, shadow=False, sheen=0.22)
    # a ring of teeth just inside the edge
    teeth = []
    n, m = 4, 5.5
    for i in range(n):
        a = 6 + i * (w - 12) / n
        b = a + (w - 12) / n
        c = (a + b) / 2
        teeth.append(f"M{fmt(a)},5 L{fmt(c)},{fmt(5 + m)} L{fmt(b)},5 Z")
        teeth.append(f"M{fmt(a)},{h - 5} L{fmt(c)},{fmt(h - 5 - m)} L{fmt(b)},{h - 5} Z")
        teeth.append(f"M5,{fmt(a)} L{fmt(5 + m)},{fmt(c)} L5,{fmt(b)} Z")
        teeth.append(f"M{w - 5},{fmt(a)} L{fmt(w - 5 - m)},{fmt(c)} L{w - 5},{fmt(b)} Z")
    g.add(f'<path d="{" ".join(teeth)}" fill="#ffffff" fill-opacity="0.8"/>')
    g.add(f'<rect x="15" y="15" width="{w - 30}" height="{h - 30}" rx="3" fill="{RED[3]}" fill-opacity="0.55"/>')
    g.add(f'<path d="M20,20 L28,28 M28,20 L20,28" stroke="#ffffff" stroke-width="2.6" stroke-linecap="round"/>')


def draw_static_hazard(g, w, h):
    light, base, dark, edge = STEEL
    g.add(f'<rect x="3" y="{h - 8}" width="{w - 6}" height="7" rx="2" fill="{g.linear([(0, base), (1, dark)])}" '
          f'stroke="{edge}" stroke-width="1.2"/>')
    for i, x in enumerate((4, 17, 30)):
        fill = g.linear([(0, light), (0.5, base), (1, dark)], 0, 0, 1, 0)
        g.add(f'<polygon points="{x},{h - 8} {x + 7},8 {x + 14},{h - 8}" fill="{fill}" stroke="{edge}" '
              f'stroke-width="1.2" stroke-linejoin="round"/>')
        g.add(f'<polygon points="{x + 4.6},16 {x + 7},8 {x + 9.4},16" fill="{RED[1]}"/>')


def draw_heli(g, w, h):
    shaded_rect(g, 1, 1.5, w - 2, h - 3, (h - 3) / 2, RED, rim=1.4, shadow=False, sheen=0.35)
    g.add(f'<rect x="10" y="{h / 2 - 0.8}" width="{w - 20}" height="1.6" fill="{RED[3]}" fill-opacity="0.4"/>')
    shaded_circle(g, w / 2, h / 2, h / 2 - 0.5, STEEL, rim=1.2, shadow=False, highlight=False)
    g.add(f'<circle cx="{w / 2}" cy="{h / 2}" r="2.4" fill="{STEEL[3]}"/>')


def draw_circle(g, w, h):
    c = w / 2
    g.add(f'<circle cx="{c}" cy="{c}" r="{c - 8}" fill="none" stroke="#ffffff" stroke-opacity="0.16" '
          f'stroke-width="3" stroke-dasharray="6 8"/>')
    for vertical in (False, True):
        x, y, bw, bh = (56, 0, 16, 128) if vertical else (0, 56, 128, 16)
        shaded_rect(g, x + 0.8, y + 0.8, bw - 1.6, bh - 1.6, 7, RED, rim=1.4, shadow=False,
                    vertical=not vertical, sheen=0.3)
    for (x, y) in ((64, 8), (64, 120), (8, 64), (120, 64)):
        g.add(f'<circle cx="{x}" cy="{y}" r="3" fill="#ffffff" fill-opacity="0.75"/>')
    shaded_circle(g, c, c, 14, STEEL, rim=1.5, shadow=False)
    g.add(f'<circle cx="{c}" cy="{c}" r="4" fill="{STEEL[3]}"/>')


def draw_skull_jaw(g, w, h):
    ivory = ("#fffaf0", "#efe4cc", "#cdbd98", "#8c7a55")
    shaded_rect(g, 1, 1, w - 2, h - 2, 14, ivory, rim=2, shadow=False, sheen=0.3)
    g.add(f'<rect x="8" y="22" width="{w - 16}" height="24" rx="9" fill="#5b1020"/>')
    g.add(f'<rect x="11" y="36" width="{w - 22}" height="8" rx="4" fill="#c0392b" fill-opacity="0.8"/>')
    teeth = " ".join(f"M{x},22 L{x + 4},31 L{x + 8},22 Z" for x in range(10, w - 12, 8))
    low = " ".join(f"M{x},46 L{x + 4},38 L{x + 8},46 Z" for x in range(14, w - 16, 8))
    g.add(f'<path d="{teeth} {low}" fill="#ffffff" stroke="#cdbd98" stroke-width="0.8" stroke-linejoin="round"/>')
    for x in (20, 44):
        g.add(f'<circle cx="{x}" cy="12" r="4.5" fill="{INK}"/><circle cx="{x + 1.2}" cy="10.8" r="1.4" '
              f'fill="#ffffff"/>')
    g.add(f'<path d="M10,54 Q32,62 54,54" fill="none" stroke="#8c7a55" stroke-width="1.6" stroke-opacity="0.6"/>')


def draw_magic(g, w, h, frames):
    for f in range(frames):
        ox = f * w
        k = (0.62, 0.84, 1.0, 0.84)[f % 4]
        turn = f * 22.5
        cx, cy = ox + w / 2, h / 2
        fill = g.radial([(0, "#ffffff"), (0.45, VIOLET[0]), (1, VIOLET[1])])
        glow = g.glow(blur=2.4, colour=VIOLET[1], opacity=0.8)
        g.add(f'<g transform="rotate({turn} {fmt(cx)} {fmt(cy)})">'
              f'<polygon points="{star_points(cx, cy, 20 * k, 4.5 * k, n=4)}" fill="{fill}" {glow}/></g>')
        for i in range(3):
            a = math.radians(f * 40 + i * 120)
            r = 15 + 4 * ((f + i) % 2)
            g.add(f'<circle cx="{fmt(cx + r * math.cos(a))}" cy="{fmt(cy + r * math.sin(a))}" '
                  f'r="{fmt(1.6 + 0.8 * ((f + i) % 2))}" fill="#ffffff" fill-opacity="0.9"/>')


def draw_collection(g, w, h):
    star(g, w / 2, h / 2 + 1, 17, GOLD, glow=True)


def draw_pausebutton(g, w, h, frames):
    for f in range(frames):
        ox = f * w
        # frame 1, once the level has been paused: the same sign, a shade deeper
        pal = BLUE if f == 0 else ("#6aa2f0", "#2f6fd6", "#1f51a8", "#163b7c")
        round_button(g, ox + w / 2, h / 2 - 1, 20, pal, icon_pause)


def draw_round(pal, icon):
    def draw(g, w, h):
        round_button(g, w / 2, h / 2 - 2, w / 2 - 5, pal, icon)
    return draw


def draw_retrybutton(g, w, h):
    round_button(g, w / 2, h / 2 - 1, 20, AMBER, icon_restart)


def draw_watchbutton(g, w, h):
    round_button(g, w / 2, h / 2 - 1, 20, VIOLET, icon_play)


def draw_pagedot(g, w, h, frames):
    # frame 0: another page, a pale ring; frame 1: the page in view, filled
    for f in range(frames):
        cx, cy = f * w + w / 2, h / 2
        if f == 0:
            g.add(f'<circle cx="{fmt(cx)}" cy="{fmt(cy)}" r="5" fill="#ffffff" fill-opacity="0.7" '
                  f'stroke="{NAVY}" stroke-opacity="0.55" stroke-width="2"/>')
        else:
            shaded_circle(g, cx, cy, 7, BLUE, rim=1.2, shadow=False)


def draw_panel(g, w, h):
    panel(g, w, h)


def draw_level_complete_board(g, w, h):
    panel(g, w, h)
    # the title's band, and slots where the stars land (see the board's positions)
    g.add(f'<rect x="30" y="18" width="{w - 60}" height="58" rx="16" fill="#ffffff" fill-opacity="0.6" '
          f'stroke="#e3d3b0" stroke-width="1.5"/>')
    star_slot(g, 204, 159, 44)
    star_slot(g, 112, 190, 25)
    star_slot(g, 298, 190, 25)


def draw_resume(g, w, h):
    pill_button(g, w, h, GREEN, "Resume", icon_play)


def draw_resume_plain(g, w, h):
    pill_button(g, w, h, GREEN, None, icon_play)


def draw_restartbutton(g, w, h):
    pill_button(g, w, h, AMBER, "Restart", icon_restart)


def draw_restartbutton_plain(g, w, h):
    pill_button(g, w, h, AMBER, None, icon_restart)


def draw_board_star(g, w, h):
    star(g, w / 2, h / 2 + w * 0.02, w * 0.44, GOLD, glow=True)


def draw_levelgoto(g, w, h, frames):
    for f in range(frames):
        ox = f * w
        shaded_rect(g, ox + 5, 4, w - 10, h - 12, 18, BLUE, rim=2, sheen=0.25)
        # the place for the level's number
        g.add(f'<rect x="{ox + 18}" y="14" width="{w - 36}" height="46" rx="12" fill="#ffffff" '
              f'fill-opacity="0.16"/>')
        # the star mark: one star for the level done, one for each star taken
        for i in range(3):
            cx = ox + w / 2 + (i - 1) * 22
            cy = 70 if i == 1 else 72
            if i < f:
                star(g, cx, cy, 10, GOLD, glow=False, rim=1)
            else:
                g.add(f'<polygon points="{star_points(cx, cy, 10, 4.8)}" fill="{INK}" fill-opacity="0.3" '
                      f'stroke="#ffffff" stroke-opacity="0.45" stroke-width="1.2" stroke-linejoin="round"/>')


def draw_lock(g, w, h):
    # a shutter that hides the level's button whole, and a padlock above the
    # place where the map writes the locked level's number
    shaded_rect(g, 5, 4, w - 10, h - 12, 18, LOCKED, rim=2, sheen=0.15)
    cx, cy = w / 2, 40
    light, base, dark, edge = GOLD
    g.add(f'<path d="M{cx - 12},{cy - 6} V{cy - 14} A12,12 0 0 1 {cx + 12},{cy - 14} V{cy - 6}" fill="none" '
          f'stroke="{STEEL[1]}" stroke-width="5.5" stroke-linecap="round" {g.shadow(dy=1.2, blur=1)}/>')
    shaded_rect(g, cx - 18, cy - 8, 36, 28, 6, GOLD, rim=1.6, sheen=0.35)
    g.add(f'<circle cx="{cx}" cy="{cy + 3}" r="3.6" fill="{edge}"/><rect x="{cx - 1.6}" y="{cy + 3}" width="3.2" '
          f'height="8" rx="1.4" fill="{edge}"/>')


def draw_nothing(g, w, h):
    pass  # the level map's tracker is never seen


def draw_arrow_button(right):
    def draw(g, w, h):
        round_button(g, w / 2, h / 2 - 2, w / 2 - 6, BLUE, lambda g2, cx, cy, s: icon_chevron(g2, cx, cy, s, right))
    return draw


def title_text(g, cx, baseline, size, ball_r):
    """The game's name, with the ball for its "o" (letter widths of the font at 96: car 170, m 100)."""
    f = g.shadow(dy=3, blur=2.5, opacity=0.35)
    fill = g.linear([(0, "#3a4f8a"), (1, INK)])
    k = size / 96
    gap = 5 * k
    left_w, right_w = 170 * k, 100 * k
    x0 = cx - (left_w + right_w + 2 * (ball_r + gap)) / 2
    ball_x = x0 + left_w + gap + ball_r
    for text, x, anchor in (("car", x0 + left_w, "end"), ("m", ball_x + ball_r + gap, "start")):
        g.add(f'<text x="{fmt(x)}" y="{fmt(baseline)}" text-anchor="{anchor}" font-size="{fmt(size)}" {FONT} '
              f'fill="{fill}" stroke="#ffffff" stroke-width="{fmt(size * 0.05)}" paint-order="stroke" {f}>{text}</text>')
    shaded_circle(g, ball_x, baseline - size * 0.28, ball_r, ORANGE, rim=size * 0.025)


def draw_menu_title(g, w, h):
    title_text(g, w / 2, 96, 96, 29)


def draw_play(g, w, h):
    pill_button(g, w, h, GREEN, "PLAY", icon_play)


def draw_play_plain(g, w, h):
    pill_button(g, w, h, GREEN, None, icon_play)


def draw_reset_notice(g, w, h, words=True):
    f = g.shadow(dy=3, blur=3, opacity=0.4)
    g.add(f'<rect x="6" y="6" width="{w - 12}" height="{h - 16}" rx="20" fill="{g.linear([(0, "#3a4f8a"), (1, NAVY)])}" {f}/>')
    g.add(f'<rect x="14" y="14" width="{w - 28}" height="{h - 32}" rx="14" fill="{g.linear([(0, CREAM[0]), (1, CREAM[1])])}"/>')
    shaded_circle(g, 58, h / 2 - 3, 24, GREEN, rim=1.5, shadow=False)
    icon_tick(g, 58, h / 2 - 3, 30, "#ffffff")
    if not words:
        return
    g.add(f'<text x="{fmt(w / 2 + 30)}" y="{fmt(h / 2 - 8)}" text-anchor="middle" font-size="24" {FONT} '
          f'fill="{INK}">Progress reset</text>')
    g.add(f'<text x="{fmt(w / 2 + 30)}" y="{fmt(h / 2 + 18)}" text-anchor="middle" font-size="15" {FONT} '
          f'fill="#7a6a4a">Back to level 1</text>')


def draw_checkbox(tick_colour):
    def draw(g, w, h, frames):
        for f in range(frames):
            ox = f * w
            g.add(f'<rect x="{ox + 5}" y="4" width="{w - 10}" height="{h - 11}" rx="9" '
                  f'fill="{g.linear([(0, "#ffffff"), (1, "#e9eef6")])}" stroke="{NAVY}" stroke-width="3" '
                  f'{g.shadow(dy=2, blur=1.5)}/>')
            g.add(f'<rect x="{ox + 10}" y="9" width="{w - 20}" height="10" rx="5" fill="{NAVY}" fill-opacity="0.06"/>')
            if f == 1:
                icon_tick(g, ox + w / 2, h / 2 - 2, 30, tick_colour)
    return draw


def draw_close(g, w, h):
    round_button(g, w / 2, h / 2 - 1, 20, RED, icon_cross)


def draw_logo(g, w, h):
    # a ball, its path off a bar, and the name
    g.add(f'<rect x="40" y="150" width="{w - 80}" height="14" rx="7" '
          f'fill="{g.linear([(0, WHITE[0]), (1, WHITE[2])])}" stroke="{WHITE[3]}" stroke-width="1.2"/>')
    g.add('<path d="M70,40 L200,146 L330,40" fill="none" stroke="#ffd08a" stroke-opacity="0.55" '
          'stroke-width="5" stroke-dasharray="2 12" stroke-linecap="round"/>')
    for i, (x, y, r, a) in enumerate(((96, 61, 7, 0.25), (126, 86, 9, 0.4), (158, 112, 11, 0.6))):
        g.add(f'<circle cx="{x}" cy="{y}" r="{r}" fill="{ORANGE[1]}" fill-opacity="{a}"/>')
    shaded_circle(g, 200, 128, 19, ORANGE, rim=1.6)
    g.add(f'<text x="{w / 2}" y="{h - 8}" text-anchor="middle" font-size="30" {FONT} fill="#ffffff" '
          f'letter-spacing="10">CAROM</text>')


def draw_logoflash(g, w, h):
    c = w / 2
    rays = []
    for i in range(16):
        a = math.radians(i * 22.5 - 5)
        b = math.radians(i * 22.5 + 5)
        r = 62 if i % 2 == 0 else 44
        rays.append(f"M{c},{c} L{fmt(c + r * math.cos(a))},{fmt(c + r * math.sin(a))} "
                    f"L{fmt(c + r * math.cos(b))},{fmt(c + r * math.sin(b))} Z")
    fill = g.radial([(0, "#ffffff", 1.0), (0.35, "#fff3a6", 0.85), (1, "#ffd23f", 0)])
    g.add(f'<path d="{" ".join(rays)}" fill="{fill}"/>')
    g.add(f'<circle cx="{c}" cy="{c}" r="22" fill="{g.radial([(0, "#ffffff", 1.0), (1, "#fff3a6", 0)])}"/>')


def draw_hover(g, w, h):
    panel(g, w, h, radius=32)


DRAW = {
    "spr_arrow_ball": draw_arrow,
    "spr_ball": draw_ball,
    "spr_whitebar": draw_whitebar,
    "spr_whitebar2": draw_whitebar2,
    "spr_exitbar": draw_exitbar,
    "spr_blackbar": draw_blackbar,
    "spr_bounce_brick": draw_bounce_brick,
    "spr_kill_brick": draw_kill_brick,
    "spr_heli": draw_heli,
    "spr_circle": draw_circle,
    "spr_skull_jaw": draw_skull_jaw,
    "spr_static_hazard": draw_static_hazard,
    "spr_magic": draw_magic,
    "spr_collection1": draw_collection,
    "spr_collection2": draw_collection,
    "spr_pausebutton": draw_pausebutton,
    "spr_pausemenu": draw_panel,
    "spr_resumebutton": draw_resume,
    "spr_restartbutton": draw_restartbutton,
    "spr_homebutton": draw_round(BLUE, icon_home),
    "spr_ButtonLevels": draw_round(BLUE, icon_grid),
    "spr_restart": draw_round(AMBER, icon_restart),
    "spr_ButtonNextLevel": draw_round(GREEN, icon_next),
    "spr_LevelCompleteMenu": draw_level_complete_board,
    "spr_BoardStarBig": draw_board_star,
    "spr_BoardStarSmall": draw_board_star,
    "spr_levelgotoButton": draw_levelgoto,
    "spr_levelLock": draw_lock,
    "spr_pointer": draw_nothing,
    "spr_arrowleft": draw_arrow_button(False),
    "spr_arrowright": draw_arrow_button(True),
    "spr_menuTitle": draw_menu_title,
    "spr_playButton": draw_play,
    "spr_settings": draw_round(BLUE, icon_gear),
    "spr_creditButton": draw_round(VIOLET, icon_people),
    "spr_instructButton": draw_round(AMBER, icon_question),
    "spr_menuball": draw_menuball,
    "spr_platform": draw_platform,
    "spr_checkboxso": draw_checkbox(GREEN[2]),
    "spr_checkboxsa": draw_checkbox(RED[2]),
    "spr_closeButton": draw_close,
    "spr_reset": draw_reset_notice,
    "spr_reset_plain": lambda g, w, h: draw_reset_notice(g, w, h, words=False),
    "spr_playButton_plain": draw_play_plain,
    "spr_resumebutton_plain": draw_resume_plain,
    "spr_restartbutton_plain": draw_restartbutton_plain,
    "spr_hoverBoard": draw_hover,
    "spr_logo": draw_logo,
    "spr_logoflash": draw_logoflash,
    "spr_retrybutton": draw_retrybutton,
    "spr_watchbutton": draw_watchbutton,
    "spr_recordsbutton": draw_round(GOLD, icon_trophy),
    "spr_pagedot": draw_pagedot,
}

# --- Backdrops and the icon ------------------------------------------------------

def bokeh(g, spots, colour="#ffffff"):
    for x, y, r, a in spots:
        g.add(f'<circle cx="{x}" cy="{y}" r="{r}" fill="{colour}" fill-opacity="{a}"/>')


def backdrop_sky(g, top, bottom, spots):
    W, H = g.width, g.height
    g.add(f'<rect width="{W}" height="{H}" fill="{g.linear([(0, top), (1, bottom)])}"/>')
    bokeh(g, spots)
    # soft hills along the bottom, meeting the tile's edges at the same height
    g.add(f'<path d="M0,560 C160,520 320,600 480,560 C640,520 800,600 960,560 V640 H0 Z" fill="#ffffff" '
          f'fill-opacity="0.35"/>')
    g.add(f'<path d="M0,600 C200,570 300,630 480,600 C660,570 760,630 960,600 V640 H0 Z" fill="#ffffff" '
          f'fill-opacity="0.35"/>')


def backdrop_menu(g):
    backdrop_sky(g, "#a9dcff", "#eef8ff", [(150, 150, 90, 0.18), (820, 120, 120, 0.14), (700, 420, 70, 0.16),
                                          (240, 460, 60, 0.14), (520, 90, 40, 0.2)])


def backdrop_map(g):
    backdrop_sky(g, "#b9ecd9", "#f2fbf6", [(180, 130, 100, 0.16), (760, 170, 80, 0.16), (560, 470, 60, 0.16),
                                          (90, 420, 50, 0.16)])


def backdrop_end(g):
    backdrop_sky(g, "#ffe6b3", "#fff8ea", [(160, 160, 80, 0.2), (800, 140, 100, 0.16), (680, 460, 60, 0.2)])
    for (x, y, r, turn) in ((200, 130, 14, 10), (760, 110, 18, -12), (860, 420, 12, 20), (110, 430, 16, -8),
                            (480, 100, 10, 0), (320, 520, 12, 15), (640, 520, 10, -20)):
        g.add(f'<g transform="rotate({turn} {x} {y})" opacity="0.55">'
              f'<polygon points="{star_points(x, y, r, r * 0.48)}" fill="{GOLD[1]}"/></g>')


def backdrop_level(g):
    W, H = g.width, g.height
    g.add(f'<rect width="{W}" height="{H}" fill="{g.linear([(0, "#142040"), (1, "#23407a")])}"/>')
    lines = []
    for x in range(0, W + 1, 40):
        lines.append(f"M{x},0 V{H}")
    for y in range(0, H + 1, 40):
        lines.append(f"M0,{y} H{W}")
    g.add(f'<path d="{" ".join(lines)}" stroke="#ffffff" stroke-opacity="0.05" stroke-width="1"/>')
    g.add(f'<rect width="{W}" height="{H}" fill="{g.radial([(0, "#4a78c8", 0.22), (1, "#000000", 0.0)], r=0.6)}"/>')


def icon(g):
    s = g.width
    f = g.shadow(dy=s * 0.02, blur=s * 0.02, opacity=0.4)
    g.add(f'<rect x="{s * 0.06}" y="{s * 0.05}" width="{s * 0.88}" height="{s * 0.88}" rx="{s * 0.2}" '
          f'fill="{g.linear([(0, "#2b4a8c"), (1, "#142040")])}" {f}/>')
    g.add(f'<rect x="{s * 0.16}" y="{s * 0.72}" width="{s * 0.68}" height="{s * 0.07}" rx="{s * 0.035}" '
          f'fill="{g.linear([(0, WHITE[0]), (1, WHITE[2])])}"/>')
    g.add(f'<path d="M{s * 0.22},{s * 0.22} L{s * 0.5},{s * 0.68} L{s * 0.78},{s * 0.3}" fill="none" '
          f'stroke="#ffd08a" stroke-opacity="0.6" stroke-width="{s * 0.025}" stroke-dasharray="{s * 0.01} {s * 0.05}" '
          f'stroke-linecap="round"/>')
    shaded_circle(g, s * 0.5, s * 0.58, s * 0.13, ORANGE, rim=s * 0.01)


OTHERS = {
    "bg_menu": (960, 640, backdrop_menu),
    "bg_map": (960, 640, backdrop_map),
    "bg_level": (960, 640, backdrop_level),
    "bg_end": (960, 640, backdrop_end),
    "icon": (256, 256, icon),
}


def main(names):
    with open(SPRITES) as f:
        table = json.load(f)
    os.makedirs(OUT, exist_ok=True)
    missing = sorted(set(table) - set(DRAW))
    if missing:
        sys.exit("no drawing for " + ", ".join(missing))
    jobs = []
    for name, entry in table.items():
        jobs.append((name, entry["width"], entry["height"], entry.get("frames", 1), DRAW[name]))
    for name, (w, h, fn) in OTHERS.items():
        jobs.append((name, w, h, 1, fn))
    for name, w, h, frames, fn in jobs:
        if names and name not in names:
            continue
        g = Svg(name, w * frames, h)
        if frames > 1:
            fn(g, w, h, frames)
        elif name in OTHERS:
            fn(g)
        else:
            fn(g, w, h)
        with open(os.path.join(OUT, name + ".svg"), "w") as f:
            f.write(g.text())


if __name__ == "__main__":
    main(set(sys.argv[1:]))

#!/usr/bin/env python3
"""The sixty level scenes and the four brick paths of carom.

    tools/levelgen/levelgen.py            writes assets/scenes/rm_level*.json and assets/paths/*.json
    tools/levelgen/levelgen.py --check    exits 1 when a committed file differs from what this writes

The levels themselves live in levels.py, one function a level, each with the
idea it teaches. This file holds the pieces they are built from and the
writing of the scene files.

The playing field at 3:2 runs from the black bar on the left (x 144) to the
exit bar (x 816), between the top bar (y 104) and the bottom bar (y 536).
Wider displays move the exit right (up to x 936 at 2:1); a 4:3 display moves
the bars 30 pixels further apart. So walls that meet a bar are drawn on past
it (to y 30 or 610) and nothing that matters stands right of x 816: the
level plays the same on every shape, with a longer free run to the exit.
"""
import json
import os
import sys

sys.dont_write_bytecode = True  # the levels module is imported from the source tree
HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, "..", ".."))
sys.path.insert(0, HERE)

# The field at 3:2.
LEFT, RIGHT, TOP, BOTTOM = 144, 816, 104, 536
# Walls that meet a bar run on to these, out of sight behind it on every display.
CEIL, FLOOR = 30, 610

BRICK = 48  # kill and bounce bricks are 48 x 48 sprites


def num(v):
    """Whole numbers as ints, the rest rounded to 4 places, so the files stay tidy."""
    v = round(float(v), 4)
    return int(v) if v == int(v) else v


def inst(kind, x, y, angle=None, xscale=None, yscale=None, role=None):
    d = {"kind": kind, "x": num(x), "y": num(y)}
    if angle:
        d["angle"] = num(angle)
    if xscale is not None and xscale != 1:
        d["xscale"] = num(xscale)
    if yscale is not None and yscale != 1:
        d["yscale"] = num(yscale)
    if role:
        d["role"] = role
    return d


def box(kind, x0, y0, x1, y1, role=None):
    """A brick stretched to cover the box from (x0, y0) to (x1, y1)."""
    return inst(kind, (x0 + x1) / 2, (y0 + y1) / 2, xscale=(x1 - x0) / BRICK, yscale=(y1 - y0) / BRICK, role=role)


def kill(x0, y0, x1, y1, role=None):
    return box("kill_brick", x0, y0, x1, y1, role)


def bounce(x0, y0, x1, y1):
    return box("bounce_brick", x0, y0, x1, y1)


def brick(x, y, n=None):
    """One kill brick of the sprite's own size; n makes it the level's brick n."""
    return inst("kill_brick", x, y, role=None if n is None else "brick %d" % n)


def bumper(x, y):
    return inst("bounce_brick", x, y)


def kill_column(x, y0, y1, w=48, role=None):
    """A kill wall standing at x from y0 down to y1."""
    return kill(x - w / 2, y0, x + w / 2, y1, role)


def bounce_column(x, y0, y1, w=48):
    return bounce(x - w / 2, y0, x + w / 2, y1)


def kill_row(x0, x1, y, h=48):
    return kill(x0, y - h / 2, x1, y + h / 2)


def bounce_row(x0, x1, y, h=48):
    return bounce(x0, y - h / 2, x1, y + h / 2)


def spikes(x0, count, y, step=48, angle=0):
    """A row of static hazards, left to right from x0; angle 180 hangs them point down."""
    return [inst("static_hazard", x0 + i * step, y, angle=angle) for i in range(count)]


def floor_spikes(x0, count, step=48):
    # The sprite's points stand on the bottom bar: their box ends 24 below the centre.
    return spikes(x0, count, BOTTOM - 24, step)


def ceiling_spikes(x0, count, step=48):
    # Turned over, hanging from the top bar.
    return spikes(x0, count, TOP + 24, step, 180)


def blade(x, y, angle=0, length=None):
    return inst("heli", x, y, angle=angle, xscale=None if length is None else length / 160)


def circle(x, y):
    return inst("circle", x, y)


def jaw(x, y=427):
    return inst("skull_jaw", x, y)


def magic(x, y, xscale=None, yscale=None):
    return inst("magic", x, y, xscale=xscale, yscale=yscale)


def fillers():
    """Blue bricks that fill the room a taller display adds above and below
    the field: hidden behind the bars at 3:2 and on wider displays, they
    keep the field of a 4:3 display as tall as the others, for levels whose
    play leans on the bars or whose spikes stand on them."""
    return [bounce(LEFT, CEIL, RIGHT, TOP), bounce(LEFT, BOTTOM, RIGHT, FLOOR)]


class Level:
    def __init__(self, title, arrow, star1, star2, items, filled=False):
        self.title = title
        self.arrow = arrow
        self.star1 = star1
        self.star2 = star2
        self.items = fillers() if filled else []
        for i in items:
            self.items.extend(i if isinstance(i, list) else [i])

    def instances(self):
        # The hazards and bricks first and the bars after them, so that a wall
        # running on behind a bar is drawn under it.
        return self.items + [
            inst("collection1", *self.star1),
            inst("collection2", *self.star2),
            inst("arrow_ball", *self.arrow),
            inst("blackbar", 120, 320, yscale=40),
            inst("whitebar", 480, 80, xscale=40),
            inst("whitebar2", 480, 560, xscale=40),
            inst("exitbar", 840, 320, yscale=40),
            inst("pausebutton", 180, 140),
        ]


def scene_text(n, level):
    lines = ",\n".join("  " + json.dumps(i) for i in level.instances())
    return '{\n "name": "rm_level%d",\n "width": 960,\n "height": 640,\n "instances": [\n%s\n ]\n}\n' % (n, lines)


def path_text(path):
    pts = ", ".join(json.dumps([num(x), num(y)]) for x, y in path["points"])
    return '{"closed": %s, "points": [%s]}\n' % (json.dumps(path["closed"]), pts)


def files():
    import levels
    out = {}
    table = levels.LEVELS
    for n, make in table.items():
        out[os.path.join("assets", "scenes", "rm_level%d.json" % n)] = scene_text(n, make())
    for name, path in levels.PATHS.items():
        out[os.path.join("assets", "paths", name + ".json")] = path_text(path)
    return out


def main(argv):
    check = "--check" in argv
    import levels
    missing = sorted(set(range(1, 61)) - set(levels.LEVELS))
    if missing:
        print("levelgen: no design for levels %s" % missing)
        if check:
            return 1
    stale = []
    for rel, text in files().items():
        path = os.path.join(ROOT, rel)
        old = open(path).read() if os.path.exists(path) else None
        if old == text:
            continue
        if check:
            stale.append(rel)
        else:
            with open(path, "w") as f:
                f.write(text)
    if check and stale:
        print("levelgen: these files differ from what tools/levelgen writes:\n  " + "\n  ".join(stale))
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))

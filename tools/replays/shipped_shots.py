#!/usr/bin/env python3
"""Writes a replay file for every shipped solver shot (assets/hints.json), so
that each platform's build can play them all in one run and the outcomes can
be compared line for line:

    tools/replays/shipped_shots.py OUTDIR [HINTS]

prints the files written, one a line, in a fixed order. The flight of a shot
is not in the hints, so each replay tells a flight of 1 frame: the run's exit
status then says only that a shot did not win as "recorded", and what is
compared is the outcome each platform prints (won, flight, final frame, where
the ball stood).
"""
import json
import os
import sys


def main(argv):
    if len(argv) not in (2, 3):
        sys.exit(__doc__)
    out = argv[1]
    hints = argv[2] if len(argv) == 3 else os.path.join(os.path.dirname(__file__), "..", "..", "assets", "hints.json")
    with open(hints) as f:
        shots = json.load(f)["hints"]
    os.makedirs(out, exist_ok=True)
    for h in shots:
        name = os.path.join(out, f"level{h['level']:02d}-{h['width']}x{h['height']}.txt")
        with open(name, "w") as f:
            f.write("carom-replay 1\nversion shipped\n"
                    f"level {h['level']}\ndisplay {h['width']}x{h['height']}\n"
                    f"angle {float(h['angle'])!r}\nframe {h['frame']}\nflight 1\n")
        print(name)


if __name__ == "__main__":
    main(sys.argv)

#!/usr/bin/env python3
"""Two builds of carom_draw_bench measured in one run, taking turns: each
round runs the first and then the second, pinned to the same core, with
SDL's software renderer on the given X display. Prints the median
processor time a frame of each screen for every round and build, and its
ratio to the bare loop of the same build and round.

    bench/draw/side_by_side.py BEFORE_BINARY AFTER_BINARY [--rounds 2]
        [--repetitions 5] [--display :0] [--core N] [--filter REGEX]
"""

import argparse
import json
import os
import statistics
import subprocess
import sys


def run(binary, args):
    env = dict(os.environ, DISPLAY=args.display, CAROM_RENDERER="software", SDL_RENDER_DRIVER="software")
    cmd = ["taskset", "-c", str(args.core), binary, "--benchmark_format=json",
           f"--benchmark_repetitions={args.repetitions}", f"--benchmark_filter={args.filter}"]
    out = subprocess.run(cmd, env=env, check=True, capture_output=True, text=True).stdout
    times = {}
    for b in json.loads(out)["benchmarks"]:
        if b.get("run_type") == "iteration":
            times.setdefault(b["run_name"], []).append(b["cpu_time"])
    return {name: statistics.median(t) for name, t in times.items()}


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("before")
    ap.add_argument("after")
    ap.add_argument("--rounds", type=int, default=2)
    ap.add_argument("--repetitions", type=int, default=5)
    ap.add_argument("--display", default=os.environ.get("DISPLAY", ":0"))
    ap.add_argument("--core", type=int, default=max(os.sched_getaffinity(0)))
    ap.add_argument("--filter", default="BM_BareLoop|BM_DrawGame/")
    args = ap.parse_args()
    rounds = []
    for r in range(args.rounds):
        rounds.append((run(args.before, args), run(args.after, args)))
        print(f"round {r + 1} done", file=sys.stderr)
    names = [n for n in rounds[0][0] if n != "BM_BareLoop"]
    head = "| per frame, processor |"
    for r in range(args.rounds):
        head += f" before: round {r + 1} | now |"
    head += " now ÷ bare loop | before ÷ bare loop |"
    print(head)
    print("| --- |" + " ---: |" * (2 * args.rounds + 2))
    for name in ["BM_BareLoop"] + names:
        row = f"| `{name}` |"
        for before, after in rounds:
            row += f" {before.get(name, 0):.0f} µs | {after.get(name, 0):.0f} µs |"
        if name != "BM_BareLoop":
            now = ", ".join(f"{a[name] / a['BM_BareLoop']:.2f}×" for _, a in rounds)
            was = ", ".join(f"{b[name] / b['BM_BareLoop']:.2f}×" for b, _ in rounds)
            row += f" {now} | {was} |"
        else:
            row += " | |"
        print(row)


if __name__ == "__main__":
    main()

#!/usr/bin/env python3
"""Checks that the game's code names its kinds by handle, never by string.

Every kind of the game is named once, in its folder's kinds.h (`KindTag ball{"ball"}`);
anywhere else in src/, tools/ and bench/ a string literal that spells a kind's
name is a lookup by name that no compiler checks. Scene files, the runner's
dump and the tests keep names: they are data and the runner's contract.

  name_literals.py [--root DIR]

Exits 1, naming each place, when a kind's name appears as a string literal.
"""
import argparse
import os
import re
import sys

TAG = re.compile(r'KindTag\s+\w+\s*\{\s*"([^"]+)"\s*\}')
LITERAL = re.compile(r'"([A-Za-z_][A-Za-z_0-9]*)"')

# Words that happen to be kinds' names but mean something else where they
# stand: the runner's `move` command, the dump's "ads" field, the solver's
# report of a shot's "ball" path.
NOT_KINDS = {
    ("src/runner/runner.cpp", "move"),
    ("src/runner/dump.cpp", "ads"),
    ("tools/solve/main.cpp", "ball"),
}


def sources(root, folders):
    for folder in folders:
        for dirpath, _, files in os.walk(os.path.join(root, folder)):
            for f in sorted(files):
                if f.endswith((".h", ".cpp")):
                    yield os.path.relpath(os.path.join(dirpath, f), root)


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--root", default=os.path.join(os.path.dirname(__file__), "..", ".."))
    args = ap.parse_args()
    root = os.path.normpath(args.root)
    files = list(sources(root, ["src", "tools", "bench"]))
    names = set()  # the game's kinds, not those the tests and benchmarks make up
    for f in (f for f in files if f.startswith("src" + os.sep)):
        with open(os.path.join(root, f), encoding="utf-8") as fh:
            names.update(TAG.findall(fh.read()))
    if not names:
        print("no kinds found under " + root, file=sys.stderr)
        return 1
    found = []
    for f in files:
        with open(os.path.join(root, f), encoding="utf-8") as fh:
            for n, line in enumerate(fh, 1):
                if TAG.search(line) or line.lstrip().startswith("//"):
                    continue
                for name in LITERAL.findall(line):
                    if name in names and (f, name) not in NOT_KINDS:
                        found.append(f"{f}:{n}: the kind \"{name}\" by name; use its handle")
    for line in found:
        print(line, file=sys.stderr)
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main())

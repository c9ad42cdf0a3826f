#!/usr/bin/env python3
"""Prints which folders of src/ include which, and checks that every include
runs downward through the layers below (lowest first). A folder may include
its own files and those of any lower layer; never a folder of its own layer
or of a higher one.

  include_graph.py [--check] [--root DIR]

--check exits 1, naming each include that runs upward or sideways.
"""
import argparse
import os
import re
import sys

# Lowest first. Folders of one layer know nothing of each other.
LAYERS = [
    ["runtime"],                            # the scene runtime and its interfaces
    ["runtime/headless", "runtime/sdl"],    # its platforms
    ["common"],                             # pieces every screen shares
    ["progress"],                           # the save file
    ["ads"],                                # advert placement
    ["shell"],                              # start-up, fitting, logo and closing screens
    ["level", "levelselect", "menu"],       # the screens
    ["editor"],                             # the level editor and made levels
    ["game"],                               # the game layer: its data, the world on a platform, the kind
                                            # registry, the hints' proofs, the headless game, presence
    ["runner"],                             # the headless runner: its script and its dump
    ["frontend"],                           # the SDL front end the window and the page share
    ["app"],                                # the entry points and their loops
    ["tools"],                              # the level solver and other tools
]

INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.M)


def layer_of(folder):
    for i, names in enumerate(LAYERS):
        if folder in names:
            return i
    return None


def folder_of(path):
    """The layer folder a path inside src/ (or tools/) belongs to."""
    parts = path.split("/")
    if parts[0] == "tools":
        return "tools"
    if parts[0] == "runtime" and len(parts) > 2 and parts[1] in ("headless", "sdl"):
        return "runtime/" + parts[1]
    return parts[0]


def scan(root):
    """Yields (file, line, from folder, to folder) for every include between folders."""
    for top in ("src", "tools"):
        base = os.path.join(root, top)
        for dirpath, dirnames, files in os.walk(base):
            dirnames.sort()
            for name in sorted(files):
                if not name.endswith((".h", ".cpp")):
                    continue
                full = os.path.join(dirpath, name)
                rel = os.path.relpath(full, os.path.join(root, "src") if top == "src" else root)
                src_folder = folder_of(rel)
                with open(full, encoding="utf-8") as f:
                    text = f.read()
                for m in INCLUDE.finditer(text):
                    target = m.group(1)
                    if "/" not in target:
                        continue  # a file beside it
                    dst_folder = folder_of(target)
                    if dst_folder == src_folder:
                        continue
                    line = text.count("\n", 0, m.start()) + 1
                    yield os.path.relpath(full, root), line, src_folder, dst_folder


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--check", action="store_true", help="fail on an include that does not run downward")
    ap.add_argument("--root", default=os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
    args = ap.parse_args()

    edges = {}
    bad = []
    for path, line, a, b in scan(args.root):
        edges.setdefault((a, b), 0)
        edges[(a, b)] += 1
        la, lb = layer_of(a), layer_of(b)
        if la is None or lb is None:
            bad.append(f"{path}:{line}: {a} -> {b}: a folder outside the layers")
        elif lb >= la:
            way = "sideways" if lb == la else "upward"
            bad.append(f"{path}:{line}: {a} -> {b} runs {way}")

    for i, names in reversed(list(enumerate(LAYERS))):
        for a in names:
            outs = sorted((b for (x, b) in edges if x == a), key=lambda b: (-(layer_of(b) or 0), b))
            if outs or any(b == a for (_, b) in edges):
                print(f"{a:18} -> " + ", ".join(f"{b} ({edges[(a, b)]})" for b in outs))
    if bad:
        print("\nincludes that do not run downward:", file=sys.stderr)
        for b in bad:
            print("  " + b, file=sys.stderr)
    return 1 if args.check and bad else 0


if __name__ == "__main__":
    sys.exit(main())

#!/usr/bin/env python3
"""Checks that no shell script under pipefail pipes a command into a reader
that stops early.

`cmd | head -1` or `cmd | grep -q x` closes the pipe as soon as it has what
it wants; a `cmd` still writing then dies of SIGPIPE, and under
`set -o pipefail` the whole pipeline fails. Whether it does depends on how
far `cmd` got before the reader left, so such a line passes on a quiet
machine and fails now and then on a loaded one. Read the whole output
instead (`sed -n 1p`, `grep -c`, `grep ... >/dev/null`, or a here-string).

  early_close.py [--root DIR]

Looks at the scripts in scripts/, tools/, bench/, .ci/ and tests/ (not the
source checks' stand-in trees under tests/tools/) and exits 1, naming each
place.
"""
import argparse
import os
import re
import sys

FOLDERS = ["scripts", "tools", "bench", ".ci", "tests"]
PIPEFAIL = re.compile(r"^\s*set\s+(-[A-Za-z]*o\s+pipefail|-o\s+pipefail|.*\bpipefail\b)", re.M)
# A pipe (not ||) into head, or into grep with -q, -m or -l (each stops reading early).
EARLY = re.compile(r"(?<![|])\|\s*(head\b|grep\s+(?:-[A-Za-z]*[qml][A-Za-z]*\b|--quiet\b|--silent\b|--max-count\b|--files-with-matches\b))")


def is_shell(path):
    if path.endswith((".sh", ".bash")):
        return True
    try:
        with open(path, encoding="utf-8", errors="replace") as fh:
            first = fh.readline()
    except OSError:
        return False
    return first.startswith("#!") and re.search(r"\b(ba)?sh\b", first) is not None


def scripts(root):
    for folder in FOLDERS:
        top = os.path.join(root, folder)
        for dirpath, dirs, files in os.walk(top):
            rel = os.path.relpath(dirpath, root)
            # the checks' stand-in trees are data, checked on their own with --root
            if root == DEFAULT_ROOT and rel.replace(os.sep, "/").startswith("tests/tools/"):
                dirs[:] = []
                continue
            dirs[:] = [d for d in sorted(dirs) if d not in ("node_modules", ".git")]
            for f in sorted(files):
                path = os.path.join(dirpath, f)
                if os.path.isfile(path) and is_shell(path):
                    yield path


def code_of(line):
    """The line without a trailing comment (a # that starts a word)."""
    out, quote = [], None
    for i, c in enumerate(line):
        if quote:
            if c == quote:
                quote = None
        elif c in "'\"":
            quote = c
        elif c == "#" and (i == 0 or line[i - 1].isspace()):
            break
        out.append(c)
    return "".join(out)


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--root", default=DEFAULT_ROOT)
    root = os.path.normpath(ap.parse_args().root)
    found = 0
    for path in scripts(root):
        with open(path, encoding="utf-8", errors="replace") as fh:
            text = fh.read()
        if not PIPEFAIL.search(text):
            continue
        for n, line in enumerate(text.splitlines(), 1):
            m = EARLY.search(code_of(line))
            if m:
                found += 1
                print(f"{os.path.relpath(path, root)}:{n}: a pipe into `{m.group(1).strip()}` "
                      "under pipefail fails when the writer is cut off")
    if found:
        return 1
    print("no pipe under pipefail closes early")
    return 0


DEFAULT_ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))

if __name__ == "__main__":
    sys.exit(main())

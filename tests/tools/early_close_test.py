#!/usr/bin/env python3
"""The early-close check names what it should and nothing else: it is run on
a stand-in tree written here into a fresh temporary folder (the stand-ins are
text in this file, not scripts of the project)."""
import os
import subprocess
import sys
import tempfile

CHECK = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tools", "shell", "early_close.py")

STAND_INS = {
    # Without pipefail a reader that leaves early fails nothing.
    "scripts/no_pipefail.sh": "#!/bin/sh\nemcc --version | head -1\n",
    # The faults the check names (lines 4 and 5), a comment that only speaks
    # of one, and the way that reads to the end.
    "scripts/version.sh": (
        "#!/usr/bin/env bash\n"
        "# A stand-in script with the faults the check names.\n"
        "set -euo pipefail\n"
        'version="$(emcc --version | head -1)"\n'
        'if dpkg -l | grep -q libsdl2-dev; then echo "$version"; fi\n'
        "# A comment may say | head -1 freely.\n"
        'ok="$(emcc --version | sed -n 1p)"\n'
        '[ -n "$ok" ] || true\n'
    ),
}

WANT = [
    "scripts/version.sh:4: a pipe into `head` under pipefail fails when the writer is cut off",
    "scripts/version.sh:5: a pipe into `grep -q` under pipefail fails when the writer is cut off",
]


def main():
    with tempfile.TemporaryDirectory(prefix="carom-early-close-") as root:
        for name, text in STAND_INS.items():
            path = os.path.join(root, name)
            os.makedirs(os.path.dirname(path), exist_ok=True)
            with open(path, "w", encoding="utf-8") as fh:
                fh.write(text)
        run = subprocess.run([sys.executable, CHECK, "--root", root], capture_output=True, text=True)
    got = run.stdout.splitlines()
    if run.returncode != 1 or got != WANT:
        print(f"the check said (status {run.returncode}):\n{run.stdout}{run.stderr}want:\n" + "\n".join(WANT))
        return 1
    print("the check names the two early-closing pipes and nothing else")
    return 0


if __name__ == "__main__":
    sys.exit(main())

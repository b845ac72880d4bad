#!/usr/bin/env python3
"""Lays out the asset folder the browser build packages: a copy of assets/ whose font is cut
down to the characters the game draws, since the whole face is most of the download.

usage: package_web_assets.py ASSETS_DIR OUT_DIR

OUT_DIR is replaced whole, so files removed from ASSETS_DIR do not linger in the package."""

import os
import shutil
import subprocess
import sys

# The renderer bakes printable ASCII and draws anything else as '?', so nothing beyond it is
# ever shown.
SHOWN = "U+0020-007E"


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__.strip())
    source, out = sys.argv[1], sys.argv[2]
    if not os.path.isdir(source):
        sys.exit(f"package_web_assets: no asset folder at {source}")
    subset = shutil.which("pyftsubset")
    if not subset:
        sys.exit("package_web_assets: pyftsubset is missing (Debian package fonttools; "
                 "run tools/setup-deps.sh web)")
    staging = out + ".tmp"
    shutil.rmtree(staging, ignore_errors=True)
    fonts = []
    for root, _, files in os.walk(source):
        rel = os.path.relpath(root, source)
        os.makedirs(os.path.join(staging, rel), exist_ok=True)
        for name in sorted(files):
            src = os.path.join(root, name)
            dst = os.path.join(staging, rel, name)
            if name.lower().endswith(".ttf"):
                fonts.append((src, dst))
            else:
                shutil.copyfile(src, dst)
    for src, dst in fonts:
        # Outlines only: the renderer makes distance fields from them, so hints are dead weight.
        result = subprocess.run([subset, src, f"--unicodes={SHOWN}", "--no-hinting",
                                 "--layout-features=kern", f"--output-file={dst}"],
                                capture_output=True, text=True)
        if result.returncode != 0 or not os.path.isfile(dst):
            sys.exit(f"package_web_assets: cannot subset {src}: {result.stderr.strip()}")
        print(f"package_web_assets: {os.path.relpath(src, source)} {os.path.getsize(src)} -> "
              f"{os.path.getsize(dst)} bytes")
    shutil.rmtree(out, ignore_errors=True)
    os.replace(staging, out)


if __name__ == "__main__":
    main()

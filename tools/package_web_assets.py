#!/usr/bin/env python3
"""Lays out the asset folder the browser build packages: a copy of assets/ whose font is cut
down to the characters the game draws, since the whole face is most of the download, and whose
word lists are front-coded (game/words/PackedWordList.h), which gzips to about half.

usage: package_web_assets.py ASSETS_DIR OUT_DIR

OUT_DIR is replaced whole, so files removed from ASSETS_DIR do not linger in the package."""

import os
import re
import shutil
import subprocess
import sys

# The renderer bakes printable ASCII and draws anything else as '?', so nothing beyond it is
# ever shown.
SHOWN = "U+0020-007E"

# What the game's word list reader recognises a front-coded list by.
PACKED_HEADER = b"#packed-words 1\n"
WORD = re.compile(rb"[A-Za-z]+")
ENTRY = re.compile(rb"([0-9]+)([A-Za-z]*)")


def unpack_word_list(packed):
    words, word = [], b""
    for kept, letters in ENTRY.findall(packed[len(PACKED_HEADER):]):
        word = word[:int(kept)] + letters
        words.append(word + b"\n")
    return b"".join(words)


def pack_word_list(data):
    """The front-coded form of a list of one word of letters a line ('\n' ends, the last line
    ended too), or None for anything else, which ships as it is: the coded form holds words and
    their order only, so a file with any other byte would not read back the same."""
    if not data.endswith(b"\n"):
        return None
    words = data[:-1].split(b"\n")
    if not all(WORD.fullmatch(w) for w in words):
        return None
    out, before = [PACKED_HEADER], b""
    for word in words:
        kept = 0
        while kept < min(len(before), len(word)) and before[kept] == word[kept]:
            kept += 1
        out.append(str(kept).encode() + word[kept:])
        # A word with no letters of its own would run its count into the next one's.
        if kept == len(word):
            out.append(b"\n")
        before = word
    if not out[-1].endswith(b"\n"):
        out.append(b"\n")
    packed = b"".join(out)
    if unpack_word_list(packed) != data:
        sys.exit("package_web_assets: the front-coded word list does not read back as the list")
    return packed


def copy_asset(src, dst, rel):
    """Copies one asset file, front-coding the word lists."""
    if rel.split(os.sep)[0] == "words" and src.endswith(".txt"):
        with open(src, "rb") as f:
            data = f.read()
        packed = pack_word_list(data)
        if packed is not None:
            with open(dst, "wb") as f:
                f.write(packed)
            print(f"package_web_assets: {rel} {len(data)} -> {len(packed)} bytes (front-coded)")
            return
    shutil.copyfile(src, dst)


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
                copy_asset(src, dst, os.path.normpath(os.path.join(rel, name)))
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

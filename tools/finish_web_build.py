#!/usr/bin/env python3
"""Completes the served folder of the browser build once the program is linked: the page, the
web app manifest, the home-screen icons and the service worker, all named to this build's
contents so that a phone holding an older build in its cache swaps it whole.

usage: finish_web_build.py PAGE_DIR OUT_DIR

PAGE_DIR holds index.html, sw.js and manifest.webmanifest with @NAME@ placeholders; OUT_DIR
already holds wordrace.js, wordrace.wasm and wordrace.data from the link."""

import gzip
import hashlib
import json
import os
import shutil
import subprocess
import struct
import sys
import zlib

try:
    import brotli  # Debian's python3-brotli
except ImportError:
    brotli = None
BROTLI_TOOL = shutil.which("brotli")  # Debian's brotli, where this Python lacks the module

PROGRAM = ["wordrace.js", "wordrace.wasm", "wordrace.data"]
ICON_SIZES = [192, 512]
BACKGROUND = (0x20, 0x24, 0x3A)
STAIRS = (0xF2, 0xC1, 0x4E)
RUNNER = (0xF4, 0xF1, 0xE8)


def fail(message):
    sys.exit(f"finish_web_build: {message}")


def write_atomically(path, data):
    # A half-written page or worker would break every later visit, so the old file stays until
    # the new one is complete.
    tmp = path + ".tmp"
    with open(tmp, "wb") as f:
        f.write(data)
    os.replace(tmp, path)


def compressed_beside(path):
    """Writes path.gz (and path.br where Python has brotli) beside path, for servers that send a
    file's compressed form to browsers that accept it. Returns the sizes written, by suffix."""
    with open(path, "rb") as f:
        data = f.read()
    # mtime 0: the same build gives the same bytes.
    forms = {".gz": gzip.compress(data, compresslevel=9, mtime=0)}
    if brotli is not None:
        forms[".br"] = brotli.compress(data, quality=11)
    elif BROTLI_TOOL:
        forms[".br"] = subprocess.run([BROTLI_TOOL, "-c", "-q", "11", "-"], input=data, check=True,
                                      stdout=subprocess.PIPE).stdout
    for suffix, body in forms.items():
        write_atomically(path + suffix, body)
    return {suffix: len(body) for suffix, body in forms.items()}


def png(width, height, pixel):
    """An RGB PNG whose colour at (x, y) is pixel(x, y)."""
    rows = bytearray()
    for y in range(height):
        rows.append(0)
        for x in range(width):
            rows.extend(pixel(x, y))

    def chunk(kind, body):
        return (struct.pack(">I", len(body)) + kind + body +
                struct.pack(">I", zlib.crc32(kind + body) & 0xFFFFFFFF))

    header = struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) +
            chunk(b"IDAT", zlib.compress(bytes(rows), 9)) + chunk(b"IEND", b""))


def icon(size):
    """Four stairs rising to the right with a runner on the top one, inside the middle 70 % so
    that a launcher's round or squircle mask never cuts them."""
    margin = size * 0.15
    inner = size - 2 * margin
    step = inner / 4

    def pixel(x, y):
        u = (x + 0.5 - margin) / step  # stair units from the left of the safe zone
        v = (size - margin - (y + 0.5)) / step  # stair units up from its bottom
        if 0 <= u < 4 and 0 <= v < 4:
            if v < (int(u) + 1) * 0.75:
                return STAIRS
            # The runner: a disc standing on the top stair.
            cx, cy, r = 3.5, 3.4, 0.35
            if (u - cx) ** 2 + (v - cy) ** 2 <= r * r:
                return RUNNER
        return BACKGROUND

    return png(size, size, pixel)


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__.strip())
    page, out = sys.argv[1], sys.argv[2]
    for name in PROGRAM:
        if not os.path.isfile(os.path.join(out, name)):
            fail(f"{os.path.join(out, name)} is missing; link the browser build first")
    templates = {}
    for name in ["index.html", "sw.js", "manifest.webmanifest"]:
        path = os.path.join(page, name)
        try:
            with open(path, encoding="utf-8") as f:
                templates[name] = f.read()
        except OSError as e:
            fail(f"cannot read {path}: {e.strerror}")

    icons = {f"icon-{s}.png": icon(s) for s in ICON_SIZES}
    for name, data in icons.items():
        write_atomically(os.path.join(out, name), data)
    write_atomically(os.path.join(out, "manifest.webmanifest"),
                     templates["manifest.webmanifest"].encode("utf-8"))

    digest = hashlib.sha256()
    for name in PROGRAM:
        with open(os.path.join(out, name), "rb") as f:
            digest.update(f.read())
    for name in ["index.html", "manifest.webmanifest"]:
        digest.update(templates[name].encode("utf-8"))
    for name in sorted(icons):
        digest.update(icons[name])
    version = digest.hexdigest()[:12]

    sizes = {name: os.path.getsize(os.path.join(out, name)) for name in PROGRAM}
    index = templates["index.html"].replace("@VERSION@", version)
    index = index.replace("@SIZES@", json.dumps(sizes))
    write_atomically(os.path.join(out, "index.html"), index.encode("utf-8"))

    # The page asks for the program's files with the version in the query; the worker keeps them
    # under the same addresses.
    shell = ["index.html", "manifest.webmanifest"] + sorted(icons)
    worker = templates["sw.js"].replace("@CACHE@", f"wordrace-{version}")
    worker = worker.replace("@SHELL@", json.dumps(shell))
    worker = worker.replace("@PROGRAM@", json.dumps([f"{n}?v={version}" for n in PROGRAM]))
    write_atomically(os.path.join(out, "sw.js"), worker.encode("utf-8"))

    packed = {}
    for name in PROGRAM + ["index.html", "sw.js", "manifest.webmanifest"]:
        packed[name] = compressed_beside(os.path.join(out, name))
    print("finish_web_build: build " + version + ": " +
          ", ".join(f"{n} {s // 1024} KB ({packed[n]['.gz'] // 1024} KB gzipped)" for n, s in sizes.items()) +
          ("" if brotli or BROTLI_TOOL else "; no .br files (neither brotli nor python3-brotli is installed)"))


if __name__ == "__main__":
    main()

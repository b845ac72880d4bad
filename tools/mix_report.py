#!/usr/bin/env python3
"""Reports the level of a recorded mix: a WAV written by the sound output's wave writer (16-bit or
32-bit float PCM, any channel count).

usage: mix_report.py FILE.wav

Prints the peak and the RMS of the sounding part (50 ms blocks above -50 dBFS, both in dBFS) and
the longest silence between the first and the last sounding block. Record a race with
    printf '[general]\\ndrivers=wave\\n[wave]\\nfile=/tmp/race.wav\\n' > /tmp/wave.conf
    ALSOFT_CONF=/tmp/wave.conf xvfb-run -a build/release/apps/wordrace/wordrace --autoplay --seed 3"""

import array
import math
import struct
import sys

BLOCK_SECONDS = 0.05
SILENT_DBFS = -50.0


def read(path):
    with open(path, "rb") as f:
        data = f.read()
    if data[:4] != b"RIFF" or data[8:12] != b"WAVE":
        sys.exit(f"mix_report: {path} is not a WAV file")
    at, fmt, samples = 12, None, None
    while at + 8 <= len(data):
        tag, size = data[at:at + 4], struct.unpack("<I", data[at + 4:at + 8])[0]
        body = data[at + 8:at + 8 + size]
        if tag == b"fmt ":
            fmt = struct.unpack("<HHIIHH", body[:16])
            if fmt[0] == 0xFFFE:  # extensible: the real format is the subformat's first field
                fmt = (struct.unpack("<H", body[24:26])[0],) + fmt[1:]
        elif tag == b"data":
            samples = body
        at += 8 + size + (size & 1)
    if fmt is None or samples is None:
        sys.exit(f"mix_report: {path} has no format or no data")
    kind, channels, rate, _, _, bits = fmt
    if kind == 3 and bits == 32:
        values = array.array("f")
        values.frombytes(samples[: len(samples) // 4 * 4])
        values = values.tolist()
    elif kind == 1 and bits == 16:
        values = array.array("h")
        values.frombytes(samples[: len(samples) // 2 * 2])
        values = [v / 32768.0 for v in values]
    else:
        sys.exit(f"mix_report: {path}: format {kind} with {bits} bits is not read")
    return values, channels, rate


def db(x):
    return 20 * math.log10(x) if x > 0 else -200.0


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    values, channels, rate = read(sys.argv[1])
    peak = max((abs(v) for v in values), default=0.0)
    block = int(rate * BLOCK_SECONDS) * channels
    levels = []
    for start in range(0, len(values) - block + 1, block):
        chunk = values[start:start + block]
        levels.append(math.sqrt(sum(v * v for v in chunk) / len(chunk)))
    sounding = [i for i, level in enumerate(levels) if db(level) > SILENT_DBFS]
    if not sounding:
        print(f"{sys.argv[1]}: silent")
        return
    energy = sum(levels[i] ** 2 for i in sounding) / len(sounding)
    gap = longest = 0
    for i in range(sounding[0], sounding[-1] + 1):
        gap = gap + 1 if db(levels[i]) <= SILENT_DBFS else 0
        longest = max(longest, gap)
    print(f"{sys.argv[1]}: {len(values) / channels / rate:.1f} s, peak {db(peak):.1f} dBFS, "
          f"RMS {db(math.sqrt(energy)):.1f} dBFS over {len(sounding) * BLOCK_SECONDS:.1f} s sounding, "
          f"longest silence {longest * BLOCK_SECONDS:.2f} s")


if __name__ == "__main__":
    main()

#!/usr/bin/env python3
"""Synthesises the race's sounds from code and writes them as small WAV files.

usage: make_sounds.py [OUT_DIR]   (default: assets/sounds beside this script's folder)

Every sound is a sum of a few sine partials under an attack/decay envelope, 16-bit mono at
11025 Hz: the highest partial stays under 4 kHz, and the files stay a few KB each for the
browser download. The output is deterministic, so running it again changes no committed file."""

import math
import os
import struct
import sys
import wave

RATE = 11025


# How far the envelopes are pressed towards full level: tanh(d * env) / tanh(d) lifts the tail of
# each note while its start stays where it was, so the sounds are louder for the same peak
# without bending the waveform into new partials.
ENVELOPE_DRIVE = 5.0
# Seconds over which every note fades out at its end.
RELEASE = 0.02


def tone(freq, seconds, partials=((1, 1.0),), attack=0.005, decay=8.0, glide=0.0):
    """A note: `partials` are (multiple, weight); `glide` bends the pitch by that fraction over
    the note; `decay` is the exponential fall per second, before ENVELOPE_DRIVE."""
    n = int(RATE * seconds)
    out = []
    phase = [0.0] * len(partials)
    for i in range(n):
        t = i / RATE
        f = freq * (1.0 + glide * t / seconds)
        env = min(1.0, t / attack) * math.exp(-decay * t)
        env = math.tanh(ENVELOPE_DRIVE * env) / math.tanh(ENVELOPE_DRIVE)
        # A smooth release so that no note ends in a click, however loud its tail still is.
        left = (n - i) / (RELEASE * RATE)
        if left < 1.0:
            env *= 0.5 - 0.5 * math.cos(math.pi * left)
        v = 0.0
        for k, (mult, weight) in enumerate(partials):
            phase[k] += 2 * math.pi * f * mult / RATE
            v += weight * math.sin(phase[k])
        out.append(v * env)
    return out


def silence(seconds):
    return [0.0] * int(RATE * seconds)


def mix(*parts):
    """Concatenates parts; a part given as (offset_seconds, samples) is laid over the rest."""
    length = 0
    placed = []
    at = 0
    for p in parts:
        if isinstance(p, tuple):
            start = int(p[0] * RATE)
            placed.append((start, p[1]))
            length = max(length, start + len(p[1]))
        else:
            placed.append((at, p))
            at += len(p)
            length = max(length, at)
    out = [0.0] * length
    for start, samples in placed:
        for i, v in enumerate(samples):
            out[start + i] += v
    return out


def write(path, samples, peak):
    top = max(1e-9, max(abs(v) for v in samples))
    frames = b"".join(struct.pack("<h", int(round(v / top * peak * 32767))) for v in samples)
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(frames)


BELL = ((1, 1.0), (2, 0.35), (3, 0.12))
SOFT = ((1, 1.0), (2, 0.15))
BUZZ = ((1, 1.0), (3, 0.4), (5, 0.2))

# name -> (samples, peak of 1.0). Letter select is one blip; the game raises its pitch for each
# letter of the word. The stair pop rises where every other sound falls or holds, from between
# the chime's two notes to above them, so it reads as its own sound right after the chime; the
# game raises it for each stair of a word. The climb step is a low knock that the game raises as
# the climber nears the finish. The peaks leave room for the sounds that meet (the last letter's
# blip under the chime, a chime's tail under the first pop) to stay below full scale.
SOUNDS = {
    "letter_select": (tone(523.25, 0.09, SOFT, decay=40.0), 0.65),
    "word_accept": (mix(tone(659.25, 0.09, BELL, decay=24.0), (0.07, tone(987.77, 0.2, BELL, decay=22.0))), 0.8),
    "word_refuse": (mix(tone(196.0, 0.12, BUZZ, decay=10.0, glide=-0.1),
                        (0.1, tone(174.61, 0.16, BUZZ, decay=12.0, glide=-0.15))), 0.7),
    "stair_pop": (tone(740.0, 0.06, SOFT, attack=0.002, decay=40.0, glide=0.5), 0.8),
    "climb_step": (tone(330.0, 0.08, BUZZ, attack=0.002, decay=45.0, glide=-0.2), 0.8),
    "countdown_tick": (tone(880.0, 0.12, BELL, decay=25.0), 0.75),
    "countdown_go": (tone(1760.0, 0.3, BELL, decay=9.0), 0.8),
    "race_win": (mix(tone(523.25, 0.1, BELL, decay=12.0), tone(659.25, 0.1, BELL, decay=12.0),
                     tone(783.99, 0.1, BELL, decay=12.0), tone(1046.5, 0.45, BELL, decay=5.0)), 0.8),
    # The player's finish, whatever the place: a sweep up an octave that lands on a bright bell.
    "finish_rise": (mix(tone(392.0, 0.42, BELL, attack=0.02, decay=2.5, glide=1.0),
                        (0.36, tone(1567.98, 0.3, BELL, decay=9.0))), 0.6),
    "race_defeat": (mix(tone(392.0, 0.16, SOFT, decay=6.0), tone(369.99, 0.16, SOFT, decay=6.0),
                        tone(349.23, 0.16, SOFT, decay=6.0), tone(293.66, 0.4, SOFT, decay=4.0, glide=-0.05)), 0.75),
}


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "..", "assets", "sounds")
    os.makedirs(out, exist_ok=True)
    total = 0
    for name, (samples, peak) in SOUNDS.items():
        path = os.path.join(out, name + ".wav")
        write(path, samples, peak)
        total += os.path.getsize(path)
    print(f"make_sounds: {len(SOUNDS)} sounds, {total} bytes in {os.path.normpath(out)}")


if __name__ == "__main__":
    main()

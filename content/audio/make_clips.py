#!/usr/bin/env python3
"""Writes the game's sound effects as 16-bit mono PCM WAV files beside this script.

Every sound is synthesised here from sine tones and shaped noise, so the clips are ours and can be
re-made or re-tuned by editing a line. Run: python3 content/audio/make_clips.py
"""
import math
import os
import random
import struct
import wave

RATE = 22050
HERE = os.path.dirname(os.path.abspath(__file__))


def envelope(i, n, attack=0.01, release=0.5):
    """Short linear attack, exponential-ish release: clicks at the ends are avoided."""
    t = i / RATE
    total = n / RATE
    a = min(1.0, t / attack) if attack > 0 else 1.0
    r = max(0.0, 1.0 - t / total) ** (1.0 / max(release, 1e-3))
    return a * r


def tone(freqs, seconds, volume=0.5, release=0.5, slide=0.0):
    n = int(seconds * RATE)
    out = []
    for i in range(n):
        t = i / RATE
        f_scale = 1.0 + slide * (t / seconds)
        s = sum(math.sin(2 * math.pi * f * f_scale * t) for f in freqs) / len(freqs)
        out.append(s * volume * envelope(i, n, release=release))
    return out


def noise_thump(seconds, volume=0.6):
    rng = random.Random(4)
    n = int(seconds * RATE)
    out, low = [], 0.0
    for i in range(n):
        low += (rng.uniform(-1, 1) - low) * 0.08  # a one-pole low-pass makes noise a soft thud
        body = math.sin(2 * math.pi * (90 - 40 * i / n) * i / RATE)
        out.append((low * 2.5 + body) * 0.5 * volume * envelope(i, n, attack=0.002, release=0.3))
    return out


def concat(*parts, gap=0.0):
    out = []
    for p in parts:
        out.extend(p)
        out.extend([0.0] * int(gap * RATE))
    return out


def write(name, samples):
    path = os.path.join(HERE, name + ".wav")
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(b"".join(struct.pack("<h", int(max(-1, min(1, s)) * 32767)) for s in samples))
    print("%s: %.3f s" % (path, len(samples) / RATE))


def main():
    write("ClothesGot", tone([880, 1320], 0.09, volume=0.45, slide=0.35))
    write("ClothesIntoDryMachine", noise_thump(0.16))
    write("MoneyGot", concat(tone([1568, 2093], 0.07, 0.4), tone([2093, 2637], 0.12, 0.4), gap=0.015))
    # A short even loop: it restarts every frame it has ended, for as long as paying lasts.
    write("CostMoney", concat(*[tone([1175 + 120 * (k % 2)], 0.05, 0.3, release=1.0) for k in range(4)],
                              gap=0.0))
    write("MachineUnLock", concat(tone([523], 0.1, 0.45), tone([659], 0.1, 0.45), tone([784, 1047], 0.35, 0.45)))
    write("ButtonClick", tone([2400], 0.03, 0.35, release=0.3))
    # A whole area opens: the unlock's rising triad an octave up, then a held major chord.
    write("AreaOpen", concat(tone([784], 0.09, 0.4), tone([988], 0.09, 0.4), tone([1175], 0.09, 0.4),
                             tone([1047, 1319, 1568], 0.6, 0.4, release=0.8), gap=0.01))


if __name__ == "__main__":
    main()

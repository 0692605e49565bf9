#!/usr/bin/env python3
# make_chime.py OUT.wav: writes the splash chime, two soft bell tones (a rising fifth) of 0.7 s
# in all, mono 16-bit at 22050 Hz, at about a fifth of full scale. Same bytes on every run.
import math
import struct
import sys
import wave

RATE = 22050
LENGTH = 0.7          # seconds
PEAK = 0.2            # of full scale: a quiet sound
# (start in seconds, frequency in Hz, relative loudness)
NOTES = [(0.0, 880.0, 1.0), (0.12, 1318.5, 0.8)]


def bell(t, freq):
    # A fast attack, an exponential fade and a quiet octave partial give a soft bell.
    if t < 0:
        return 0.0
    attack = min(1.0, t / 0.005)
    fade = math.exp(-t * 7.0)
    return attack * fade * (math.sin(2 * math.pi * freq * t) + 0.25 * math.sin(4 * math.pi * freq * t))


def samples():
    n = int(RATE * LENGTH)
    raw = [sum(loud * bell(i / RATE - start, freq) for start, freq, loud in NOTES) for i in range(n)]
    top = max(abs(v) for v in raw)
    tail = int(RATE * 0.05)   # the last 50 ms fade to silence, so the sound ends without a click
    out = []
    for i, v in enumerate(raw):
        end = min(1.0, (n - 1 - i) / tail)
        out.append(int(round(v / top * PEAK * end * 32767)))
    return out


def main():
    if len(sys.argv) != 2:
        sys.exit("usage: make_chime.py OUT.wav")
    data = b"".join(struct.pack("<h", s) for s in samples())
    with wave.open(sys.argv[1], "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(data)


if __name__ == "__main__":
    main()

#!/usr/bin/env python3
"""Writes the drawn examples of the bundled symbols into share/quorvat/bundle.txt.

Circle, triangle, square and check take real strokes of six people of the public $1 unistroke logs
(../shared/data/unistroke-1dollar.txt, or the path given): each person's first stroke at medium
speed. The other symbols, for which the logs have no kind, get examples made from their own
strokes: each segment a little bowed, the corners a little rounded, the proportions a little
changed, as careful hands draw them. Every example is a stroke in screen pixels as capture keeps
it. Deterministic; run it again after changing a symbol's points.

    tools/make_bundle_examples.py [DATA-FILE]
"""
import math
import os
import random
import re
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(HERE)
BUNDLE = os.path.join(ROOT, "share", "quorvat", "bundle.txt")
DATA = os.path.join(ROOT, "..", "shared", "data", "unistroke-1dollar.txt")
FROM_LOGS = {"circle": "circle", "triangle": "triangle", "square": "rectangle", "check": "check"}
PEOPLE = ("s01", "s02", "s03", "s04", "s05", "s06")  # the bench measures the others apart
CAPTURE_POINTS = 256


def keep_like_capture(points):
    """The capture buffer's rule: when full, every other point goes and the spacing doubles."""
    kept, shift, since, tail = [], 0, 0, False
    for p in points:
        if tail:
            kept.pop()
            tail = False
        if len(kept) >= CAPTURE_POINTS:
            kept = kept[0::2][:CAPTURE_POINTS // 2]
            since += 1 << shift
            shift += 1
        kept.append(p)
        since += 1
        if since >= (1 << shift):
            since = 0
        else:
            tail = True
    return kept


def logged_strokes(path):
    strokes = {}
    for line in open(path):
        if line.startswith("#") or not line.strip():
            continue
        words = line.split()
        person, kind, speed, rep = words[0], words[1], words[2], int(words[3])
        if speed != "medium" or rep != 1 or person not in PEOPLE:
            continue
        pts = [tuple(int(v) for v in w.split(",")[:2]) for w in words[4:]]
        strokes.setdefault(kind, []).append(keep_like_capture(pts))
    return strokes


def constructed(corners, rng, n=6):
    """n strokes along the corners (canvas pixels), drawn some 200 pixels large on the screen."""
    out = []
    for k in range(n):
        sx, sy = rng.uniform(0.85, 1.15), rng.uniform(0.85, 1.15)
        turn = math.radians(rng.uniform(-4, 4))
        ox, oy = 300 + rng.randint(0, 200), 200 + rng.randint(0, 200)
        path = []
        for i in range(1, len(corners)):
            (x0, y0), (x1, y1) = corners[i - 1], corners[i]
            length = math.hypot(x1 - x0, y1 - y0)
            bow = rng.uniform(-0.05, 0.05) * length
            steps = max(2, int(length / 5))
            for s in range(0 if i == 1 else 1, steps + 1):
                t = s / steps
                # The bow bends the segment's middle sideways; the ends stay on the corners.
                b = bow * math.sin(math.pi * t)
                nx, ny = (-(y1 - y0) / length, (x1 - x0) / length) if length else (0, 0)
                path.append((x0 + (x1 - x0) * t + nx * b, y0 + (y1 - y0) * t + ny * b))
        path = rounded(path, 3)
        pts = []
        for x, y in path:
            x, y = (x - 140) * sx, (y - 140) * sy
            x, y = x * math.cos(turn) - y * math.sin(turn), x * math.sin(turn) + y * math.cos(turn)
            pts.append((round(ox + x * 0.8), round(oy + y * 0.8)))
        dedup = [pts[0]] + [p for a, p in zip(pts, pts[1:]) if p != a]
        out.append(keep_like_capture(dedup))
        del k
    return out


def rounded(path, width):
    """Each point the mean of its neighbours within `width`: corners drawn as a hand rounds them."""
    out = []
    for i in range(len(path)):
        lo, hi = max(0, i - width), min(len(path), i + width + 1)
        if i == 0 or i == len(path) - 1:
            out.append(path[i])
            continue
        xs = [p[0] for p in path[lo:hi]]
        ys = [p[1] for p in path[lo:hi]]
        out.append((sum(xs) / len(xs), sum(ys) / len(ys)))
    return out


def main():
    data = sys.argv[1] if len(sys.argv) > 1 else DATA
    logs = logged_strokes(data)
    text = open(BUNDLE).read()
    # Only the top-level symbol blocks (no indentation) get examples.
    blocks = re.compile(r'^symbol "([^"]+)\.qls"\n(.*?)^end\n', re.S | re.M)
    rng = random.Random(20261219)

    def with_examples(m):
        name, body = m.group(1), m.group(2)
        body = "".join(l + "\n" for l in body.splitlines() if not l.strip().startswith("example "))
        corners = [(int(x), int(y)) for x, y in re.findall(r"^  point \d+ (\d+) (\d+)$", body, re.M)]
        strokes = logs.get(FROM_LOGS[name], []) if name in FROM_LOGS else constructed(corners, rng)
        if name in FROM_LOGS and len(strokes) < 5:
            sys.exit(f"make_bundle_examples: fewer than five strokes of {FROM_LOGS[name]} in {data}")
        lines = "".join("  example " + " ".join(f"{x} {y}" for x, y in s) + "\n" for s in strokes)
        return f'symbol "{name}.qls"\n{body}{lines}end\n'

    text = blocks.sub(with_examples, text)
    with open(BUNDLE + ".tmp", "w") as f:
        f.write(text)
    os.replace(BUNDLE + ".tmp", BUNDLE)


if __name__ == "__main__":
    main()

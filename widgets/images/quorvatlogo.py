#!/usr/bin/env python3
"""Renders the Quorvat logo picture into widgets/images/quorvatlogo.cpp.

The word "Quorvat" is drawn with strokes of our own (lines and arcs below, no font files); a
gesture trail sweeps from a press point under the word and ends in an arrow, tapering as it
goes and shading from blue through violet to orange. Shapes are sampled 4 x 4 per pixel, then the colours are
reduced to 48 by median cut. Pure Python and deterministic: the same script gives the same file.

    widgets/images/quorvatlogo.py            rewrite quorvatlogo.cpp next to this script
    widgets/images/quorvatlogo.py --png F    also write the picture as a PNG for a look
"""
import math
import os
import struct
import sys
import zlib

W, H, NCOLOURS = 125, 57, 48
SS = 4  # samples per pixel along each axis
KEYS = ".#abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789"

INK = (0x1c, 0x2b, 0x4e)       # the word
TRAIL_START = (0x1f, 0x63, 0xe0)
TRAIL_MID = (0xa2, 0x3c, 0xc8)     # violet, so blue to orange does not pass through grey
TRAIL_END = (0xf2, 0x8c, 0x1c)
PAPER = (0xff, 0xff, 0xff)
TEXT_W = 3.4                   # stroke width of the letters
HALO = 1.6                     # white gap where the word crosses the trail


def arc(cx, cy, rx, ry, a0, a1, n=24):
    """Points of an elliptic arc, angles in degrees, y down, 0 = right, 90 = down."""
    pts = []
    for i in range(n + 1):
        a = math.radians(a0 + (a1 - a0) * i / n)
        pts.append((cx + rx * math.cos(a), cy + ry * math.sin(a)))
    return pts


def letters():
    """Polylines of the word, in pixels of the picture; baseline 37, x-height 21."""
    base, xh = 37.0, 21.0
    strokes = []
    # Q: an upright oval; its tail is the start of nothing: the trail has its own press point.
    strokes.append(arc(16.5, 24.0, 10.5, 12.5, 0, 360, 48))
    strokes.append([(19.5, 31.0), (27.5, 39.5)])
    # u
    strokes.append([(32.5, xh)] + arc(38.0, 31.5, 5.5, 5.5, 180, 90, 12)[:-1] +
                   arc(38.0, 31.5, 5.5, 5.5, 90, 0, 12) + [(43.5, xh)])
    strokes.append([(43.5, xh), (43.5, base)])
    # o
    strokes.append(arc(54.0, 29.0, 6.3, 7.8, 0, 360, 36))
    # r
    strokes.append([(64.5, xh), (64.5, base)])
    strokes.append(arc(71.0, 29.0, 6.5, 7.5, 180, 270, 12) + [(73.5, 21.7)])
    # v
    strokes.append([(75.5, xh), (81.5, base - 0.5), (87.5, xh)])
    # a
    strokes.append(arc(95.5, 29.5, 5.8, 7.0, 0, 360, 36))
    strokes.append([(101.3, xh), (101.3, base)])
    # t
    strokes.append([(108.5, 14.0), (108.5, 32.0)] + arc(112.5, 32.0, 4.0, 4.5, 180, 90, 8))
    strokes.append([(104.5, xh + 0.5), (114.0, xh + 0.5)])
    return strokes


def trail():
    """The gesture: a cubic curve from the press point, under the word, up to the arrow."""
    p0, p1, p2, p3 = (5.0, 47.0), (35.0, 58.0), (85.0, 56.0), (116.5, 40.5)
    pts = []
    n = 60
    for i in range(n + 1):
        t = i / n
        u = 1 - t
        x = u**3 * p0[0] + 3 * u * u * t * p1[0] + 3 * u * t * t * p2[0] + t**3 * p3[0]
        y = u**3 * p0[1] + 3 * u * u * t * p1[1] + 3 * u * t * t * p2[1] + t**3 * p3[1]
        pts.append((x, y, t))
    return pts


def seg_dist(px, py, ax, ay, bx, by):
    dx, dy = bx - ax, by - ay
    ll = dx * dx + dy * dy
    t = 0.0 if ll == 0 else max(0.0, min(1.0, ((px - ax) * dx + (py - ay) * dy) / ll))
    qx, qy = ax + t * dx, ay + t * dy
    return math.hypot(px - qx, py - qy), t


def in_triangle(px, py, a, b, c):
    def side(p, q, r):
        return (p[0] - r[0]) * (q[1] - r[1]) - (q[0] - r[0]) * (p[1] - r[1])
    d1, d2, d3 = side((px, py), a, b), side((px, py), b, c), side((px, py), c, a)
    neg = d1 < 0 or d2 < 0 or d3 < 0
    pos = d1 > 0 or d2 > 0 or d3 > 0
    return not (neg and pos)


def arrowhead(pts):
    (x0, y0, _), (x1, y1, _) = pts[-4], pts[-1]
    dx, dy = x1 - x0, y1 - y0
    ln = math.hypot(dx, dy)
    dx, dy = dx / ln, dy / ln
    tip = (x1 + dx * 7.5, y1 + dy * 7.5)
    back = (x1 - dx * 1.5, y1 - dy * 1.5)
    left = (back[0] - dy * 5.5, back[1] + dx * 5.5)
    right = (back[0] + dy * 5.5, back[1] - dx * 5.5)
    return tip, left, right


def bins(segments, reach):
    """Pixel grid cells -> indices of the segments that can come within `reach` of them."""
    grid = {}
    for i, (ax, ay, bx, by) in enumerate(segments):
        for gy in range(int(min(ay, by) - reach) - 1, int(max(ay, by) + reach) + 2):
            for gx in range(int(min(ax, bx) - reach) - 1, int(max(ax, bx) + reach) + 2):
                grid.setdefault((gx, gy), []).append(i)
    return grid


def mix(a, b, t):
    return tuple(a[i] + (b[i] - a[i]) * t for i in range(3))


def trail_colour(t):
    return mix(TRAIL_START, TRAIL_MID, t * 2) if t < 0.5 else mix(TRAIL_MID, TRAIL_END, t * 2 - 1)


def render():
    text_segs = []
    for s in letters():
        for a, b in zip(s, s[1:]):
            text_segs.append((a[0], a[1], b[0], b[1]))
    tpts = trail()
    trail_segs = [(a[0], a[1], b[0], b[1]) for a, b in zip(tpts, tpts[1:])]
    head = arrowhead(tpts)
    tgrid, rgrid = bins(text_segs, TEXT_W / 2 + HALO + 1), bins(trail_segs, 4)
    img = []
    for py in range(H):
        row = []
        for px in range(W):
            acc = [0.0, 0.0, 0.0]
            tc, rc = tgrid.get((px, py), []), rgrid.get((px, py), [])
            for sy in range(SS):
                for sx in range(SS):
                    x, y = px + (sx + 0.5) / SS, py + (sy + 0.5) / SS
                    c = sample(x, y, text_segs, tc, trail_segs, tpts, rc, head)
                    for i in range(3):
                        acc[i] += c[i]
            row.append(tuple(int(round(v / (SS * SS))) for v in acc))
        img.append(row)
    return img


def sample(x, y, text_segs, tc, trail_segs, tpts, rc, head):
    dtext = min((seg_dist(x, y, *text_segs[i])[0] for i in tc), default=99.0)
    if dtext <= TEXT_W / 2:
        return INK
    if dtext <= TEXT_W / 2 + HALO:
        return PAPER
    best = None
    for i in rc:
        d, t = seg_dist(x, y, *trail_segs[i])
        tt = tpts[i][2] + (tpts[i + 1][2] - tpts[i][2]) * t
        width = 1.6 + 2.6 * tt
        if d <= width / 2 and (best is None or tt > best):
            best = tt
    if best is not None:
        return trail_colour(best)
    if in_triangle(x, y, *head):
        return TRAIL_END
    sx, sy = tpts[0][0], tpts[0][1]
    r = math.hypot(x - sx, y - sy)
    if r <= 3.6:
        return TRAIL_START if r <= 1.6 or r >= 2.6 else PAPER
    return PAPER


def median_cut(img, n):
    counts = {}
    for row in img:
        for c in row:
            counts[c] = counts.get(c, 0) + 1
    boxes = [sorted(counts)]
    while len(boxes) < n:
        def score(box):
            if len(box) < 2:
                return -1
            spread = max(max(c[i] for c in box) - min(c[i] for c in box) for i in range(3))
            return spread * sum(counts[c] for c in box)
        box = max(boxes, key=score)
        if score(box) < 0:
            break
        boxes.remove(box)
        axis = max(range(3), key=lambda i: max(c[i] for c in box) - min(c[i] for c in box))
        box.sort(key=lambda c: (c[axis], c))
        total, half, k = sum(counts[c] for c in box), 0, 0
        while k < len(box) - 1 and half + counts[box[k]] <= sum(counts[c] for c in box) / 2:
            half += counts[box[k]]
            k += 1
        k = max(1, k)
        boxes += [box[:k], box[k:]]
    palette, index = [], {}
    for box in boxes:
        wsum = sum(counts[c] for c in box)
        mean = tuple(int(round(sum(c[i] * counts[c] for c in box) / wsum)) for i in range(3))
        for c in box:
            index[c] = len(palette)
        palette.append(mean)
    return palette, index


def write_cpp(path, img, palette, index):
    lines = [
        "// The logo picture, 125 x 57 in 48 colours. Generated by widgets/images/quorvatlogo.py: the",
        "// word \"Quorvat\" in strokes of our own and a gesture trail from a press point to an arrow,",
        "// sampled 4 x 4 per pixel and reduced to 48 colours by median cut. Edit the script, not this.",
        '#include "widgets/images/pictures.h"',
        "",
        "const char *const quorvatlogo[] = {",
        '    "%d %d %d 1",' % (W, H, len(palette)),
    ]
    for k, (r, g, b) in enumerate(palette):
        lines.append('    "%s c #%02x%02x%02x",' % (KEYS[k], r, g, b))
    for row in img:
        lines.append('    "%s",' % "".join(KEYS[index[c]] for c in row))
    lines.append("};")
    with open(path + ".tmp", "w") as f:
        f.write("\n".join(lines) + "\n")
    os.replace(path + ".tmp", path)


def write_png(path, img, palette, index):
    raw = b"".join(b"\0" + bytes(v for c in row for v in palette[index[c]]) for row in img)

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xffffffff)
    png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", W, H, 8, 2, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")
    with open(path, "wb") as f:
        f.write(png)


def main():
    img = render()
    palette, index = median_cut(img, NCOLOURS)
    assert len(palette) == NCOLOURS, "the picture needs exactly 48 colours"
    here = os.path.dirname(os.path.abspath(__file__))
    write_cpp(os.path.join(here, "quorvatlogo.cpp"), img, palette, index)
    if len(sys.argv) == 3 and sys.argv[1] == "--png":
        write_png(sys.argv[2], img, palette, index)


if __name__ == "__main__":
    main()

#!/usr/bin/env python3
"""Writes the desktop icons share/icons/hicolor/NxN/apps/quorvat.png from the logo's own picture.

The picture (widgets/images/quorvatlogo.cpp, itself made by widgets/images/quorvatlogo.py) is put
on a transparent square with its white paper made transparent, then scaled to each size by area
averaging of premultiplied colours. Pure Python and deterministic.

    tools/make_icons.py          rewrite the PNGs under share/icons
"""
import os
import re
import struct
import zlib

SIZES = (16, 24, 32, 48, 64, 128, 256)
HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(HERE)


def read_logo():
    text = open(os.path.join(ROOT, "widgets", "images", "quorvatlogo.cpp")).read()
    lines = re.findall(r'^\s*"(.*)",?$', text, re.M)
    w, h, ncolours, cpp = map(int, lines[0].split())
    assert cpp == 1, "the logo has one character per pixel"
    colours = {}
    for line in lines[1:1 + ncolours]:
        key, rgb = line[0], int(line.split("#")[1], 16)
        rgba = (rgb >> 16, (rgb >> 8) & 255, rgb & 255, 0 if rgb == 0xffffff else 255)
        colours[key] = rgba
    rows = lines[1 + ncolours:1 + ncolours + h]
    return w, h, [[colours[c] for c in row] for row in rows]


def square(w, h, pixels):
    side = max(w, h)
    top, left = (side - h) // 2, (side - w) // 2
    img = [[(0, 0, 0, 0)] * side for _ in range(side)]
    for y in range(h):
        img[top + y][left:left + w] = pixels[y]
    return side, img


def scale(side, img, n):
    out = []
    for oy in range(n):
        y0, y1 = oy * side / n, (oy + 1) * side / n
        row = []
        for ox in range(n):
            x0, x1 = ox * side / n, (ox + 1) * side / n
            acc, area = [0.0] * 4, 0.0
            for y in range(int(y0), min(side, int(y1) + 1)):
                wy = min(y + 1, y1) - max(y, y0)
                if wy <= 0:
                    continue
                for x in range(int(x0), min(side, int(x1) + 1)):
                    wx = min(x + 1, x1) - max(x, x0)
                    if wx <= 0:
                        continue
                    r, g, b, a = img[y][x]
                    wgt = wx * wy
                    acc[0] += r * a * wgt
                    acc[1] += g * a * wgt
                    acc[2] += b * a * wgt
                    acc[3] += a * wgt
                    area += wgt
            alpha = acc[3] / area
            if acc[3] > 0:
                row.append(tuple(int(round(acc[i] / acc[3])) for i in range(3)) + (int(round(alpha)),))
            else:
                row.append((0, 0, 0, 0))
        out.append(row)
    return out


def write_png(path, img):
    n = len(img)
    raw = b"".join(b"\0" + bytes(v for px in row for v in px) for row in img)

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xffffffff)
    png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", n, n, 8, 6, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path + ".tmp", "wb") as f:
        f.write(png)
    os.replace(path + ".tmp", path)


def main():
    side, img = square(*read_logo())
    for n in SIZES:
        write_png(os.path.join(ROOT, "share", "icons", "hicolor", "%dx%d" % (n, n), "apps", "quorvat.png"),
                  scale(side, img, n))


if __name__ == "__main__":
    main()

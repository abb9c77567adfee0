"""Enlarges a PNG for inspection: python3 preview.py in.png out.png [scale].
Transparent pixels show as a grey checkerboard."""
import sys

import png


def enlarge(rows, scale):
    out = []
    for y, row in enumerate(rows):
        line = []
        for x, (r, g, b, a) in enumerate(row):
            if a == 0:
                r = g = b = 150 if ((x // 4 + y // 4) & 1) else 190
            line += [(r, g, b, 255)] * scale
        for _ in range(scale):
            out.append(list(line))
    return out


if __name__ == "__main__":
    w, h, rows = png.read_rgba(sys.argv[1])
    s = int(sys.argv[3]) if len(sys.argv) > 3 else 4
    png.write_rgba(sys.argv[2], w * s, h * s, enlarge(rows, s))

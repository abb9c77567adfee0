"""The one palette of the demo's art and a small canvas to draw on.

Every colour is chosen on the 5-6-5 grid (red and blue multiples of 8, green of 4), so the
game's 16-bit reduction keeps each one exactly and all of them distinct. None of them is
black: in the transparent images the value 0 means "no pixel", so the darkest ink stays
just above it.
"""
import random

import png

PALETTE = {
    # neutrals
    "ink": (24, 20, 32), "night": (40, 36, 72), "slate": (72, 68, 104), "grey": (120, 116, 136),
    "silver": (176, 176, 184), "white": (240, 236, 224), "cream": (248, 240, 200),
    # greens
    "dgreen": (32, 76, 48), "green": (56, 124, 56), "lgreen": (104, 168, 64),
    "pgreen": (168, 208, 96),
    # earth
    "dbrown": (72, 44, 32), "brown": (128, 76, 48), "tan": (192, 136, 80), "sand": (232, 204, 136),
    "stone": (144, 136, 128), "dstone": (96, 88, 96),
    # warm
    "dred": (136, 32, 40), "red": (200, 64, 56), "orange": (232, 136, 48), "yellow": (248, 216, 88),
    "gold": (208, 160, 32), "skin": (240, 184, 144), "dskin": (192, 124, 88), "pink": (232, 128, 160),
    # cool
    "navy": (24, 40, 96), "blue": (48, 92, 168), "lblue": (88, 152, 216), "sky": (160, 212, 240),
    "teal": (40, 124, 128), "purple": (112, 64, 144), "plum": (64, 36, 72),
}


def _check_palette():
    seen = {}
    for name, (r, g, b) in PALETTE.items():
        assert r % 8 == 0 and g % 4 == 0 and b % 8 == 0, name + " is off the 5-6-5 grid"
        key = (r >> 3, g >> 2, b >> 3)
        assert key != (0, 0, 0), name + " would read as transparent"
        assert key not in seen, name + " equals " + seen.get(key, "")
        seen[key] = name


_check_palette()


class Canvas:
    """A picture of palette colours; None is a transparent pixel."""

    def __init__(self, w, h, fill=None):
        self.w, self.h = w, h
        self.px = [[fill] * w for _ in range(h)]

    def set(self, x, y, c):
        if 0 <= x < self.w and 0 <= y < self.h:
            assert c is None or c in PALETTE, c
            self.px[y][x] = c

    def get(self, x, y):
        if 0 <= x < self.w and 0 <= y < self.h:
            return self.px[y][x]
        return None

    def rect(self, x, y, w, h, c):
        for j in range(y, y + h):
            for i in range(x, x + w):
                self.set(i, j, c)

    def frame(self, x, y, w, h, c):
        for i in range(x, x + w):
            self.set(i, y, c)
            self.set(i, y + h - 1, c)
        for j in range(y, y + h):
            self.set(x, j, c)
            self.set(x + w - 1, j, c)

    def hline(self, x0, x1, y, c):
        for x in range(x0, x1 + 1):
            self.set(x, y, c)

    def vline(self, x, y0, y1, c):
        for y in range(y0, y1 + 1):
            self.set(x, y, c)

    def line(self, x0, y0, x1, y1, c):
        n = max(abs(x1 - x0), abs(y1 - y0), 1)
        for k in range(n + 1):
            self.set(round(x0 + (x1 - x0) * k / n), round(y0 + (y1 - y0) * k / n), c)

    def ellipse(self, cx, cy, rx, ry, c):
        for y in range(int(cy - ry) - 1, int(cy + ry) + 2):
            for x in range(int(cx - rx) - 1, int(cx + rx) + 2):
                if ((x + 0.5 - cx) / rx) ** 2 + ((y + 0.5 - cy) / ry) ** 2 <= 1.0:
                    self.set(x, y, c)

    def grid(self, x, y, rows, legend, flip=False):
        """Draws a text grid: each character is looked up in legend ('.' = leave as is)."""
        for j, row in enumerate(rows):
            if flip:
                row = row[::-1]
            for i, ch in enumerate(row):
                if ch == ".":
                    continue
                self.set(x + i, y + j, legend[ch])

    def paste(self, other, x, y, transparent=True):
        for j in range(other.h):
            for i in range(other.w):
                c = other.px[j][i]
                if c is not None or not transparent:
                    self.set(x + i, y + j, c)

    def crop(self, x, y, w, h):
        out = Canvas(w, h)
        for j in range(h):
            for i in range(w):
                out.px[j][i] = self.get(x + i, y + j)
        return out

    def mirrored(self):
        out = Canvas(self.w, self.h)
        out.px = [row[::-1] for row in self.px]
        return out

    def outline(self, c="ink"):
        """Adds a one-pixel outline around the opaque shape (4-neighbourhood)."""
        add = []
        for y in range(self.h):
            for x in range(self.w):
                if self.px[y][x] is None:
                    for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1)):
                        if self.get(x + dx, y + dy) not in (None, c):
                            add.append((x, y))
                            break
        for x, y in add:
            self.px[y][x] = c

    def recolor(self, mapping):
        for row in self.px:
            for i, c in enumerate(row):
                if c in mapping:
                    row[i] = mapping[c]

    def rgba_rows(self):
        return [[(0, 0, 0, 0) if c is None else PALETTE[c] + (255,) for c in row] for row in self.px]

    def save(self, path, opaque=False):
        if opaque:
            for row in self.px:
                assert None not in row, path + " must be opaque"
        png.write_rgba(path, self.w, self.h, self.rgba_rows())


def noise(seed):
    return random.Random(seed)


def dither(x, y, level):
    """Ordered 4x4 dither: true where a pixel takes the second colour at level 0..1."""
    bayer = (0, 8, 2, 10, 12, 4, 14, 6, 3, 11, 1, 9, 15, 7, 13, 5)
    return level * 16 > bayer[(y & 3) * 4 + (x & 3)] + 0.5


def smooth(t):
    t = max(0.0, min(1.0, t))
    return t * t * (3 - 2 * t)


__all__ = ["PALETTE", "Canvas", "noise", "dither", "smooth"]

"""Ground textures (each one repeats every 16 pixels) and the corner blends between them."""
import math

from pixel import Canvas, noise, smooth

T = 16


def _tuft(c, x, y, dark="dgreen", light="lgreen"):
    # a small "v" of blades, wrapped so the texture repeats seamlessly
    for dx, dy, col in ((0, 0, dark), (2, 0, dark), (1, 1, dark), (0, -1, light), (2, -1, light)):
        c.set((x + dx) % T, (y + dy) % T, col)


def grass(variant=0):
    c = Canvas(T, T, "green")
    r = noise(100 + variant)
    for _ in range(10):
        x, y = r.randrange(T), r.randrange(T)
        c.set(x, y, "lgreen" if r.random() < 0.6 else "dgreen")
    spots = [(2, 4), (9, 2), (12, 10), (4, 12)]
    if variant in (1, 3):
        spots += [(7, 8), (14, 5)]
    for x, y in spots[: 2 + variant]:
        _tuft(c, x, y)
    if variant == 2:  # pebbles
        for x, y in ((5, 7), (11, 13)):
            c.set(x, y, "silver")
            c.set(x + 1, y, "stone")
            c.set(x, y + 1, "dstone")
            c.set(x + 1, y + 1, "dstone")
    if variant == 3:  # a few clover leaves
        for x, y in ((6, 6), (10, 9), (3, 9)):
            for dx, dy in ((0, 0), (1, 0), (0, 1), (1, 1)):
                c.set(x + dx, y + dy, "lgreen")
            c.set(x + 1, y, "pgreen")
            c.set(x, y + 2, "dgreen")
            c.set(x + 1, y + 2, "dgreen")
    return c


def flowers(kind):
    c = grass(kind % 2)
    petals = ("white", "yellow") if kind == 0 else ("pink", "red")
    spots = ((3, 3), (11, 5), (6, 10), (13, 13), (1, 12)) if kind == 0 else \
            ((4, 5), (12, 3), (9, 11), (2, 13), (14, 9))
    for n, (x, y) in enumerate(spots):
        p = petals[n % 2]
        for dx, dy in ((0, -1), (-1, 0), (1, 0), (0, 1)):
            c.set((x + dx) % T, (y + dy) % T, p)
        c.set(x, y, "yellow" if p != "yellow" else "orange")
        c.set(x, (y + 2) % T, "dgreen")
    return c


def dirt():
    c = Canvas(T, T, "tan")
    r = noise(7)
    for _ in range(14):
        c.set(r.randrange(T), r.randrange(T), "sand" if r.random() < 0.5 else "brown")
    for x, y in ((4, 4), (11, 9), (6, 13)):
        c.set(x, y, "stone")
        c.set(x + 1, y, "dstone")
    return c


def cobble():
    c = Canvas(T, T, "stone")
    # staggered flat stones: rows of 4 pixels, joints dark, top edges light
    for y in range(T):
        row = y // 4
        off = 4 if row % 2 else 0
        for x in range(T):
            xx = (x + off) % T
            if y % 4 == 3 or xx % 8 == 7:
                c.set(x, y, "dstone")
            elif y % 4 == 0:
                c.set(x, y, "silver")
    return c


def sand():
    c = Canvas(T, T, "sand")
    r = noise(11)
    for _ in range(12):
        c.set(r.randrange(T), r.randrange(T), "tan" if r.random() < 0.7 else "cream")
    return c


def blend(a, b, mask, rim_b=None, rim_a=None, seed=0):
    """Tile of texture b over texture a where the corners in mask are b.

    mask bits: 1 top-left, 2 top-right, 4 bottom-left, 8 bottom-right. The border between
    the two runs through the middle of each tile edge whose ends differ, so neighbouring
    tiles always meet; the wobble fades out towards the edges for the same reason.
    """
    corners = [(mask >> k) & 1 for k in range(4)]
    r = noise(1000 + mask * 7 + seed)
    p1, p2 = r.uniform(0, 6.3), r.uniform(0, 6.3)
    inside = [[False] * T for _ in range(T)]
    for y in range(T):
        for x in range(T):
            u, v = (x + 0.5) / T, (y + 0.5) / T
            su, sv = smooth(u), smooth(v)
            f = (corners[0] * (1 - su) * (1 - sv) + corners[1] * su * (1 - sv) +
                 corners[2] * (1 - su) * sv + corners[3] * su * sv)
            taper = math.sin(math.pi * u) * math.sin(math.pi * v)
            w = (math.sin(u * 9 + p1 + v * 4) + math.sin(v * 11 + p2 - u * 3)) * 0.05 * taper
            inside[y][x] = f + w > 0.5
    c = Canvas(T, T)
    for y in range(T):
        for x in range(T):
            c.px[y][x] = (b if inside[y][x] else a).px[y][x]
    for y in range(T):
        for x in range(T):
            near = [inside[y + dy][x + dx] for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1))
                    if 0 <= x + dx < T and 0 <= y + dy < T]
            if inside[y][x] and rim_b and not all(near):
                c.px[y][x] = rim_b
            if not inside[y][x] and rim_a and any(near):
                c.px[y][x] = rim_a
    return c, inside


def water(frame, deep=False):
    """Open water; four frames that loop: the glints travel 4 pixels a frame."""
    c = Canvas(T, T, "navy" if deep else "blue")
    for y in range(T):
        for x in range(T):
            if (x * 5 + y * 7) % 23 == 0:
                c.set(x, y, "blue" if deep else "teal")
    glints = ((1, 2, 4), (9, 6, 3), (4, 11, 4), (12, 14, 3))
    for n, (x, y, ln) in enumerate(glints):
        sx = (x + frame * 4 * (1 if n % 2 else -1)) % T
        for k in range(ln):
            c.set((sx + k) % T, y, "lblue" if deep else "lblue")
        if (frame + n) % 2 == 0:
            c.set((sx + 1) % T, y, "sky")
    return c


def shore(mask, frame):
    """Grass with water in the corners of mask; the water part animates."""
    g = grass(0)
    w = water(frame)
    c, inside = blend(g, w, mask, seed=50)
    for y in range(T):
        for x in range(T):
            if not inside[y][x]:
                # the bank: earth just above the water line, a lighter lip of grass
                if y + 1 < T and inside[y + 1][x]:
                    c.px[y][x] = "brown"
                    if y > 0 and not inside[y - 1][x]:
                        c.px[y - 1][x] = "dgreen"
                elif any(0 <= x + dx < T and 0 <= y + dy < T and inside[y + dy][x + dx]
                         for dx, dy in ((1, 0), (-1, 0), (0, -1))):
                    c.px[y][x] = "dgreen"
            else:
                near = any(0 <= x + dx < T and 0 <= y + dy < T and not inside[y + dy][x + dx]
                           for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1)))
                if near and (x + y + frame) % 4 < 2:
                    c.px[y][x] = "sky"
    return c

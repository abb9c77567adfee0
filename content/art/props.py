"""Trees, bushes, rocks, fences and the things that stand about outdoors."""
from pixel import Canvas, noise

T = 16


def shade_blob(c, cx, cy, rx, ry, base, dark, light, spark=None, seed=0):
    """A rounded mass (a canopy, a bush): light from the top left, outlined in ink."""
    r = noise(seed)
    for y in range(c.h):
        for x in range(c.w):
            dx, dy = (x + 0.5 - cx) / rx, (y + 0.5 - cy) / ry
            d = dx * dx + dy * dy
            # lumpy edge: a few bumps around the rim
            if d <= 1.0 + 0.12 * ((x * 7 + y * 3) % 5 - 2) / 2:
                lit = -dx * 0.6 - dy * 0.8
                col = base
                if lit < -0.35 or (lit < -0.1 and (x + y) % 2 == 0):
                    col = dark
                elif lit > 0.45 or (lit > 0.25 and (x + y) % 2 == 0):
                    col = light
                c.set(x, y, col)
    if spark:
        for _ in range(int(rx * ry / 10)):
            x, y = int(cx + r.uniform(-rx, rx) * 0.7), int(cy + r.uniform(-ry, 0.2) * 0.7)
            if c.get(x, y) == light:
                c.set(x, y, spark)
    c.outline("ink")


def trunk(c, x, y0, y1, w=4):
    for y in range(y0, y1 + 1):
        for i in range(w):
            col = "brown" if i < w // 2 else "dbrown"
            if i == 0:
                col = "tan"
            c.set(x + i, y, col)
    c.set(x - 1, y1, "dbrown")
    c.set(x + w, y1, "dbrown")


def ground_shadow(c, cx, y, half):
    for x in range(cx - half, cx + half):
        if c.get(x, y) is None:
            c.set(x, y, "dgreen")


def small_tree():
    c = Canvas(T, 2 * T)
    trunk(c, 6, 17, 29)
    shade_blob(c, 8, 11, 7.6, 10.5, "green", "dgreen", "lgreen", "pgreen", seed=3)
    ground_shadow(c, 8, 30, 5)
    ground_shadow(c, 8, 31, 3)
    return c


def pine_tree():
    c = Canvas(T, 2 * T)
    trunk(c, 6, 22, 29)
    for top, half in ((1, 3), (7, 5), (13, 7)):  # three layers of boughs
        for y in range(top, top + 11):
            w = int(half * (y - top + 2) / 11) + 1
            for x in range(8 - w, 8 + w):
                col = "dgreen" if x >= 8 else "green"
                if x < 8 - w + 2 and y > top + 2:
                    col = "lgreen"
                if y == top + 10:
                    col = "dgreen"
                c.set(x, y, col)
    c.outline("ink")
    ground_shadow(c, 8, 30, 5)
    ground_shadow(c, 8, 31, 3)
    return c


def big_tree():
    c = Canvas(2 * T, 2 * T)
    trunk(c, 13, 20, 29, 6)
    c.set(12, 29, "dbrown")
    c.set(19, 29, "dbrown")
    shade_blob(c, 16, 12, 15.5, 11.5, "green", "dgreen", "lgreen", "pgreen", seed=9)
    for x, y in ((9, 9), (20, 14), (14, 5)):  # a few apples
        c.set(x, y, "red")
    ground_shadow(c, 16, 30, 9)
    ground_shadow(c, 16, 31, 6)
    return c


def bush(berries=False):
    c = Canvas(T, T)
    shade_blob(c, 8, 9, 7.4, 6.2, "green", "dgreen", "lgreen", "pgreen", seed=21)
    if berries:
        for x, y in ((5, 7), (10, 9), (7, 12), (12, 6)):
            c.set(x, y, "red")
    return c


def rock(big=True):
    c = Canvas(T, T)
    shade_blob(c, 8, 9.5, 7 if big else 4.5, 5.5 if big else 3.5, "stone", "dstone", "silver",
               None, seed=5)
    return c


def fence(part):
    """part: 'h' a run, 'l' / 'r' its ends, 'v' going north-south, 'post' alone."""
    c = Canvas(T, T)
    if part in ("h", "l", "r"):
        x0 = 6 if part == "l" else 0
        x1 = 9 if part == "r" else 15
        for y in (6, 10):
            c.hline(x0, x1, y, "tan")
            c.hline(x0, x1, y + 1, "brown")
        posts = [2, 13] if part == "h" else ([7] if part == "l" else [7])
        if part == "l":
            posts = [7, 13]
        if part == "r":
            posts = [2, 7]
        for x in posts:
            c.rect(x, 3, 2, 11, "brown")
            c.vline(x, 3, 13, "tan")
            c.set(x, 2, "tan")
            c.set(x + 1, 2, "tan")
    elif part == "v":
        c.rect(6, 0, 2, 16, "tan")
        c.rect(8, 0, 1, 16, "brown")
        for y in (2, 10):
            c.rect(5, y, 4, 5, "brown")
            c.vline(5, y, y + 4, "tan")
    else:
        c.rect(7, 3, 2, 11, "brown")
        c.vline(7, 3, 13, "tan")
    c.outline("ink")
    return c


def sign():
    c = Canvas(T, T)
    c.rect(7, 9, 2, 6, "brown")
    c.vline(7, 9, 14, "tan")
    c.rect(2, 2, 12, 8, "tan")
    c.rect(2, 8, 12, 2, "brown")
    for y in (4, 6):
        c.hline(4, 11, y, "dbrown")
    c.hline(2, 13, 2, "sand")
    c.outline("ink")
    return c


def chest(open_):
    c = Canvas(T, T)
    if open_:
        c.rect(2, 2, 12, 4, "dbrown")  # the lid, tipped back
        c.rect(3, 3, 10, 2, "brown")
        c.rect(2, 6, 12, 8, "brown")
        c.rect(3, 6, 10, 2, "ink")
        c.rect(4, 6, 3, 2, "yellow")
        c.set(9, 6, "gold")
    else:
        c.rect(2, 4, 12, 10, "brown")
        c.rect(2, 4, 12, 3, "tan")
        c.hline(2, 13, 7, "dbrown")
    c.vline(4, 6 if open_ else 4, 13, "gold")
    c.vline(11, 6 if open_ else 4, 13, "gold")
    if not open_:
        c.rect(7, 7, 2, 3, "yellow")
        c.set(7, 9, "gold")
    c.hline(2, 13, 13, "dbrown")
    c.outline("ink")
    return c


def barrel():
    c = Canvas(T, T)
    for y in range(2, 15):
        w = 5 if y in (2, 14) else 6
        for x in range(8 - w, 8 + w):
            col = "brown" if x < 10 else "dbrown"
            if x < 5:
                col = "tan"
            c.set(x, y, col)
    for y in (4, 12):
        c.hline(2, 13, y, "dstone")
    c.hline(3, 12, 2, "tan")
    c.outline("ink")
    return c


def crate():
    c = Canvas(T, T)
    c.rect(2, 3, 12, 11, "tan")
    c.frame(2, 3, 12, 11, "brown")
    c.line(3, 4, 12, 12, "brown")
    c.hline(3, 12, 4, "sand")
    c.outline("ink")
    return c


def pot():
    c = Canvas(T, T)
    c.ellipse(8, 10, 5.5, 4.5, "brown")
    c.ellipse(7, 9, 3.5, 2.5, "tan")
    c.rect(6, 3, 4, 3, "brown")
    c.hline(5, 10, 3, "tan")
    c.outline("ink")
    return c


def flower_bed():
    c = Canvas(T, T)
    shade_blob(c, 8, 10, 7, 5, "green", "dgreen", "lgreen", None, seed=2)
    for x, y, col in ((4, 8, "red"), (8, 6, "yellow"), (11, 9, "pink"), (6, 12, "white"),
                      (10, 12, "red")):
        for dx, dy in ((0, 0), (1, 0), (0, 1), (1, 1)):
            c.set(x + dx, y + dy, col)
    return c


def lamp_post():
    """Two cells: the lantern head (foreground) over the post (object)."""
    c = Canvas(T, 2 * T)
    c.rect(7, 12, 2, 18, "dstone")
    c.vline(7, 12, 29, "grey")
    c.rect(5, 28, 6, 3, "dstone")
    c.rect(4, 4, 8, 9, "ink")
    c.rect(5, 5, 6, 7, "yellow")
    c.rect(6, 6, 4, 5, "cream")
    c.hline(3, 12, 3, "ink")
    c.hline(5, 10, 2, "ink")
    c.rect(7, 0, 2, 2, "ink")
    return c


def well():
    c = Canvas(2 * T, 2 * T)
    c.rect(6, 4, 2, 16, "brown")
    c.rect(24, 4, 2, 16, "brown")
    c.rect(3, 1, 26, 5, "dred")
    c.hline(3, 28, 1, "red")
    c.ellipse(16, 22, 12, 7, "stone")
    c.ellipse(16, 21, 9, 4.5, "navy")
    for x in range(4, 29, 4):
        c.set(x, 25, "dstone")
    c.rect(15, 6, 2, 10, "silver")
    c.rect(13, 14, 6, 4, "brown")
    c.outline("ink")
    return c


def cliff(row, end):
    """Object over the sky backdrop: the edge of a cliff and its face below.

    row 'top' (a lip of grass, then rock) or 'bottom' (rock ending in crags); end 'l', 'm',
    'r' for the left end, the middle and the right end."""
    c = Canvas(T, T)
    r = noise(40 + ord(row[0]) + ord(end))
    for y in range(T):
        for x in range(T):
            if row == "top" and y < 4:
                col = "green" if y < 3 else "dgreen"
                if y == 0 and x % 5 == 2:
                    col = "lgreen"
            else:
                yy = y + (0 if row == "top" else 16)
                col = "stone"
                if (x * 3 + yy * 2) % 11 == 0 or (x + yy) % 7 == 0:
                    col = "dstone"
                elif (x * 5 + yy) % 13 == 0:
                    col = "silver"
                if yy > 22:
                    col = "dstone" if (x + yy) % 3 else "slate"
            c.set(x, y, col)
    if row == "bottom":  # crags: the rock runs out at different depths
        for x in range(T):
            depth = 9 + r.randrange(5) + (2 if x % 6 < 3 else 0)
            for y in range(min(depth, T), T):
                c.set(x, y, None)
    for side in ("l", "r"):
        if end != side:
            continue
        for y in range(T):
            inset = (y // 3 + 1) if row == "top" else (y // 2 + 6)
            inset = min(inset, 12)
            for i in range(inset):
                c.set(i if side == "l" else 15 - i, y, None)
    c.outline("ink")
    return c


def telescope():
    c = Canvas(T, T)
    c.line(4, 4, 11, 8, "gold")
    c.line(4, 5, 11, 9, "brown")
    c.rect(3, 3, 2, 3, "gold")
    c.line(8, 8, 5, 14, "dbrown")
    c.line(8, 8, 11, 14, "dbrown")
    c.line(8, 8, 8, 14, "dbrown")
    c.outline("ink")
    return c


def bench():
    c = Canvas(T, T)
    c.rect(1, 4, 14, 3, "tan")
    c.hline(1, 14, 4, "sand")
    c.rect(1, 8, 14, 3, "brown")
    c.hline(1, 14, 8, "tan")
    for x in (2, 12):
        c.rect(x, 11, 2, 4, "dbrown")
    c.outline("ink")
    return c


def shop_sign():
    """Object for a wall: a small board hanging from an iron bracket, a lantern on it."""
    c = Canvas(T, T)
    c.hline(3, 13, 0, "dstone")
    c.vline(5, 0, 1, "dstone")
    c.vline(11, 0, 1, "dstone")
    c.rect(3, 2, 11, 7, "tan")
    c.hline(3, 13, 2, "sand")
    c.hline(3, 13, 8, "brown")
    c.rect(7, 4, 3, 3, "yellow")  # the lantern painted on it
    c.hline(7, 9, 3, "dbrown")
    c.hline(7, 9, 7, "dbrown")
    c.set(8, 5, "cream")
    c.outline("ink")
    return c

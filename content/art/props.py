"""Buildings, trees and furniture: drawn on canvases of one or more tiles, cut later."""
from pixel import Canvas, noise
import terrain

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
    for layer, (top, half) in enumerate(((1, 3), (7, 5), (13, 7))):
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


# ---------------------------------------------------------------- buildings

def wall(kind, part):
    """Outside wall of a house. kind: 'plain', 'window', 'door', 'top'; part: 'l', 'm', 'r'.

    Houses are four cells tall: two roof rows (foreground), then this wall in two rows,
    'upper' (windows) and 'lower' (door, stone footing)."""
    c = Canvas(T, T, "cream")
    r = noise(len(kind) * 13 + ord(part))
    for _ in range(6):
        c.set(r.randrange(T), r.randrange(T), "sand")
    return c


def house_wall(row, what, end):
    """row 'upper' or 'lower'; what: 'plain', 'window', 'door', 'sign'; end: 'l', 'm', 'r'."""
    c = wall(what, end)
    if row == "upper":
        # shadow under the eaves, then the beam
        c.hline(0, 15, 0, "tan")
        c.hline(0, 15, 1, "sand")
        c.hline(0, 15, 14, "brown")
        c.hline(0, 15, 15, "dbrown")
    else:
        c.rect(0, 12, 16, 4, "stone")
        for x in range(0, 16, 4):
            c.set(x + (2 if x % 8 else 0), 13, "dstone")
            c.set(x, 15, "dstone")
        c.hline(0, 15, 12, "silver")
    if end in "lr":
        x = 0 if end == "l" else 14
        c.rect(x, 0, 2, 16 if row == "upper" else 12, "brown")
        c.vline(x + (1 if end == "l" else 0), 0, 15 if row == "upper" else 11, "dbrown")
    if what == "window":
        y = 3 if row == "upper" else 1
        c.rect(4, y, 8, 8, "dbrown")
        c.rect(5, y + 1, 6, 6, "lblue")
        c.rect(5, y + 1, 6, 2, "sky")
        c.vline(7, y + 1, y + 6, "dbrown")
        c.hline(5, 10, y + 3, "dbrown")
        c.set(5, y + 1, "white")
        c.hline(3, 12, y + 8, "brown")  # sill with a flower box
        if row == "upper":
            c.hline(4, 11, y + 9, "dbrown")
            for x in (4, 6, 9, 11):
                c.set(x, y + 7, "red" if x % 3 else "pink")
    elif what == "door":
        c.rect(3, 0, 10, 12, "dbrown")
        c.rect(4, 1, 8, 11, "brown")
        for x in (6, 9):
            c.vline(x, 1, 11, "dbrown")
        c.hline(4, 11, 1, "tan")
        c.set(10, 7, "yellow")
        c.rect(3, 12, 10, 4, "dstone")
        c.hline(3, 12, 12, "stone")
    elif what == "lit":  # a door standing open: the warm inside
        c.rect(3, 0, 10, 12, "dbrown")
        c.rect(4, 1, 8, 11, "orange")
        c.rect(4, 1, 2, 11, "brown")
        c.rect(6, 8, 6, 4, "gold")
        c.rect(3, 12, 10, 4, "dstone")
        c.hline(3, 12, 12, "stone")
    return c


def roof(color, row, end, chimney=False):
    """Roof rows: 'top' (the ridge) and 'eave' (its lower edge shows the wall under it)."""
    base, dark, light = {"red": ("red", "dred", "orange"), "blue": ("blue", "navy", "lblue"),
                         "green": ("teal", "dgreen", "lgreen")}[color]
    c = Canvas(T, T)
    bottom = 12 if row == "eave" else 15
    for y in range(0, bottom + 1):
        for x in range(T):
            band = (y + (2 if row == "eave" else 0)) % 4
            col = base
            if band == 3:
                col = dark
            elif band == 0:
                col = light
            elif (x + 4 * ((y + 2) // 4)) % 8 == 0:
                col = dark
            c.set(x, y, col)
    if row == "top":
        c.rect(0, 0, 16, 3, "dbrown")
        c.hline(0, 15, 0, "ink")
        c.hline(0, 15, 1, "brown")
    else:
        c.hline(0, 15, 11, "dbrown")
        c.hline(0, 15, 12, "ink")
    if end in "lr":
        x = 0 if end == "l" else 13
        c.rect(x, 0, 3, bottom + 1, "dbrown")
        c.vline(x + 1, 0, bottom, "tan")
        c.vline(0 if end == "l" else 15, 0, bottom, "ink")
    if chimney:
        c.rect(9, 0, 5, 9, "dstone")
        c.rect(9, 0, 2, 9, "stone")
        c.hline(8, 14, 0, "ink")
        c.hline(8, 14, 1, "dstone")
        c.vline(8, 0, 8, "ink")
        c.vline(14, 0, 8, "ink")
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


def pot(color="dstone"):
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
    c.ellipse(16, 22, 12, 7, None) if False else None
    for x in range(4, 29, 4):
        c.set(x, 25, "dstone")
    c.rect(15, 6, 2, 10, "silver")
    c.rect(13, 14, 6, 4, "brown")
    c.outline("ink")
    return c


# ---------------------------------------------------------------- indoors

def floor(variant=0):
    c = Canvas(T, T, "tan")
    for y in range(0, T, 4):
        c.hline(0, 15, y + 3, "brown")
        off = (y * 5 + variant * 3) % 16
        c.set(off, y, "brown")
        c.set(off, y + 1, "brown")
        c.set(off, y + 2, "brown")
        c.set((off + 1) % 16, y, "sand")
    if variant == 1:
        c.set(5, 9, "dbrown")
        c.set(11, 5, "dbrown")
    return c


def rug(part):
    """part: 'c' middle, or edges 'n', 's', 'e', 'w' (the rug's border)."""
    c = Canvas(T, T, "dred")
    for y in range(T):
        for x in range(T):
            if (x + y) % 8 == 0 or (x - y) % 8 == 0:
                c.set(x, y, "red")
    if part != "c":
        base = floor(0)
        for y in range(T):
            for x in range(T):
                out = {"n": y < 3, "s": y > 12, "w": x < 3, "e": x > 12}[part]
                edge = {"n": y == 3, "s": y == 12, "w": x == 3, "e": x == 12}[part]
                if out:
                    c.set(x, y, base.get(x, y))
                elif edge:
                    c.set(x, y, "gold")
    return c


def inner_wall(what="plain"):
    c = Canvas(T, T, "sand")
    for y in range(0, 10):
        for x in range(T):
            if (x + (y // 2) * 3) % 6 == 0 and y % 2 == 0:
                c.set(x, y, "cream")
    c.rect(0, 10, 16, 6, "brown")
    c.hline(0, 15, 10, "dbrown")
    c.hline(0, 15, 11, "tan")
    for x in (3, 11):
        c.vline(x, 12, 15, "dbrown")
    if what == "window":
        c.rect(4, 1, 8, 8, "dbrown")
        c.rect(5, 2, 6, 6, "sky")
        c.rect(5, 5, 6, 3, "lblue")
        c.vline(7, 2, 7, "dbrown")
        c.hline(5, 10, 4, "dbrown")
    elif what == "shelf":
        c.rect(1, 2, 14, 2, "brown")
        c.rect(1, 7, 14, 2, "brown")
        for x, col in ((2, "red"), (4, "lblue"), (7, "pgreen"), (10, "purple"), (12, "yellow")):
            c.rect(x, 0 if x % 4 else 1, 2, 2 if x % 4 else 1, col)
            c.rect(x, 5, 1, 2, col)
    elif what == "picture":
        c.rect(4, 1, 8, 7, "gold")
        c.rect(5, 2, 6, 5, "sky")
        c.rect(5, 5, 6, 2, "green")
        c.set(8, 3, "yellow")
    return c


def wall_top():
    c = Canvas(T, T, "plum")
    c.hline(0, 15, 15, "ink")
    for x in range(0, T, 4):
        c.set(x + 1, 5, "night")
        c.set(x + 3, 11, "night")
    return c


def stone_floor():
    c = terrain.cobble()
    c.recolor({"silver": "stone", "stone": "grey", "dstone": "slate"})
    return c


def doormat():
    c = floor(0)
    c.rect(2, 4, 12, 9, "dgreen")
    c.frame(2, 4, 12, 9, "green")
    for x in range(4, 12, 2):
        c.vline(x, 6, 10, "lgreen")
    return c


def counter(part):
    """Shop counter, facing the customer: part 'l', 'm', 'r'; the front is south."""
    c = Canvas(T, T)
    c.rect(0, 2, 16, 5, "tan")
    c.hline(0, 15, 2, "sand")
    c.hline(0, 15, 6, "brown")
    c.rect(0, 7, 16, 8, "brown")
    for x in (3, 11):
        c.rect(x, 8, 3, 6, "dbrown")
        c.hline(x, x + 2, 8, "dbrown")
    c.hline(0, 15, 14, "dbrown")
    if part == "l":
        c.rect(0, 2, 1, 13, None)
    if part == "r":
        c.rect(15, 2, 1, 13, None)
    if part == "m":
        c.rect(5, 0, 6, 3, "silver")  # a bell on the counter
        c.rect(6, 0, 4, 1, "white")
        c.set(7, 0, "gold")
    c.outline("ink")
    # the outline above the top edge belongs to the next cell's space: keep the run open
    if part != "l":
        c.vline(0, 1, 15, c.get(1, 1) and None)
    return c


def table():
    c = Canvas(T, T)
    c.rect(1, 3, 14, 7, "tan")
    c.hline(1, 14, 3, "sand")
    c.hline(1, 14, 9, "brown")
    c.rect(2, 10, 2, 5, "brown")
    c.rect(12, 10, 2, 5, "brown")
    c.outline("ink")
    return c


def chair():
    c = Canvas(T, T)
    c.rect(4, 2, 8, 5, "brown")
    c.hline(4, 11, 2, "tan")
    c.rect(4, 7, 8, 3, "tan")
    c.rect(4, 10, 2, 5, "brown")
    c.rect(10, 10, 2, 5, "brown")
    c.outline("ink")
    return c


def bed(part):
    c = Canvas(T, T)
    if part == "top":
        c.rect(1, 1, 14, 15, "brown")
        c.rect(2, 4, 12, 12, "white")
        c.rect(3, 5, 10, 5, "cream")
        c.hline(1, 14, 1, "tan")
    else:
        c.rect(1, 0, 14, 13, "brown")
        c.rect(2, 0, 12, 11, "blue")
        for y in range(1, 11, 3):
            c.hline(2, 13, y, "lblue")
        c.hline(2, 13, 0, "white")
        c.rect(1, 13, 2, 2, "brown")
        c.rect(13, 13, 2, 2, "brown")
    c.outline("ink")
    return c


def plant():
    c = Canvas(T, T)
    c.rect(5, 10, 6, 5, "red")
    c.hline(4, 11, 10, "dred")
    shade_blob(c, 8, 6, 5.5, 4.8, "green", "dgreen", "lgreen", "pgreen", seed=8)
    return c


def lantern_on_table():
    """The lantern of the story, unlit, on a small table."""
    c = table()
    c.rect(6, 0, 4, 1, "ink")
    c.rect(5, 1, 6, 6, "gold")
    c.rect(6, 2, 4, 4, "silver")
    c.rect(7, 3, 2, 2, "white")
    c.hline(5, 10, 7, "ink")
    return c


def fireplace():
    """Background: a stone hearth in the back wall (the flames are an animated tile)."""
    c = inner_wall("plain")
    c.rect(1, 1, 14, 15, "stone")
    c.frame(1, 1, 14, 15, "dstone")
    c.rect(4, 6, 8, 10, "ink")
    c.hline(0, 15, 1, "silver")
    return c


# ---------------------------------------------------------------- harbour

def planks(direction="h", edge=""):
    c = Canvas(T, T, "tan")
    if direction == "h":
        for y in range(0, T, 4):
            c.hline(0, 15, y + 3, "brown")
            c.hline(0, 15, y, "sand") if y % 8 == 0 else None
        for y, x in ((0, 6), (4, 13), (8, 2), (12, 9)):
            c.vline(x, y, y + 2, "brown")
            c.set(x - 1, y + 1, "dbrown")
    else:
        for x in range(0, T, 4):
            c.vline(x + 3, 0, 15, "brown")
        for x, y in ((0, 6), (4, 13), (8, 2), (12, 9)):
            c.hline(x, x + 2, y, "brown")
    if "w" in edge:
        c.rect(0, 0, 2, 16, "dbrown")
        c.vline(0, 0, 15, "ink")
    if "e" in edge:
        c.rect(14, 0, 2, 16, "dbrown")
        c.vline(15, 0, 15, "ink")
    if "s" in edge:
        c.rect(0, 13, 16, 3, "dbrown")
        c.hline(0, 15, 15, "ink")
    return c


def pier_post():
    c = Canvas(T, T)
    c.rect(5, 2, 6, 12, "brown")
    c.rect(5, 2, 2, 12, "tan")
    c.rect(9, 2, 2, 12, "dbrown")
    c.ellipse(8, 2.5, 3, 1.5, "sand")
    c.hline(4, 11, 13, "sky")
    c.hline(3, 12, 14, "white")
    c.outline("ink")
    return c


def pier_legs():
    """Object: the pier's underside seen from the sea, under its south edge."""
    c = Canvas(T, T)
    for x in (2, 11):
        c.rect(x, 0, 3, 10, "dbrown")
        c.vline(x, 0, 9, "brown")
        c.hline(x - 1, x + 3, 10, "sky")
    c.rect(0, 0, 16, 3, "ink")
    return c


def rope_coil():
    c = Canvas(T, T)
    c.ellipse(8, 9, 6, 4.5, "tan")
    c.ellipse(8, 9, 4, 3, "brown")
    c.ellipse(8, 9, 2.2, 1.5, "tan")
    c.outline("ink")
    return c


def boat():
    c = Canvas(2 * T, T)
    for y in range(4, 14):
        inset = max(0, y - 9) * 2
        c.hline(1 + inset, 30 - inset, y, "brown" if y > 7 else "tan")
    c.hline(1, 30, 4, "sand")
    c.rect(4, 5, 24, 3, "dbrown")
    c.rect(14, 5, 3, 3, "tan")
    c.hline(6, 25, 13, "dbrown")
    c.outline("ink")
    for x in range(0, 32, 3):
        if c.get(x, 15) is None:
            c.set(x, 15, "sky")
    return c


def quay_edge(part):
    """Object over the sea backdrop: the stone quay's southern face, open below."""
    c = Canvas(T, T)
    c.rect(0, 0, 16, 10, "stone")
    for y in (3, 7):
        c.hline(0, 15, y, "dstone")
    for x, y in ((4, 0), (12, 0), (0, 4), (8, 4), (4, 8), (12, 8)):
        c.vline(x, y, y + 2, "dstone")
    c.hline(0, 15, 0, "silver")
    c.rect(0, 10, 16, 2, "dstone")
    c.hline(0, 15, 12, "ink")
    for x in range(0, 16, 2):
        c.set(x + (1 if x % 4 else 0), 13, "white")
        c.set(x, 14, "sky")
    if part == "l":
        for y in range(T):
            for x in range(T):
                if x < 15 - y // 1 and y > 0 and x < 3:
                    pass
    return c


def sea_rock():
    c = Canvas(T, T)
    shade_blob(c, 8, 8, 6, 5, "dstone", "slate", "stone", "silver", seed=30)
    for x in range(1, 15, 2):
        if c.get(x, 13) is None:
            c.set(x, 13, "white")
    return c

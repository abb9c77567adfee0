"""Houses, rooms and the harbour: walls, roofs, floors, furniture, the pier."""
from pixel import Canvas, noise
import terrain
from props import shade_blob

T = 16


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
            yy = y + (2 if row == "eave" else 0)
            band, course = yy % 4, yy // 4
            col = base
            if band == 3:
                col = dark  # the shadow under each course of shingles
            elif band == 0 and (x + course) % 2 == 0:
                col = light  # the sunlit lower edge of the course above, broken
            elif band in (1, 2) and (x + 3 * course) % 5 == 0:
                col = dark  # gaps between the shingles, staggered course by course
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


def upper_inner_wall():
    """The upper part of a tall room wall: plaster, with the shadow of the ceiling."""
    c = inner_wall("plain")
    c.rect(0, 10, 16, 6, "sand")
    for y in range(10, 16):
        for x in range(T):
            if (x + (y // 2) * 3) % 6 == 0 and y % 2 == 0:
                c.set(x, y, "cream")
    c.hline(0, 15, 0, "tan")
    return c


def wall_top():
    c = Canvas(T, T, "plum")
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
    if part != "l":  # no outline where two pieces of the counter meet
        c.vline(0, 1, 15, None)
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


def quay_edge():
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
    for x in range(0, 16, 2):  # foam where the sea meets the wall
        c.set(x + (1 if x % 4 else 0), 13, "white")
        c.set(x, 14, "sky")
    return c


def sea_rock():
    c = Canvas(T, T)
    shade_blob(c, 8, 8, 6, 5, "dstone", "slate", "stone", "silver", seed=30)
    for x in range(1, 15, 2):
        if c.get(x, 13) is None:
            c.set(x, 13, "white")
    return c


def great_lantern(lit, ground):
    """Background: the village's great lantern on its stone plinth, dark or burning."""
    c = ground
    if lit:  # a warm pool of light on the stones around it
        warm = {"silver": "cream", "stone": "sand", "dstone": "tan"}
        for y in range(T):
            for x in range(T):
                if (x - 7.5) ** 2 + (y - 6) ** 2 < 70 and c.get(x, y) in warm:
                    c.set(x, y, warm[c.get(x, y)])
    c.rect(3, 11, 10, 4, "stone")
    c.hline(3, 12, 11, "silver")
    c.hline(3, 12, 14, "dstone")
    c.frame(2, 10, 12, 6, "ink")
    c.rect(4, 1, 8, 9, "ink")
    c.rect(5, 2, 6, 7, "yellow" if lit else "slate")
    c.rect(6, 3, 4, 5, "cream" if lit else "grey")
    c.vline(7, 2, 8, "gold" if lit else "dstone")
    c.hline(3, 12, 1, "ink")
    c.hline(5, 10, 0, "ink")
    if lit:  # light spilling on the grass around
        for x, y in ((1, 4), (14, 4), (0, 7), (15, 7), (1, 1), (14, 1)):
            c.set(x, y, "yellow")
    return c


def chest_on(ground, open_):
    """A chest drawn on a ground tile, for chests a script opens (background tiles)."""
    import props
    ground.paste(props.chest(open_), 0, 0)
    return ground


def deep_forest():
    """Background: tree tops as far as one can see (blocks), for a map's surroundings."""
    c = Canvas(T, T, "dgreen")
    blobs = ((4, 4, 6.0), (12, 8, 6.0), (5, 13, 5.5), (13, 0, 5.0))
    for y in range(T):
        for x in range(T):
            best = None
            for cx, cy, r in blobs:
                dx = (x + 0.5 - cx + 8) % T - 8  # wrapped, so the tile repeats
                dy = (y + 0.5 - cy + 8) % T - 8
                d = (dx * dx + dy * dy) ** 0.5 / r
                # later blobs lie on top: the last one that covers the pixel wins
                if d <= 1:
                    best = (dx / r, dy / r, d)
            if best is None:
                c.set(x, y, "ink" if (x + y) % 3 == 0 else "dgreen")
                continue
            dx, dy, d = best
            lit = -dx - dy
            col = "green"
            if d > 0.82:
                col = "dgreen"
            elif lit > 0.7:
                col = "pgreen" if lit > 1.0 and (x + y) % 2 else "lgreen"
            elif lit > 0.3 and (x + y) % 2 == 0:
                col = "lgreen"
            elif lit < -0.5:
                col = "dgreen"
            c.set(x, y, col)
    return c

"""The pictures that are not tiles: title, text window, menu panels, hand, face, gauges."""
import math

from pixel import Canvas, dither, noise
import letters


def rounded(c, x, y, w, h, r, col):
    """Fills a rectangle with corners rounded to radius r."""
    for j in range(h):
        for i in range(w):
            dx = max(r - i - 0.5, i + 0.5 - (w - r), 0)
            dy = max(r - j - 0.5, j + 0.5 - (h - r), 0)
            if dx * dx + dy * dy <= r * r:
                c.set(x + i, y + j, col)


def panel(c, x, y, w, h, r=5, top="night", bottom="navy"):
    """A framed panel: ink edge, gold line, a light inner line, a dithered blue inside."""
    rounded(c, x, y, w, h, r, "ink")
    rounded(c, x + 1, y + 1, w - 2, h - 2, r - 1, "gold")
    rounded(c, x + 2, y + 2, w - 4, h - 4, max(r - 2, 1), "ink")
    rounded(c, x + 3, y + 3, w - 6, h - 6, max(r - 3, 1), top)
    for j in range(y + 3, y + h - 3):
        level = (j - y) / max(h - 1, 1)
        for i in range(x + 3, x + w - 3):
            if c.get(i, j) == top and dither(i, j, level * 0.9 + 0.05):
                c.set(i, j, bottom)
    # a glint of the gold line at the top left corner
    c.hline(x + r, x + r + 5, y + 1, "yellow")
    c.vline(x + 1, y + r, y + r + 3, "yellow")


def textwin():
    c = Canvas(288, 72)
    panel(c, 0, 0, 288, 72, r=7)
    # little ornaments where the gold line meets the corners
    for x, y in ((3, 3), (284, 3), (3, 68), (284, 68)):
        c.set(x, y, "yellow")
    return c


def menu():
    c = Canvas(320, 240, "ink")
    for y in range(240):
        for x in range(320):
            if dither(x, y, 0.35):
                c.set(x, y, "night")
    panel(c, 4, 4, 240, 232)
    panel(c, 246, 4, 70, 147)  # the nine commands
    panel(c, 246, 153, 70, 29)  # version
    panel(c, 246, 184, 72, 55)  # time and gold: the texts reach down to row 234
    for i in range(4):
        fy = 10 + 54 * i
        if i:
            for x in range(72, 236, 2):
                c.set(x, fy - 4, "slate")
    return c


def item_menu():
    c = Canvas(320, 240, "ink")
    for y in range(240):
        for x in range(320):
            if dither(x, y, 0.35):
                c.set(x, y, "night")
    panel(c, 4, 1, 312, 22, r=4)
    panel(c, 4, 24, 312, 24, r=4)
    panel(c, 4, 51, 312, 187)
    for k in range(1, 12):  # faint rules between the twelve rows of the list
        for x in range(10, 310, 2):
            c.set(x, 55 + 15 * k, "slate")
    for y in range(56, 236):
        if y % 2 == 0:
            c.set(182, y, "slate")
    return c


HAND = [
    "................",
    "................",
    "................",
    "....OOOO........",
    "...OWWWWOOOOOOO.",
    "..OWWWWWWWWWWWWO",
    ".OOWWWWWsssssssO",
    "OCOWWWWWWOOOOOO.",
    "OCOWWWWWsWO.....",
    "OCOWWWWWWOO.....",
    "OCOWWWWWsWO.....",
    "OCOsWWWWWO......",
    ".OOOsssssO......",
    "...OOOOOO.......",
    "................",
    "................",
]


def hand():
    c = Canvas(16, 16)
    c.grid(0, 0, HAND, {"O": "ink", "W": "white", "s": "silver", "C": "red"})
    return c


def face():
    c = Canvas(48, 48, "sky")
    for y in range(48):
        for x in range(48):
            if dither(x, y, y / 40):
                c.set(x, y, "lblue")
    # shoulders and tunic
    c.ellipse(24, 52, 22, 14, "ink")
    c.ellipse(24, 52, 21, 13, "green")
    for x in range(4, 44):
        for y in range(40, 48):
            if c.get(x, y) == "green" and (x - 24) * 0.9 + (y - 40) > 12:
                c.set(x, y, "dgreen")
    c.rect(19, 38, 10, 5, "ink")
    c.rect(20, 37, 8, 6, "dskin")  # neck
    c.hline(17, 31, 42, "tan")  # collar
    c.hline(18, 30, 43, "tan")
    # head
    c.ellipse(24, 24, 13, 15, "ink")
    c.ellipse(24, 24, 12, 14, "skin")
    for y in range(10, 40):
        for x in range(12, 37):
            if c.get(x, y) == "skin" and (x - 24) ** 2 / 144 + (y - 24) ** 2 / 196 > 0.62 and x > 24:
                c.set(x, y, "dskin")
    # ears
    for x in (11, 36):
        c.ellipse(x + 0.5, 26, 2.2, 3.2, "ink")
        c.ellipse(x + 0.5, 26, 1.4, 2.4, "skin" if x < 24 else "dskin")
    # hair: a full mop with a fringe
    c.ellipse(24, 15, 14, 9, "ink")
    c.ellipse(24, 15, 13, 8, "brown")
    for x in range(10, 39):
        for y in range(6, 24):
            if c.get(x, y) == "brown" and (x + y) % 7 == 0:
                c.set(x, y, "dbrown")
    for k, x in enumerate(range(12, 37, 4)):
        tip = 20 + (k % 2) * 2
        for y in range(14, tip):
            for i in range(3):
                c.set(x + i, y, "brown")
        c.set(x + 1, tip, "ink")
        c.set(x, tip - 1, "ink")
    for side in (0, 1):  # locks over the temples
        for y in range(14, 27):
            for i in range(4 - (y - 14) // 4):
                x = 11 + i if side == 0 else 37 - i
                c.set(x, y, "brown")
            c.set((11 if side == 0 else 37) + (4 - (y - 14) // 4 if side == 0 else -(4 - (y - 14) // 4)), y, "ink")
    for x in range(14, 22):
        c.set(x, 9 + abs(x - 18) // 2, "tan")  # shine
    # eyes
    for ex in (18, 29):
        c.rect(ex - 2, 25, 5, 5, "ink")
        c.rect(ex - 1, 26, 3, 3, "white")
        c.rect(ex, 26, 2, 3, "teal")
        c.set(ex, 26, "white")
        c.hline(ex - 2, ex + 2, 23, "dbrown")  # brows
    c.set(24, 31, "dskin")
    c.set(24, 32, "dskin")
    c.hline(22, 26, 35, "dred")  # a smile
    c.set(21, 34, "dred")
    c.set(27, 34, "dred")
    c.set(17, 32, "pink")
    c.set(31, 32, "pink")
    return c


def gauges():
    out = {}
    empty = Canvas(60, 2)
    empty.hline(0, 59, 0, "slate")
    empty.hline(0, 59, 1, "night")
    out["emptym.png"] = empty
    for name, top, low in (("hpfullm.png", "pgreen", "green"), ("mpfullm.png", "sky", "lblue")):
        g = Canvas(60, 2)
        g.hline(0, 59, 0, top)
        g.hline(0, 59, 1, low)
        out[name] = g
    for name, fills in (("expempty.png", ("slate", "night", "night", "night", "night", "plum")),
                        ("expfullm.png", ("cream", "yellow", "yellow", "gold", "orange", "orange"))):
        g = Canvas(63, 8, "ink")
        for k, col in enumerate(fills):
            g.hline(1, 60, 1 + k, col)
        g.vline(61, 1, 6, "gold")
        out[name] = g
    return out


# ---------------------------------------------------------------- title

def title():
    c = Canvas(320, 135, "ink")
    sky = ("ink", "plum", "night", "slate")
    for y in range(135):
        t = min(y / 82, 1) * (len(sky) - 1)
        k = int(t)
        for x in range(320):
            col = sky[k]
            if k + 1 < len(sky) and dither(x, y, t - k):
                col = sky[k + 1]
            c.set(x, y, col)
    r = noise(77)
    for _ in range(70):
        x, y = r.randrange(320), r.randrange(70)
        c.set(x, y, r.choice(("white", "silver", "silver", "sky")))
    for x, y in ((40, 14), (250, 24), (150, 8)):
        for d in (-1, 1):
            c.set(x + d, y, "silver")
            c.set(x, y + d, "silver")
        c.set(x, y, "white")
    # the moon
    for y in range(12, 44):
        for x in range(252, 284):
            lit = math.hypot(x + 0.5 - 268, y + 0.5 - 28) <= 12.5
            shade = math.hypot(x + 0.5 - 274, y + 0.5 - 23) <= 11.5
            if lit and not shade:
                c.set(x, y, "cream")
    # hills and a village against the sky
    for x in range(320):
        h1 = 70 + int(8 * math.sin(x / 37.0) + 5 * math.sin(x / 13.0 + 1))
        for y in range(h1, 135):
            c.set(x, y, "plum" if y < h1 + 2 else "ink")
    houses = ((24, 62, 30), (62, 66, 22), (100, 58, 26), (190, 60, 28), (232, 64, 24), (270, 60, 30))
    for hx, hy, hw in houses:
        c.rect(hx, hy, hw, 82 - hy, "ink")
        for k in range(hw // 2 + 2):  # the roof
            c.hline(hx - 2 + k, hx + hw + 1 - k, hy - k, "ink")
        for wx in range(hx + 4, hx + hw - 5, 9):
            c.rect(wx, hy + 5, 4, 4, "gold")
            c.rect(wx, hy + 5, 4, 2, "yellow")
    c.rect(112, 46, 4, 8, "ink")  # a chimney
    # the church-like tower of the lantern keeper, in the middle
    c.rect(150, 30, 20, 52, "ink")
    for k in range(12):
        c.hline(148 + k, 171 - k, 30 - k, "ink")
    c.rect(156, 38, 8, 10, "orange")
    c.rect(157, 39, 6, 8, "yellow")
    c.rect(159, 41, 2, 4, "cream")
    for y in range(10, 80):
        for x in range(120, 200):
            d = math.hypot(x - 160, (y - 43) * 1.2)
            if c.get(x, y) in ("plum", "night", "slate") and d < 30 and dither(x, y, 0.7 - d / 43):
                c.set(x, y, "purple")
    for lx in (36, 284):  # two street lamps on the ground below
        c.rect(lx - 1, 96, 2, 34, "slate")
        c.rect(lx - 4, 88, 8, 9, "slate")
        c.rect(lx - 3, 89, 6, 7, "yellow")
        c.rect(lx - 2, 90, 4, 5, "cream")
        c.hline(lx - 5, lx + 4, 87, "slate")
        c.rect(lx - 4, 129, 8, 2, "slate")
        for y in range(78, 135):
            for x in range(lx - 24, lx + 24):
                d = math.hypot(x - lx + 0.5, (y - 92) * 1.3)
                if c.get(x, y) == "ink" and 6 < d < 22 and dither(x, y, 0.55 - d / 40):
                    c.set(x, y, "plum")
    # the name
    draw_title_text(c, "The Lantern of", 2, 88, ("sky", "lblue"))
    draw_title_text(c, "BRIGHTQUILL", 3, 103, ("yellow", "orange"))
    return c


def draw_title_text(c, text, scale, y, colours):
    w = letters.width(text) * scale
    x0 = (320 - w) // 2
    mask = Canvas(320, 135)
    letters.draw(mask, x0, y, text, scale, "white")
    h = 7 * scale
    for j in range(135):
        for i in range(320):
            if mask.get(i, j):
                t = (j - y) / h
                col = colours[0] if t < 0.5 or (t < 0.65 and dither(i, j, 0.5)) else colours[1]
                c.set(i, j, col)
    # an ink outline with a drop shadow
    for j in range(134, -1, -1):
        for i in range(319, -1, -1):
            if not mask.get(i, j):
                near = any(mask.get(i + dx, j + dy) for dx in (-1, 0, 1) for dy in (-1, 0, 1))
                shadow = mask.get(i - 1, j - 2) or mask.get(i - 2, j - 2)
                if near:
                    c.set(i, j, "ink")
                elif shadow:
                    c.set(i, j, "dred" if scale == 3 else "navy")


def all_screens():
    out = {"title.png": (title(), True), "textwin.png": (textwin(), False),
           "menu.png": (menu(), True), "item.png": (item_menu(), True),
           "hand.png": (hand(), False), "face0.png": (face(), True)}
    for name, g in gauges().items():
        out[name] = (g, True)
    return out

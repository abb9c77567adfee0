"""The four tile sets: every tile with its number, name and whether it blocks walking.

This table is the one source for the pictures and for TILES.md (see draw.py)."""
from pixel import Canvas
import buildings as b
import props as p
import terrain as t

T = 16


class Sheet:
    def __init__(self, name, file, rows, opaque, note):
        self.name, self.file, self.rows, self.opaque, self.note = name, file, rows, opaque, note
        self.canvas = Canvas(320, rows * T, "ink" if opaque else None)
        self.tiles = {}  # number -> (name, blocks, remark)

    def put(self, n, name, tile, blocks=False, remark=""):
        assert n not in self.tiles, (self.name, n)
        assert 0 <= n < 20 * self.rows
        self.tiles[n] = (name, blocks, remark)
        self.canvas.paste(tile, T * (n % 20), T * (n // 20), transparent=False)


WANG = "corner bits: 1 top-left, 2 top-right, 4 bottom-left, 8 bottom-right"


def background():
    s = Sheet("background", "tiles.png", 60, True,
              "opaque; 1200 tiles; only numbers below 300 can be marked as blocking")
    s.put(0, "void (dark, outside the rooms)", Canvas(T, T, "ink"), True,
          "also: where the backdrop shows through")
    for v in range(4):
        s.put(1 + v, "grass %d" % (v + 1), t.grass(v))
    s.put(5, "grass with white and yellow flowers", t.flowers(0))
    s.put(6, "grass with pink and red flowers", t.flowers(1))
    s.put(7, "sand", t.sand())
    s.put(8, "dirt", t.dirt())
    s.put(9, "cobbles", t.cobble())
    s.put(10, "stone floor (indoors)", b.stone_floor())
    s.put(11, "wooden floor", b.floor(0))
    s.put(12, "wooden floor, knots", b.floor(1))
    s.put(13, "doormat (put the way out here)", b.doormat())
    for n, part, nm in ((14, "c", "middle"), (15, "n", "top edge"), (16, "s", "bottom edge"),
                        (17, "w", "left edge"), (18, "e", "right edge")):
        s.put(n, "red rug, " + nm, b.rug(part))
    s.put(19, "room wall top (dark)", b.wall_top(), True)
    for m in range(16):
        tile, _ = t.blend(t.grass(0), t.dirt(), m, rim_b="brown")
        s.put(20 + m, "path over grass, dirt corners %d" % m, tile, remark=WANG if m == 0 else "")
        tile, _ = t.blend(t.grass(0), t.cobble(), m, rim_b="dstone", rim_a="dgreen")
        s.put(40 + m, "cobbles over grass, stone corners %d" % m, tile,
              remark=WANG if m == 0 else "")
    for n, (row, what, end) in enumerate((
            ("upper", "plain", "l"), ("upper", "plain", "m"), ("upper", "plain", "r"),
            ("upper", "window", "m"), ("upper", "window", "l"), ("upper", "window", "r"),
            ("lower", "plain", "l"), ("lower", "plain", "m"), ("lower", "plain", "r"),
            ("lower", "window", "m"))):
        s.put(60 + n, "house wall, %s row, %s, %s" % (row, what, {"l": "left end", "m": "middle",
                                                                 "r": "right end"}[end]),
              b.house_wall(row, what, end), True)
    s.put(70, "house door (walk in: put the warp here)", b.house_wall("lower", "door", "m"))
    s.put(71, "house door, open", b.house_wall("lower", "lit", "m"))
    for n, end in ((72, "l"), (73, "m"), (74, "r")):
        w = b.house_wall("upper", "plain", end)
        w.rect(0, 0, 16, 4, "tan")
        w.hline(0, 15, 3, "brown")
        s.put(n, "house wall under the eaves, " + {"l": "left end", "m": "middle",
                                                    "r": "right end"}[end], w, True)
    for n, what in ((80, "plain"), (81, "window"), (82, "shelf"), (83, "picture")):
        s.put(n, "room wall, " + what, b.inner_wall(what), True)
    s.put(84, "room wall, hearth (cold)", b.fireplace(), True)
    s.put(85, "room wall, upper part (above 80-84)", b.upper_inner_wall(), True)
    s.put(86, "the great lantern on the cobbles, dark", b.great_lantern(False, t.cobble()), True,
          "a script lights it: BackgroundTile x y 87")
    s.put(87, "the great lantern on the cobbles, burning", b.great_lantern(True, t.cobble()), True)
    s.put(88, "chest on grass, closed", b.chest_on(t.grass(0), False), True,
          "for chests a script opens: BackgroundTile x y 89")
    s.put(89, "chest on grass, open", b.chest_on(t.grass(0), True), True)
    s.put(90, "chest on the wooden floor, closed", b.chest_on(b.floor(0), False), True)
    s.put(91, "chest on the wooden floor, open", b.chest_on(b.floor(0), True), True)
    s.put(100, "pier planks", b.planks("h"))
    s.put(101, "pier planks, west edge", b.planks("h", "w"))
    s.put(102, "pier planks, east edge", b.planks("h", "e"))
    s.put(103, "pier planks, south edge", b.planks("h", "s"))
    s.put(104, "pier planks, south-west corner", b.planks("h", "sw"))
    s.put(105, "pier planks, south-east corner", b.planks("h", "se"))
    s.put(106, "pier planks running north-south", b.planks("v"))
    s.put(110, "deep forest (fill around a map)", b.deep_forest(), True)
    for m in range(16):
        tile, _ = t.blend(t.grass(0), t.sand(), m, rim_a="dgreen")
        s.put(120 + m, "sand over grass, sand corners %d" % m, tile, remark=WANG if m == 0 else "")
    return s


def objects():
    s = Sheet("object", "otiles.png", 15, False, "transparent where alpha is 0; tile 0 is 'none'")
    for n, part, nm in ((1, "h", "run"), (2, "l", "left end"), (3, "r", "right end"),
                        (4, "v", "north-south"), (5, "post", "lone post")):
        s.put(n, "fence, " + nm, p.fence(part), True)
    s.put(6, "sign post", p.sign(), True, "give the cell an action event to read it")
    s.put(7, "chest, closed", p.chest(False), True)
    s.put(8, "chest, open", p.chest(True), True)
    s.put(9, "barrel", p.barrel(), True)
    s.put(10, "crate", p.crate(), True)
    s.put(11, "clay pot", p.pot(), True)
    s.put(12, "flower bed", p.flower_bed(), True)
    s.put(13, "bush", p.bush(), True)
    s.put(14, "berry bush", p.bush(True), True)
    s.put(15, "rock", p.rock(), True)
    s.put(16, "small rock", p.rock(False), False)
    small, pine, big = p.small_tree(), p.pine_tree(), p.big_tree()
    s.put(17, "round tree, trunk (top: foreground 1)", small.crop(0, T, T, T), True)
    s.put(18, "pine, trunk (top: foreground 2)", pine.crop(0, T, T, T), True)
    s.put(19, "big tree, trunk left (top: foreground 3)", big.crop(0, T, T, T), True)
    s.put(20, "big tree, trunk right (top: foreground 4)", big.crop(T, T, T, T), True)
    s.put(21, "lamp post (head: foreground 5)", p.lamp_post().crop(0, T, T, T), True)
    w = p.well()
    s.put(22, "well, top left", w.crop(0, 0, T, T), True)
    s.put(23, "well, top right", w.crop(T, 0, T, T), True)
    s.put(24, "well, bottom left", w.crop(0, T, T, T), True)
    s.put(25, "well, bottom right", w.crop(T, T, T, T), True)
    s.put(26, "shop sign, for a wall", p.shop_sign(), True)
    s.put(40, "counter, left end", b.counter("l"), True,
          "talk across it: give the counter cell an action event")
    s.put(41, "counter, middle, with a bell", b.counter("m"), True)
    s.put(42, "counter, right end", b.counter("r"), True)
    s.put(43, "table", b.table(), True)
    s.put(44, "chair", b.chair(), False)
    s.put(45, "bed, head", b.bed("top"), True)
    s.put(46, "bed, foot", b.bed("bottom"), True)
    s.put(47, "potted plant", b.plant(), True)
    s.put(48, "the lantern, on its table", b.lantern_on_table(), True)
    s.put(60, "mooring post in the water", b.pier_post(), True)
    s.put(61, "pier legs (under the south edge)", b.pier_legs(), True)
    s.put(62, "coil of rope", b.rope_coil(), True)
    boat = b.boat()
    s.put(63, "rowing boat, left half", boat.crop(0, 0, T, T), True)
    s.put(64, "rowing boat, right half", boat.crop(T, 0, T, T), True)
    s.put(65, "quay edge (over the sea backdrop)", b.quay_edge(), True)
    s.put(66, "rock in the sea", b.sea_rock(), True)
    for k, (row, end) in enumerate((("top", "l"), ("top", "m"), ("top", "r"),
                                    ("bottom", "l"), ("bottom", "m"), ("bottom", "r"))):
        s.put(70 + k, "cliff, %s, %s (over the sky backdrop)" % (
            {"top": "edge", "bottom": "face below the edge"}[row],
            {"l": "left end", "m": "middle", "r": "right end"}[end]), p.cliff(row, end), True)
    s.put(76, "telescope", p.telescope(), True)
    s.put(77, "bench", p.bench(), True)
    return s


def foreground():
    s = Sheet("foreground", "ftiles.png", 15, False,
              "transparent where alpha is 0; drawn over persons and the party; tile 0 is 'none'")
    small, pine, big = p.small_tree(), p.pine_tree(), p.big_tree()
    s.put(1, "round tree, top (over object 17)", small.crop(0, 0, T, T))
    s.put(2, "pine, top (over object 18)", pine.crop(0, 0, T, T))
    s.put(3, "big tree, top left (over object 19)", big.crop(0, 0, T, T))
    s.put(4, "big tree, top right (over object 20)", big.crop(T, 0, T, T))
    s.put(5, "lamp post, head (over object 21)", p.lamp_post().crop(0, 0, T, T))
    for base, color in ((20, "red"), (40, "blue"), (60, "green")):
        for k, (row, end) in enumerate((("top", "l"), ("top", "m"), ("top", "r"),
                                        ("eave", "l"), ("eave", "m"), ("eave", "r"))):
            s.put(base + k, "%s roof, %s, %s" % (color, {"top": "ridge row", "eave": "eave row"}[row],
                                                 {"l": "left end", "m": "middle",
                                                  "r": "right end"}[end]), b.roof(color, row, end))
        s.put(base + 6, "%s roof, ridge row, chimney" % color, b.roof(color, "top", "m", True))
    return s


def animated():
    s = Sheet("animated", "atiles.png", 15, True,
              "opaque; an animation is four consecutive numbers, the map names the first")
    for m in range(1, 16):
        for f in range(4):
            s.put(4 * m + f, "water and grass, water corners %d, frame %d" % (m, f),
                  t.shore(m, f), True, WANG if (m, f) == (1, 0) else "")
    for f in range(4):
        s.put(64 + f, "open sea (backdrop), frame %d" % f, t.water(f, deep=True), True,
              "repeats seamlessly: for a scrolling backdrop" if f == 0 else "")
        s.put(68 + f, "sky (backdrop), frame %d" % f, sky(f), True,
              "repeats seamlessly: for a scrolling backdrop" if f == 0 else "")
        s.put(72 + f, "hearth with fire, frame %d" % f, hearth(f), True)
        s.put(76 + f, "pond with lily pads, frame %d" % f, lily(f), True)
    return s


def sky(frame):
    """Open sky with one small cloud; the backdrop's scrolling makes the clouds drift,
    the four frames only let the cloud's edge billow a little."""
    c = Canvas(T, T, "sky")
    for x, y in ((3, 6), (4, 5), (5, 5), (6, 5), (7, 6), (8, 6), (4, 6), (5, 6), (6, 6)):
        c.set(x, y, "white")
    c.hline(4, 8, 7, "lblue")
    c.set(2 + (frame % 2), 6, "white")
    c.set(9, 6 - (frame // 2), "white")
    c.set(12, 12, "white" if frame % 2 else "sky")
    return c


def hearth(frame):
    c = b.fireplace()
    flames = ((5, 3, 0), (7, 5, 1), (9, 4, 2), (6, 2, 3))
    for x, h, ph in flames:
        hh = h + ((frame + ph) % 4 == 0) - ((frame + ph) % 4 == 2)
        for y in range(15 - hh * 2, 15):
            c.set(x, y, "orange")
            c.set(x + 1, y, "red" if y > 12 else "orange")
        c.set(x, 15 - hh * 2, "yellow")
    c.rect(4, 14, 8, 2, "dbrown")
    c.hline(5, 10, 14, "brown")
    return c


def lily(frame):
    c = t.water(frame)
    for x, y in ((3, 4), (11, 11)):
        c.ellipse(x + 1, y + 1, 2.6, 2, "green")
        c.set(x + 1, y + 1, "blue")
        c.set(x, y, "lgreen")
    c.set(12, 3, "pink")
    c.set(13, 3, "white")
    return c

"""Drafts the demo's three maps as Tiled JSON maps (.tmj) over the tilesets in this folder.

The maps were laid out here in code; after editing one in the map editor, keep the .tmj
and do not run this again for it. Run: python3 content/maps/layout.py [village|shop|pier]
Tile numbers: content/art/TILES.md. Every map is placed at cell (100, 100) of the game's
256x256 map, so a cell (x, y) here is (100 + x, 100 + y) in the scripts.
"""
import json
import os
import random
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
OFFSET = 100
FIRST = {"background": 1, "animated": 1201, "object": 1501, "foreground": 1801}


class Map:
    def __init__(self, name, w, h, fill, ground="grass", top=0):
        """top: rows added above row 0 (so that the view never shows past the map's
        top edge); the coordinates used below stay those of the game minus 100."""
        self.name, self.w, self.h, self.fill, self.top = name, w, h + top, fill, top
        self.layers = {k: [[0] * w for _ in range(self.h)] for k in FIRST}
        self.persons, self.events, self.props = [], [], {}
        self.rnd = random.Random(name)
        if ground == "grass":
            for y in range(self.h):
                for x in range(w):
                    self.layers["background"][y][x] = self.rnd.choice((1, 1, 1, 2, 2, 3, 4))

    def put(self, layer, x, y, n):
        y += self.top
        if 0 <= x < self.w and 0 <= y < self.h:
            self.layers[layer][y][x] = n

    def get(self, layer, x, y):
        return self.layers[layer][y + self.top][x]

    def bg(self, x, y, n):
        self.put("background", x, y, n)

    def rect(self, layer, x0, y0, x1, y1, n):
        for y in range(y0, y1 + 1):
            for x in range(x0, x1 + 1):
                self.put(layer, x, y, n)

    def blend(self, cells, base, any_rule=True):
        """Corner blends (see TILES.md) for a set of marked cells: base + corner bits."""
        def vertex(vx, vy):
            around = [(vx - a, vy - b) in cells for a in (0, 1) for b in (0, 1)]
            return any(around) if any_rule else all(around)
        out = {}
        for y in range(-self.top, self.h - self.top):
            for x in range(self.w):
                m = 0
                for bit, (dx, dy) in zip((1, 2, 4, 8), ((0, 0), (1, 0), (0, 1), (1, 1))):
                    if vertex(x + dx, y + dy):
                        m |= bit
                if m:
                    out[(x, y)] = m
        return out

    def paths(self, cells, base=20):
        for (x, y), m in self.blend(cells, base).items():
            self.bg(x, y, base + m)

    def water(self, cells, lilies=()):
        for (x, y), m in self.blend(cells, 0, any_rule=False).items():
            self.put("animated", x, y, 76 if (x, y) in lilies and m == 15 else 4 * m)

    def tree(self, x, y, kind="round"):
        if kind == "big":
            self.put("foreground", x, y - 1, 3)
            self.put("foreground", x + 1, y - 1, 4)
            self.put("object", x, y, 19)
            self.put("object", x + 1, y, 20)
        else:
            self.put("foreground", x, y - 1, 1 if kind == "round" else 2)
            self.put("object", x, y, 17 if kind == "round" else 18)

    def lamp(self, x, y):
        self.put("foreground", x, y - 1, 5)
        self.put("object", x, y, 21)

    def house(self, x0, y0, w, roof, door, windows=True):
        """Four rows: ridge, eaves (foreground), upper and lower wall (background)."""
        base = {"red": 20, "blue": 40, "green": 60}[roof]
        for i in range(w):
            e = 0 if i == 0 else (2 if i == w - 1 else 1)
            self.put("foreground", x0 + i, y0, base + 6 if i == w - 2 else base + e)
            self.put("foreground", x0 + i, y0 + 1, base + 3 + e)
            self.bg(x0 + i, y0 + 1, 72 + e)
            self.bg(x0 + i, y0 + 2, (63, 64, 65)[(e + 1) % 3] if windows else 60 + e)
            if e == 1 and windows:
                self.bg(x0 + i, y0 + 2, 63)
            lower = 66 + e if e != 1 else (69 if i % 2 == 0 else 67)
            self.bg(x0 + i, y0 + 3, 70 if i == door else lower)
        return (x0 + door, y0 + 3)

    def person(self, number, name, x, y, look, facing="down", wander=0, animates=False):
        self.persons.append((number, name, x, y + self.top, look, facing, wander, animates))

    def event(self, x, y, text):
        assert len(text) <= 50 and text.lower() != "no event"
        self.events.append((x, y + self.top, text))

    def save(self):
        layers, lid = [], 1
        for name in ("background", "animated", "object", "foreground"):
            data = []
            for row in self.layers[name]:
                data += [FIRST[name] + n if n else 0 for n in row]
            layers.append({"type": "tilelayer", "id": lid, "name": name, "x": 0, "y": 0,
                           "width": self.w, "height": self.h, "opacity": 1, "visible": True,
                           "data": data})
            lid += 1
        oid = 1
        persons = []
        for number, name, x, y, look, facing, wander, animates in self.persons:
            props = [{"name": "number", "type": "int", "value": number},
                     {"name": "look", "type": "int", "value": look},
                     {"name": "facing", "type": "string", "value": facing},
                     {"name": "wanderChance", "type": "int", "value": wander},
                     {"name": "animates", "type": "bool", "value": animates}]
            persons.append({"id": oid, "name": name, "type": "person", "x": 16 * x, "y": 16 * y,
                            "width": 16, "height": 16, "rotation": 0, "visible": True,
                            "properties": props})
            oid += 1
        events = []
        for x, y, text in self.events:
            events.append({"id": oid, "name": text, "type": "event", "x": 16 * x, "y": 16 * y,
                           "width": 16, "height": 16, "rotation": 0, "visible": True})
            oid += 1
        layers.append({"type": "objectgroup", "id": lid, "name": "persons", "x": 0, "y": 0,
                       "opacity": 1, "visible": True, "draworder": "topdown", "objects": persons})
        layers.append({"type": "objectgroup", "id": lid + 1, "name": "events", "x": 0, "y": 0,
                       "opacity": 1, "visible": True, "draworder": "topdown", "objects": events})
        props = {"script": self.name + ".map", "offsetX": OFFSET, "offsetY": OFFSET - self.top,
                 "fillTile": self.fill}
        props.update(self.props)
        prop_list = [{"name": k, "type": "int" if isinstance(v, int) else "string", "value": v}
                     for k, v in props.items()]
        doc = {"type": "map", "version": "1.10", "tiledversion": "1.10.2",
               "orientation": "orthogonal", "renderorder": "right-down", "infinite": False,
               "width": self.w, "height": self.h, "tilewidth": 16, "tileheight": 16,
               "nextlayerid": lid + 2, "nextobjectid": oid, "compressionlevel": -1,
               "properties": prop_list,
               "tilesets": [{"firstgid": FIRST[k], "source": k + ".tsj"} for k in FIRST],
               "layers": layers}
        with open(os.path.join(HERE, self.name + ".tmj"), "w") as f:
            json.dump(doc, f, separators=(",", ":"))
            f.write("\n")


def village():
    m = Map("village", 40, 30, 110)
    for y in range(m.h):
        for x in range(m.w):
            if x < 2 or x >= 38 or y < 2 or y >= 28:
                m.bg(x, y, 110)
    for x in range(38, 40):  # the road out to the pier, east
        for y in (10, 11, 12):
            m.bg(x, y, m.rnd.choice((1, 2)))
    for x in range(18, 21):  # and the lane south to the lookout
        for y in (28, 29):
            m.bg(x, y, m.rnd.choice((1, 2)))
    path = set()
    for x in range(3, 40):
        path.add((x, 11))
    for y in range(7, 11):
        path.add((7, y))
        path.add((28, y))
    for y in range(14, 30):
        path.add((19, y))
    for x in range(5, 30):
        path.add((x, 23))
    for y in range(20, 23):
        path.add((5, y))
        path.add((12, y))
    plaza = {(x, y) for x in range(17, 22) for y in range(9, 14)}
    m.paths(path)
    for (x, y), mask in m.blend(plaza, 40).items():
        if (x, y) not in path or mask == 15:  # the streets run on into the square
            m.bg(x, y, 40 + mask)
    m.bg(19, 11, 86)  # the great lantern in the middle of the square
    m.event(19, 11, "the great lantern")
    elder = m.house(5, 3, 5, "red", 2)
    shop = m.house(27, 3, 4, "blue", 1)
    home = m.house(4, 16, 4, "green", 1)
    cottage = m.house(10, 16, 4, "red", 2)
    m.event(*elder, "elder's door")
    m.event(*shop, "shop door")
    m.bg(29, 6, 67)
    m.put("object", 29, 6, 26)  # the shop's sign by its door
    m.event(*home, "home door")
    m.event(*cottage, "cottage door")
    pond = {(x, y) for x in range(27, 35) for y in range(15, 21)} - {(27, 15), (34, 15), (34, 20)}
    m.water(pond, lilies={(30, 17), (32, 18)})
    for x in range(2, 38):
        for y in range(2, 28):
            if m.get("background", x, y) in (1, 2, 3, 4) and m.rnd.random() < 0.05:
                m.bg(x, y, m.rnd.choice((5, 6)))
    for x in range(14, 17):
        m.bg(x, 7, 5)
    # trees around the edge and about the village
    for x, y, kind in ((3, 3, "pine"), (3, 6, "pine"), (12, 4, "round"), (14, 3, "big"),
                       (22, 4, "round"), (33, 3, "pine"), (35, 5, "pine"), (36, 8, "round"),
                       (3, 14, "pine"), (9, 13, "round"), (16, 17, "round"), (23, 17, "big"),
                       (36, 16, "pine"), (36, 20, "round"), (3, 26, "pine"), (9, 26, "round"),
                       (14, 26, "big"), (24, 26, "pine"), (27, 26, "round"), (35, 26, "pine"),
                       (24, 20, "round"), (33, 10, "round")):
        m.tree(x, y, kind)
    m.lamp(16, 9)
    m.lamp(23, 13)
    m.lamp(26, 7)
    for i, (x, y) in enumerate(((23, 7), (24, 7), (23, 8), (24, 8))):
        m.put("object", x, y, 22 + i)
    m.put("object", 36, 10, 6)  # the sign by the road east
    m.event(36, 10, "sign to the pier")
    m.put("object", 31, 6, 9)
    m.put("object", 32, 6, 10)
    m.put("object", 26, 6, 11)
    m.bg(3, 22, 88)  # a chest behind the home
    m.event(3, 22, "chest behind the home")
    # a fenced garden south of the street
    for x in range(30, 37):
        m.put("object", x, 24, 1)
    m.put("object", 30, 24, 2)
    m.put("object", 36, 24, 3)
    for x in (31, 33, 35):
        m.put("object", x, 26, 12)
    m.put("object", 9, 20, 13)
    m.put("object", 15, 20, 14)
    m.put("object", 25, 14, 15)
    m.put("object", 10, 9, 16)
    m.person(1, "Elder Maren", 19, 12, 2, "down")
    m.person(2, "Pip", 14, 13, 5, "down", wander=3)
    m.person(3, "Lina", 30, 21, 4, "up")
    m.person(4, "Granny Odette", 25, 8, 8, "left")
    m.person(5, "Guard Hollis", 36, 12, 7, "left")
    m.person(6, "Farmer Joss", 33, 25, 10, "down", animates=True)
    m.person(7, "Wren", 9, 9, 1, "down", wander=2)
    m.person(8, "Biscuit", 27, 25, 12, "left", wander=4)
    for y in (10, 11, 12):
        m.event(39, y, "road to the pier")
    for x in (18, 19, 20):
        m.event(x, 29, "lane to the lookout")
    return m


def shop():
    m = Map("shop", 14, 11, 0, ground=None)
    m.rect("background", 1, 0, 12, 1, 19)
    m.rect("background", 2, 1, 11, 1, 85)
    m.rect("background", 1, 1, 1, 9, 19)
    m.rect("background", 12, 1, 12, 9, 19)
    m.rect("background", 1, 9, 12, 9, 19)
    for x, n in zip(range(2, 12), (80, 82, 80, 82, 80, 81, 83, 80, 84, 80)):
        m.bg(x, 2, n)
    m.put("animated", 10, 2, 72)  # the fire in the hearth
    for y in range(3, 9):
        for x in range(2, 12):
            m.bg(x, y, 11 if (x * 3 + y) % 4 else 12)
    for x in range(5, 9):
        m.bg(x, 6, 15)
        m.bg(x, 8, 16)
        m.bg(x, 7, 14)
    m.bg(4, 7, 17)
    m.bg(9, 7, 18)
    m.bg(4, 6, 11)
    m.bg(5, 9, 13)  # the doormat: the way out, below the counter spot
    m.event(5, 9, "way out")
    m.put("object", 4, 4, 40)  # the counter, Ada behind it
    m.put("object", 5, 4, 41)
    m.put("object", 6, 4, 42)
    m.event(5, 4, "the counter")
    m.put("object", 2, 3, 9)
    m.put("object", 2, 4, 10)
    m.put("object", 11, 4, 9)
    m.put("object", 11, 5, 9)
    m.put("object", 2, 8, 47)
    m.put("object", 11, 8, 47)
    m.put("object", 9, 4, 43)
    m.put("object", 8, 4, 44)
    m.person(1, "Ada the shopkeeper", 5, 3, 3, "down")
    return m


def pier():
    m = Map("pier", 36, 28, 0, ground=None, top=6)
    m.rect("background", 0, -6, 35, -1, 110)
    for y in range(0, 8):
        for x in range(36):
            m.bg(x, y, m.rnd.choice((1, 1, 2, 3, 4)))
    for y in range(0, 8):
        for x in range(36):
            if y < 2 or x < 10 or x >= 30:
                m.bg(x, y, 110)
    for y in (4, 5, 6):
        for x in (7, 8, 9, 10):  # a gap in the forest where the road leaves for the village
            m.bg(x, y, 1)
    sand = {(x, y) for x in range(11, 30) for y in (6, 7)} | {(x, 5) for x in range(16, 23)}
    for (x, y), mask in m.blend(sand, 120).items():
        if y < 8 and m.get("background", x, y) != 110:
            m.bg(x, y, 120 + mask)
    m.paths({(x, 5) for x in range(6, 14)})  # the road from the village ends on the beach
    for x in range(10, 30):
        m.put("object", x, 8, 65)  # the quay wall
    for x in range(17, 20):
        m.put("object", x, 8, 0)
    for y in range(8, 20):
        m.bg(17, y, 101)
        m.bg(18, y, 100)
        m.bg(19, y, 102)
    m.bg(17, 19, 104)
    m.bg(18, 19, 103)
    m.bg(19, 19, 105)
    for x in range(17, 20):
        m.put("object", x, 20, 61)
    for x, y, n in ((16, 11, 60), (20, 14, 60), (16, 17, 60), (22, 12, 63), (23, 12, 64),
                    (26, 16, 66), (12, 13, 66), (14, 7, 9), (15, 7, 10), (21, 6, 62)):
        m.put("object", x, y, n)
    for x, y, kind in ((12, 3, "pine"), (24, 3, "round"), (27, 4, "pine"), (20, 3, "round")):
        m.tree(x, y, kind)
    m.put("object", 16, 4, 6)
    m.event(16, 4, "sign of the pier")
    m.person(1, "Bram the lamplighter", 18, 18, 9, "down")
    m.person(2, "Old Nessa the fisher", 19, 12, 6, "right", animates=True)
    for y in (4, 5, 6):
        m.event(10, y, "road to the village")
    m.props.update({"backdropEnabled": 1, "backdropTile": 64, "backdropStepX": 1,
                    "backdropWrapX": 16, "backdropStepY": 0, "backdropWrapY": 16})
    return m


def home():
    m = Map("home", 12, 10, 0, ground=None)
    m.rect("background", 1, 0, 10, 8, 19)
    m.rect("background", 2, 1, 9, 1, 85)
    for x, n in zip(range(2, 10), (80, 81, 80, 83, 80, 84, 80, 82)):
        m.bg(x, 2, n)
    m.put("animated", 7, 2, 72)
    for y in range(3, 8):
        for x in range(2, 10):
            m.bg(x, y, 11 if (x + 2 * y) % 5 else 12)
    m.rect("background", 4, 5, 7, 6, 14)
    m.bg(5, 8, 13)
    m.event(5, 8, "way out")
    m.put("object", 2, 3, 45)
    m.put("object", 2, 4, 46)
    m.put("object", 4, 3, 43)
    m.put("object", 5, 3, 44)
    m.put("object", 9, 3, 47)
    m.put("object", 2, 7, 11)
    m.bg(9, 6, 90)
    m.event(9, 6, "the chest at home")
    m.person(1, "Tamsin's mother", 7, 3, 11, "down")
    return m


def lookout():
    m = Map("lookout", 40, 22, 0, ground=None, top=8)
    m.rect("background", 0, -8, 39, 9, 110)
    for y in range(0, 10):
        for x in range(10, 30):
            m.bg(x, y, m.rnd.choice((1, 1, 2, 3, 4, 5, 1)))
    m.paths({(19, y) for y in range(0, 7)})
    for x in range(40):
        m.put("object", x, 10, 71)
        m.put("object", x, 11, 74)
    for x, y, kind in ((12, 4, "round"), (26, 3, "pine"), (11, 8, "pine"), (28, 8, "round"),
                       (14, 2, "pine")):
        m.tree(x, y, kind)
    m.put("object", 15, 8, 76)
    m.event(15, 8, "the telescope")
    m.put("object", 22, 8, 77)
    m.event(22, 8, "the bench")
    m.bg(27, 6, 88)
    m.event(27, 6, "a chest at the lookout")
    m.person(1, "Wynne, who watches the clouds", 16, 8, 8, "left")
    for x in (18, 19, 20):
        m.event(x, 0, "lane to the village")
    m.props.update({"backdropEnabled": 1, "backdropTile": 68, "backdropStepX": -1,
                    "backdropWrapX": -16, "backdropStepY": 0, "backdropWrapY": 16})
    return m


MAPS = {"village": village, "shop": shop, "pier": pier, "home": home, "lookout": lookout}

if __name__ == "__main__":
    for name in sys.argv[1:] or MAPS:
        MAPS[name]().save()

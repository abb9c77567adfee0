"""The persons' sheet (gfx.png): one row per look, columns up, down, left, right, laugh,
no; two frames each. One body drawn as text grids, dressed differently per look."""
from pixel import Canvas

DOWN = [
    "................",
    ".....OOOOOO.....",
    "....OHHHHHHO....",
    "...OHHHHHHHHO...",
    "...OHHHHHHHHO...",
    "...OHhHHHHhHO...",
    "...OHSSSSSSHO...",
    "...OSESSSSESO...",
    "...OSSSSSSSSO...",
    "....OsSMMSsO....",
    "...OOCCCCCCOO...",
    "..OCCCcCCcCCCO..",
    "..OSOCCCCCCOSO..",
    "...OOXXXXXXOO...",
    "....OLLOOLLO....",
    "....OBBOOBBO....",
]

UP = [
    "................",
    ".....OOOOOO.....",
    "....OHHHHHHO....",
    "...OHHHHHHHHO...",
    "...OHHHHHHHHO...",
    "...OHHHHHHHHO...",
    "...OHHHHHHHHO...",
    "...OHHHHHHHHO...",
    "...OhHHHHHHhO...",
    "....OhhhhhhO....",
    "...OOCCCCCCOO...",
    "..OCCCCCCCCCCO..",
    "..OSOCcCCcCOSO..",
    "...OOXXXXXXOO...",
    "....OLLOOLLO....",
    "....OBBOOBBO....",
]

LEFT = [
    "................",
    ".....OOOOOO.....",
    "....OHHHHHHO....",
    "...OHHHHHHHHO...",
    "...OHHHHHHHHO...",
    "...OHHHHHhHHO...",
    "...OSSSHHHHHO...",
    "...OESSShHHHO...",
    "..OSSSSSShHHO...",
    "...OsMSSSShO....",
    "....OOCCCCOO....",
    "....OCCcCCCO....",
    "....OSCCCCcO....",
    "....OXXXXXXO....",
    ".....OLLLLO.....",
    ".....OBBBBO.....",
]

# Legs for the second frame: a stride, drawn one pixel lower with the body bobbing down.
STRIDE_FRONT = ["...OLLOOOOLLO...", "...OBBO..OBBO..."]
STRIDE_SIDE = ["....OLLOOLLO....", "...OBBO..OBBO..."]


def second_frame(rows, legs):
    return ["." * 16] + rows[0:13] + legs


def laugh_frame(rows, up):
    face = list(rows)
    face[7] = "...OSEESSEESO..."  # eyes shut tight
    face[8] = "...OSSSmmSSSO..."  # a wide open laugh
    face[9] = "..SOsSSmmSsOS..."  # hands up by the cheeks
    face[10] = "..SOCCCCCCCCOS.."
    face[11] = "..OCCCcCCcCCCO.."
    face[12] = "...OCCCCCCCCO..."
    if up:  # a little hop: everything one pixel higher, the feet off the ground
        face = face[1:] + ["." * 16]
        face[14] = "....OBBOOBBO...."
    return face


def no_frame(side):
    head = LEFT[0:10] if side == 0 else [r[::-1] for r in LEFT[0:10]]
    head = list(head)
    # a firm mouth
    head[9] = head[9].replace("M", "O")
    return head + DOWN[10:16]


POSES = [
    UP, second_frame(UP, STRIDE_FRONT),
    DOWN, second_frame(DOWN, STRIDE_FRONT),
    LEFT, second_frame(LEFT, STRIDE_SIDE),
    None, None,  # right: the left ones mirrored
    laugh_frame(DOWN, False), laugh_frame(DOWN, True),
    no_frame(0), no_frame(1),
]

# Looks: (name, colours, extras). Colour keys: H/h hair, S/s skin, C/c clothes, X belt,
# L legs, B boots, E eyes, M mouth (m laughing), W beard or apron, T hat, K shawl.
BASE = {"O": "ink", "E": "ink", "M": "dskin", "m": "ink", "S": "skin", "s": "dskin", "B": "dbrown",
        "W": "white", "T": "brown", "K": "pink"}
LOOKS = [
    ("the hero (lamplighter's apprentice)",
     {"H": "brown", "h": "dbrown", "C": "green", "c": "dgreen", "X": "tan", "L": "dbrown"}, ()),
    ("Wren, a young mage",
     {"H": "yellow", "h": "gold", "C": "purple", "c": "plum", "X": "gold", "L": "purple"},
     ("long", "dress")),
    ("the village elder",
     {"H": "white", "h": "silver", "C": "blue", "c": "navy", "X": "gold", "L": "blue"},
     ("beard", "dress")),
    ("the shopkeeper",
     {"H": "dbrown", "h": "ink", "C": "cream", "c": "sand", "X": "red", "L": "brown"},
     ("apron",)),
    ("a village girl",
     {"H": "orange", "h": "dred", "C": "red", "c": "dred", "X": "white", "L": "red"},
     ("long", "dress")),
    ("a village boy",
     {"H": "night", "h": "ink", "C": "lblue", "c": "blue", "X": "brown", "L": "tan",
      "S": "tan", "s": "brown"}, ()),
    ("the fisherman",
     {"H": "yellow", "h": "gold", "C": "yellow", "c": "gold", "X": "dstone", "L": "navy",
      "S": "tan", "s": "brown", "W": "silver", "T": "yellow"}, ("hat", "beard")),
    ("a guard",
     {"H": "silver", "h": "grey", "C": "stone", "c": "dstone", "X": "dred", "L": "slate",
      "T": "silver"}, ("helmet",)),
    ("an old woman",
     {"H": "silver", "h": "grey", "C": "teal", "c": "dgreen", "X": "cream", "L": "teal"},
     ("long", "dress", "shawl")),
    ("the lamplighter",
     {"H": "navy", "h": "night", "C": "navy", "c": "night", "X": "gold", "L": "slate",
      "S": "tan", "s": "brown", "W": "silver", "T": "navy"}, ("hat", "beard")),
    ("a farmer",
     {"H": "dbrown", "h": "ink", "C": "lgreen", "c": "green", "X": "brown", "L": "blue",
      "T": "sand"}, ("straw",)),
    ("Tamsin's mother",
     {"H": "brown", "h": "dbrown", "C": "lblue", "c": "blue", "X": "white", "L": "lblue"},
     ("long", "dress")),
]


def _put(c, x, y, ch, legend):
    if ch != "." and ch in legend:
        c.set(x, y, legend[ch])


def dress_up(rows, extras, pose):
    """Changes the grid for a look's extras. pose: 'up', 'down', 'side'."""
    g = [list(r) for r in rows]
    top = next(i for i, r in enumerate(g) if "O" in "".join(r))  # head top (bobbing frames)

    def at(x, y, ch, only=None):
        if 0 <= y < 16 and 0 <= x < 16 and (only is None or g[y][x] in only):
            g[y][x] = ch

    if "long" in extras:
        for y in range(top + 5, top + 11):
            if pose == "side":
                for x in (9, 10, 11):
                    at(x, y, "H", "OCcS.h")
                at(12, y, "O")
            else:
                for x in (3, 12):
                    at(x, y, "H")
                at(2, y, "O", ".")
                at(13, y, "O", ".")
                if pose == "up":
                    for x in range(4, 12):
                        at(x, y, "h" if y == top + 10 else "H", "CcOh")
    if "beard" in extras and pose != "up":
        for y in (top + 7, top + 8, top + 9):
            for x in range(3, 13):
                if g[y][x] in "SsM" and not (y == top + 7 and g[y][x] != "s" and x not in (4, 11)):
                    at(x, y, "W")
                if pose == "side" and g[y][x] in "SsM" and y >= top + 8:
                    at(x, y, "W")
    if "dress" in extras:
        # the legs and boots become a skirt down to the ground, with a ragged hem
        bottom = [r for r in range(16) if "B" in "".join(g[r])]
        for y in bottom + [b - 1 for b in bottom]:
            line = "".join(g[y])
            xs = [i for i, ch in enumerate(line) if ch != "."]
            if not xs:
                continue
            x0, x1 = min(xs), max(xs)
            for x in range(x0, x1 + 1):
                at(x, y, "C" if (x + y) % 5 else "c")
            at(x0, y, "O")
            at(x1, y, "O")
        last = bottom[-1] if bottom else 15
        for x in range(16):
            if g[last][x] != ".":
                g[last][x] = "O" if x % 3 == 0 or g[last][x] == "O" else "c"
    if "apron" in extras and pose != "up":
        for y in range(top + 10, top + 14):
            for x in range(5, 11):
                at(x, y, "W", "CcX")
    if "hat" in extras or "straw" in extras or "helmet" in extras:
        for y in range(top, top + 4):
            for x in range(16):
                at(x, y, "T", "Hh")
        if "helmet" not in extras:  # a brim
            for x in range(2, 14):
                at(x, top + 4, "T" if 2 < x < 13 else "O", ".OHhSs")
        else:
            at(7, top, "O", ".")
            at(8, top, "O", ".")
            for x in range(4, 12):
                at(x, top + 4, "T", "Hh")
    if "shawl" in extras and pose != "up":
        for x in range(3, 13):
            at(x, top + 10, "K", "CcO")
        at(2, top + 10, "O", ".")
        at(13, top + 10, "O", ".")
    return ["".join(r) for r in g]


def sprite(look, pose, frame):
    _, colours, extras = LOOKS[look]
    col = 2 * pose + frame
    mirror = pose == 3
    rows = POSES[col - 2 if mirror else col]  # right: the left frames mirrored
    kind = "up" if pose == 0 else ("side" if pose in (2, 3) else "down")
    if pose == 5:
        kind = "side"  # the head is turned for "no"
    rows = dress_up(rows, extras, kind)
    legend = dict(BASE)
    legend.update(colours)
    c = Canvas(16, 16)
    c.grid(0, 0, rows, legend, flip=mirror)
    return c


DOG_ROW = len(LOOKS)  # the row after the people


def sheet():
    c = Canvas(320, 240)
    for look in range(len(LOOKS)):
        for pose in range(6):
            for frame in range(2):
                c.paste(sprite(look, pose, frame), 16 * (2 * pose + frame), 16 * look)
    for pose in range(6):
        for frame in range(2):
            c.paste(dog_sprite(pose, frame), 16 * (2 * pose + frame), 16 * DOG_ROW)
    return c


# A dog, drawn on its own: T fur, t darker fur, N nose, E eye, O outline, R tongue.
DOG_SIDE = [
    "................",
    "................",
    "................",
    "................",
    "...OO...........",
    "..OttO..........",
    ".OTTTTO.........",
    "OTETTTO......O..",
    "NTTTTTOOOOOOOtO.",
    "OOOTTTTTTTTTTO..",
    "..OTTTTTTTTTTO..",
    "...OTTTTTTTTtO..",
    "...OTTOOOOOTTO..",
    "...OTtO...OTtO..",
    "...OOO....OOO...",
    "................",
]
DOG_SIDE_STEP = DOG_SIDE[:12] + [
    "...OTTOOOOOTTO..",
    "..OTtO.....OTtO.",
    "..OOO......OOO..",
    "................",
]
DOG_FRONT = [
    "................",
    "................",
    "................",
    "................",
    "....OOOOOOOO....",
    "...OTTTTTTTTO...",
    "..OtOTTTTTTOtO..",
    "..OtOTETTETOtO..",
    "..OtOTTTTTTOtO..",
    "...OOTTNNTTOO...",
    "....OTTRRTTO....",
    "....OOTTTTOO....",
    "...OTTTTTTTTO...",
    "...OTtOTTOtTO...",
    "...OOO.OO.OOO...",
    "................",
]
DOG_BACK = [
    "................",
    "................",
    "................",
    "................",
    "....OOOOOOOO....",
    "...OTTTTTTTTO...",
    "..OtOTTTTTTOtO..",
    "..OtOTTTTTTOtO..",
    "..OtOTTTTTTOtO..",
    "...OOTTTTTTOO...",
    "....OTTTTTTO.O..",
    "....OOTTTTOOOtO.",
    "...OTTTTTTTTOO..",
    "...OTtOTTOtTO...",
    "...OOO.OO.OOO...",
    "................",
]


def dog_poses():
    def hop(rows):
        return rows[1:] + ["." * 16]

    front_step = DOG_FRONT[:13] + ["...OtOTTTTOtO...", "...OO.OOOO.OO...", "................"]
    back_step = DOG_BACK[:13] + ["...OtOTTTTOtO...", "...OO.OOOO.OO...", "................"]
    # shaking its head: the head one pixel to either side
    no_left = [r[1:] + "." for r in DOG_FRONT[:12]] + DOG_FRONT[12:]
    no_right = ["." + r[:-1] for r in DOG_FRONT[:12]] + DOG_FRONT[12:]
    return [DOG_BACK, back_step, DOG_FRONT, front_step, DOG_SIDE, DOG_SIDE_STEP, None, None,
            DOG_FRONT, hop(DOG_FRONT), no_left, no_right]


def dog_sprite(pose, frame):
    poses = dog_poses()
    col = 2 * pose + frame
    mirror = pose == 3
    rows = poses[col - 2 if mirror else col]  # right: the left frames mirrored
    legend = {"O": "ink", "E": "ink", "N": "ink", "T": "tan", "t": "brown", "R": "pink"}
    c = Canvas(16, 16)
    c.grid(0, 0, rows, legend, flip=mirror)
    return c

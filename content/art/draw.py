"""Draws every picture of the demo game into content/images/ and writes TILES.md.

Run: python3 content/art/draw.py   (Python 3, standard library only)
"""
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

import sheets  # noqa: E402

OUT = os.path.join(HERE, "..", "images")


def write_tiles_md(all_sheets):
    lines = ["# The demo's tile numbers", "",
             "Written by draw.py from the same table that draws the tiles; do not edit by hand.",
             "A tile set is cut in 16x16 tiles, 20 to a row: tile n lies at",
             "(16 * (n % 20), 16 * (n / 20)) of its picture.", "",
             "**Blocks** is the walking flag the map should give the tile (each map carries its",
             "own walking tables; for an animated tile the flag goes with its first number).",
             "The tilesets in content/maps (background.tsj, animated.tsj, object.tsj,",
             "foreground.tsj) carry these flags as the tile property blocks, so a map made with",
             "them gets its walking tables from them.", ""]
    lines += open(os.path.join(HERE, "TILES.intro.md")).read().rstrip().split("\n") + [""]
    for s in all_sheets:
        lines += ["## %s tiles: %s" % (s.name.capitalize(), s.file), "", s.note + ".", "",
                  "| No. | Tile | Blocks | Note |", "|---:|---|---|---|"]
        for n in sorted(s.tiles):
            name, blocks, remark = s.tiles[n]
            if s.name == "animated" and n % 4:
                continue
            lines.append("| %d | %s | %s | %s |" % (n, name.replace(", frame 0", "") +
                                                    (" (%d-%d)" % (n, n + 3) if s.name == "animated" else ""),
                                                    "yes" if blocks else "", remark))
        lines.append("")
        blocking = [n for n in sorted(s.tiles) if s.tiles[n][1] and n < 300 and
                    (s.name != "animated" or n % 4 == 0)]
        if blocking:
            lines += ["Blocking %s numbers: %s" % (s.name, ", ".join(map(str, blocking))), ""]
    import people
    lines += ["## Persons: gfx.png", "",
              "One row per look, 16x16 each; in each row the columns 0-1 face up, 2-3 down,",
              "4-5 left, 6-7 right, 8-9 laugh, 10-11 say no (frames 0 and 1). Sprite number",
              "= row * 20 + column.", "", "| Row | Look |", "|---:|---|"]
    lines += ["| %d | %s |" % (i, look[0]) for i, look in enumerate(people.LOOKS)]
    lines.append("| %d | a dog |" % people.DOG_ROW)
    lines.append("")
    with open(os.path.join(HERE, "TILES.md"), "w") as f:
        f.write("\n".join(lines))


def write_tilesets(all_sheets):
    """Tiled tilesets for the map editor, one per layer, with the walking flags."""
    import json
    folder = os.path.join(HERE, "..", "maps")
    os.makedirs(folder, exist_ok=True)
    for s in all_sheets:
        tiles = [{"id": n, "properties": [{"name": "blocks", "type": "bool", "value": True}]}
                 for n in sorted(s.tiles) if s.tiles[n][1] and n < 300 and s.name != "foreground"
                 and (s.name != "animated" or n % 4 == 0)]
        doc = {"type": "tileset", "name": s.name, "image": "../images/" + s.file,
               "imagewidth": 320, "imageheight": s.rows * 16, "tilewidth": 16, "tileheight": 16,
               "columns": 20, "tilecount": 20 * s.rows, "margin": 0, "spacing": 0,
               "tiles": tiles}
        with open(os.path.join(folder, s.name + ".tsj"), "w") as f:
            json.dump(doc, f, indent=1)
            f.write("\n")


def main():
    os.makedirs(OUT, exist_ok=True)
    made = [sheets.background(), sheets.objects(), sheets.foreground(), sheets.animated()]
    for s in made:
        s.canvas.save(os.path.join(OUT, s.file), opaque=s.opaque)
    write_tiles_md(made)
    write_tilesets(made)
    import people
    import screens
    people.sheet().save(os.path.join(OUT, "gfx.png"))
    for name, (canvas, opaque) in screens.all_screens().items():
        canvas.save(os.path.join(OUT, name), opaque=opaque)


if __name__ == "__main__":
    main()

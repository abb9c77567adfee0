/*
 * Fills the game's map data from a parsed Tiled map. build checks the map's shape, reads the map
 * properties, which set the offset and the starting content of the cells, then copies the four
 * named tile layers and at last places the objects. Layers and objects count cells from the map's
 * own corner; offsetX_ and offsetY_ shift them into the game's 256x256 grid, which is stored
 * column by column as x * 256 + y. Most mistakes are reported without stopping, so that one run
 * shows many of them, and build judges success by the number of errors added.
 */
#include "map_builder.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "base/ascii_case.h"
#include "base/fixed_field.h"
#include "near_names.h"
#include "persons/person_set.h"
#include "world/tile_bank.h"

namespace {

constexpr std::uint32_t kFlipBits = 0xE0000000u;  // horizontal, vertical, diagonal
constexpr std::uint32_t kHexRotation = 0x10000000u;

std::string cellText(int x, int y) {
  return "(" + std::to_string(x) + "," + std::to_string(y) + ")";
}

std::string objectText(const TiledObject& object) {
  std::string text = "object " + std::to_string(object.id);
  if (!object.name.empty()) text += " \"" + object.name + "\"";
  return text;
}

// A cell from a pixel position; anything far off the map is -1 (off the map, no overflow).
int cellOf(double pixels) {
  // The small addition keeps a position that rounding left just under a cell's edge in the right
  // cell: 47.99999999999 pixels give cell 3, not 2.
  double cell = std::floor(pixels / 16.0 + 1e-9);
  // The range is tested while the value is still a double, because converting one that does not
  // fit an int is undefined. A value that is not a number fails the test as well.
  return cell >= 0 && cell < 4096 ? static_cast<int>(cell) : -1;
}

// The gids a tileset holds, as the map editor numbers them.
std::string gidRange(const TiledTileset& tileset) {
  // Without a tile count the end of the range is unknown, so only its start is named.
  if (tileset.tileCount <= 0) return "gids from " + std::to_string(tileset.firstGid);
  // Added in 64 bits so that a first gid near the top of the 32-bit range does not wrap. A first
  // gid of 257 with 512 tiles gives 257 to 768.
  return "gids " + std::to_string(tileset.firstGid) + " to " +
         std::to_string(static_cast<std::uint64_t>(tileset.firstGid) +
                        static_cast<std::uint64_t>(tileset.tileCount) - 1);
}

}  // namespace

// Reads a whole number between low and high. A missing property is no error and leaves `value`
// alone, so the caller puts the default there first; after an error `value` is unchanged too.
bool MapBuilder::intProperty(const TiledProperties& properties, const std::string& name,
                             std::int64_t low, std::int64_t high, std::int64_t& value, int line,
                             const std::string& where) {
  const TiledProperty* p = findProperty(properties, name);
  if (!p) return true;
  // The property's own line is the better place to point at; 0 means it has none, and the caller's
  // line is used.
  int at = p->line ? p->line : line;
  double number = 0;
  switch (p->kind) {
    // A ticked box counts as 1, so properties such as "animates" can be given as a bool.
    case TiledProperty::Kind::Bool: number = p->flag ? 1 : 0; break;
    case TiledProperty::Kind::Int:
    case TiledProperty::Kind::Float: number = p->number; break;
    case TiledProperty::Kind::String:
      error(at,
            where + "property \"" + name + "\" must be a number, not the text \"" + p->text + "\"");
      return false;
  }
  // 3.0 passes and 3.5 does not. The limits are compared as doubles before the cast below, which
  // is then sure to fit.
  if (number != std::floor(number) || number < static_cast<double>(low) ||
      number > static_cast<double>(high)) {
    std::string shown = number == std::floor(number)
                            ? std::to_string(static_cast<long long>(number))
                            : std::to_string(number);
    error(at, where + "property \"" + name + "\" is " + shown +
                  "; it must be a whole number from " + std::to_string(low) + " to " +
                  std::to_string(high));
    return false;
  }
  value = static_cast<std::int64_t>(number);
  return true;
}

// Like intProperty, keeps the caller's default in `value` when the property is missing. A text
// that is too long is refused, not cut, and its length is counted in bytes.
bool MapBuilder::textProperty(const TiledProperties& properties, const std::string& name,
                              std::size_t limit, std::string& value, const std::string& where) {
  const TiledProperty* p = findProperty(properties, name);
  if (!p) return true;
  if (p->kind != TiledProperty::Kind::String) {
    error(p->line, where + "property \"" + name + "\" must be a text");
    return false;
  }
  if (p->text.size() > limit) {
    error(p->line, where + "property \"" + name + "\" has " + std::to_string(p->text.size()) +
                       " characters; at most " + std::to_string(limit) + " fit");
    return false;
  }
  value = p->text;
  return true;
}

// Goes on after a bad property so that the others are checked too, and gives the joint result at
// the end. Only a map that does not fit the grid stops it at once.
bool MapBuilder::readMapProperties(mapfile::MapData& map, const std::string& scriptName) {
  const TiledProperties& props = tiled_.properties;
  const std::string where = "map ";
  bool ok = true;
  // The name handed in is the default, which a "script" property replaces; a property that is
  // present but empty ends in the error below.
  std::string script = scriptName, headerA, headerB;
  ok &= textProperty(props, "script", 49, script, where);
  ok &= textProperty(props, "headerTextA", 49, headerA, where);
  ok &= textProperty(props, "headerTextB", 39, headerB, where);
  if (script.empty()) {
    error(0, "map property \"script\" is empty: the map would have no script folder");
    ok = false;
  }
  copyField(map.mapScriptName, sizeof map.mapScriptName, script);
  copyField(map.headerTextA, sizeof map.headerTextA, headerA);
  copyField(map.headerTextB, sizeof map.headerTextB, headerB);

  struct Backdrop {
    const char* name;
    std::int16_t* field;
  } backdrop[] = {{"backdropWrapX", &map.backdropWrapX},     {"backdropWrapY", &map.backdropWrapY},
                  {"backdropStepX", &map.backdropStepX},     {"backdropStepY", &map.backdropStepY},
                  {"backdropEnabled", &map.backdropEnabled}, {"backdropTile", &map.backdropTile}};
  for (const Backdrop& b : backdrop) {
    // Starts at 0 for each field, so a property that is missing or refused stores 0. The limits
    // are those of int16_t, so the cast loses nothing.
    std::int64_t value = 0;
    ok &= intProperty(props, b.name, -32768, 32767, value, 0, where);
    *b.field = static_cast<std::int16_t>(value);
  }

  std::int64_t offsetX = 0, offsetY = 0, fill = 0;
  ok &= intProperty(props, "offsetX", 0, 255, offsetX, 0, where);
  ok &= intProperty(props, "offsetY", 0, 255, offsetY, 0, where);
  ok &= intProperty(props, "fillTile", 0, TileBank::kBackgroundTiles - 1, fill, 0, where);
  offsetX_ = static_cast<int>(offsetX);
  offsetY_ = static_cast<int>(offsetY);
  // A map 200 cells wide at offset 60 would need 260 columns and is refused. The cell indexes
  // worked out later rely on this check to stay inside the grid.
  if (offsetX_ + tiled_.width > 256 || offsetY_ + tiled_.height > 256) {
    error(0, "the map is " + std::to_string(tiled_.width) + "x" + std::to_string(tiled_.height) +
                 " at offset " + cellText(offsetX_, offsetY_) +
                 ", which reaches past the game's 256x256 cells");
    return false;
  }
  std::string defaultEvent = "No Event";
  ok &= textProperty(props, "defaultEvent", mapfile::kEventTextBytes - 1, defaultEvent, where);
  // Every cell gets the fill tile and the default event first. Layers and events then write only
  // inside the map's rectangle, so the cells around it keep these values.
  for (std::size_t i = 0; i < mapfile::kCells; ++i) {
    map.backgroundLayer[i] = static_cast<std::int16_t>(fill);
    copyField(map.cellEvents[i], mapfile::kEventTextBytes, defaultEvent);
  }
  return ok;
}

// Copies the "blocks" property of a tileset's tiles into the target's blocking table. A mistake in
// one tile is reported and the next tile is still read.
void MapBuilder::readBlocking(const TiledTileset& tileset, const LayerTarget& target) {
  for (const auto& [id, properties] : tileset.tileProperties) {
    std::int64_t blocks = 0;
    std::string where = "tileset \"" + tileset.name + "\" tile " + std::to_string(id) + ": ";
    const TiledProperty* p = findProperty(properties, "blocks");
    if (!p) continue;
    if (!intProperty(properties, "blocks", 0, 255, blocks, tileset.line, where)) continue;
    // 0 means the same as no property, so it is let through even on a foreground tile or one past
    // the table.
    if (blocks == 0) continue;
    int line = p->line ? p->line : tileset.line;
    // The foreground target has no table, which its null pointer shows.
    if (!target.blocks) {
      report_.error(tileset.file, line,
                    where + "foreground tiles never block walking; remove \"blocks\"");
    } else if (id < 0 || id >= static_cast<int>(mapfile::kBlockTableBytes)) {
      report_.error(tileset.file, line,
                    where + "only tiles 0 to " + std::to_string(mapfile::kBlockTableBytes - 1) +
                        " can block walking (the game's blocking tables have " +
                        std::to_string(mapfile::kBlockTableBytes) + " entries)");
    } else {
      target.blocks[id] = static_cast<std::uint8_t>(blocks);
    }
  }
}

// Copies one tile layer into the game's cells. `tileset` is null when no tileset bears the
// target's name; then empty cells still pass, but any tile placed is an error. A cell with an
// error keeps what it held before.
void MapBuilder::buildLayer(const TiledTileLayer& layer, const LayerTarget& target,
                            const TiledTileset* tileset) {
  // The room in the grid was checked with the map's size, so a layer of another size could index
  // past it.
  if (layer.width != tiled_.width || layer.height != tiled_.height) {
    error(layer.line, "layer \"" + layer.name + "\" is " + std::to_string(layer.width) + "x" +
                          std::to_string(layer.height) + " but the map is " +
                          std::to_string(tiled_.width) + "x" + std::to_string(tiled_.height));
    return;
  }
  // A layer drawn with the wrong tileset could give an error for each cell: 20 are shown, the 21st
  // prints one closing line, and the rest are only counted.
  int reported = 0;
  // Cells are named as the game and the object errors name them: with the map's offset.
  auto cellError = [&](int x, int y, const std::string& message) {
    if (++reported <= 20) {
      error(layer.line, "layer \"" + layer.name + "\" cell " +
                            cellText(x + offsetX_, y + offsetY_) + ": " + message);
    } else if (reported == 21) {
      error(layer.line, "layer \"" + layer.name + "\": more cells with errors not shown");
    }
  };
  for (int y = 0; y < layer.height; ++y) {
    for (int x = 0; x < layer.width; ++x) {
      std::uint32_t gid =
          layer.gids[static_cast<std::size_t>(y) * static_cast<std::size_t>(layer.width) +
                     static_cast<std::size_t>(x)];
      // Clearing these bits would put the unturned tile on the map unnoticed, so the cell is
      // refused.
      if (gid & kFlipBits) {
        cellError(x, y, "the tile is flipped or rotated; the game draws tiles only as they are");
        continue;
      }
      // This flag has a meaning only on hexagonal maps, so it is cleared; left in, it would make
      // the gid a huge number.
      gid &= ~kHexRotation;
      // A gid of 0 is an empty cell and is stored as tile 0. It replaces the fill tile, which
      // therefore shows only where no layer cell was written.
      int tile = 0;
      if (gid != 0) {
        // A gid belongs to the tileset with the largest first gid not above it.
        const TiledTileset* owner = nullptr;
        // With tilesets starting at 1 and 257, gid 300 belongs to the second, as its tile 43. The
        // search does not need the tilesets to be in order.
        for (const TiledTileset& t : tiled_.tilesets) {
          if (t.firstGid <= gid && (!owner || t.firstGid > owner->firstGid)) owner = &t;
        }
        // A tileset without a tile count cannot be checked for its end; the game's own limit below
        // still holds.
        const bool pastOwner =
            owner && owner->tileCount > 0 &&
            gid - owner->firstGid >= static_cast<std::uint32_t>(owner->tileCount);
        if (!tileset || owner != tileset || pastOwner) {
          std::string why = "the tile (gid " + std::to_string(gid) + ")";
          if (!owner) {
            why += " is from no tileset";
          } else {
            why += (pastOwner ? " is past the end of the tileset \"" : " is from the tileset \"") +
                   owner->name + "\" (" + gidRange(*owner) + ")";
          }
          // Left out when the tile is past the end of the right tileset, where the range already
          // tells what is wrong.
          if (owner != tileset) why += std::string(", not from \"") + target.name + "\"";
          cellError(x, y, why);
          continue;
        }
        std::uint32_t local = gid - tileset->firstGid;
        // The tileset's picture may hold more tiles than the game has room for, so the game's
        // limit is checked apart from the tileset's own.
        if (local >= static_cast<std::uint32_t>(target.tileLimit)) {
          cellError(x, y,
                    "tile " + std::to_string(local) + " is past the last " + target.name +
                        " tile, " + std::to_string(target.tileLimit - 1));
          continue;
        }
        tile = static_cast<int>(local);
      }
      // Column by column: cell (3,5) at offset (10,0) goes to 13 * 256 + 5 = 3333.
      std::size_t index =
          static_cast<std::size_t>(x + offsetX_) * 256 + static_cast<std::size_t>(y + offsetY_);
      target.cells[index] = static_cast<std::int16_t>(tile);
    }
  }
}

// Puts a person on a cell that already includes the map's offset. The properties, the number and
// the cell are all checked before the first write, so a refused person leaves nothing behind in
// the map.
void MapBuilder::placePerson(const TiledObject& object, int cellX, int cellY,
                             mapfile::MapData& map) {
  std::string where = objectText(object) + " (person) at cell " + cellText(cellX, cellY) + ": ";
  const TiledProperties& props = object.properties;
  if (!findProperty(props, "number")) {
    error(object.line, where + "no \"number\" property (the person's number, 1 to " +
                           std::to_string(PersonSet::kPersons - 1) + ")");
    return;
  }
  // These are the defaults for properties not given; a facing of 2 is "down" in the table below.
  std::int64_t number = 0, look = 0, facing = 2, wander = 0, animates = 0;
  bool ok = intProperty(props, "number", 1, PersonSet::kPersons - 1, number, object.line, where);
  // A row of gfx.png; a look past the sheet is not drawn.
  ok &= intProperty(props, "look", 0, PersonSet::kSprites / PersonSet::kSheetColumns - 1, look,
                    object.line, where);
  // "facing" may be a word or a number. Text is handled here because intProperty refuses it, so a
  // number written as text is an error too.
  const TiledProperty* facingWord = findProperty(props, "facing");
  if (facingWord && facingWord->kind == TiledProperty::Kind::String) {
    static const struct {
      const char* word;
      int code;
    } kWords[] = {{"up", 0}, {"down", 2}, {"left", 4}, {"right", 6}};
    bool found = false;
    for (const auto& w : kWords) {
      if (equalsNoCase(facingWord->text, w.word)) {
        facing = w.code;
        found = true;
      }
    }
    if (!found) {
      error(facingWord->line ? facingWord->line : object.line,
            where + "\"facing\" is \"" + facingWord->text +
                "\"; use up, down, left, right or a number");
      ok = false;
    }
  } else {
    ok &= intProperty(props, "facing", 0, 255, facing, object.line, where);
  }
  ok &= intProperty(props, "wanderChance", 0, 255, wander, object.line, where);
  ok &= intProperty(props, "animates", 0, 255, animates, object.line, where);
  std::string label = object.name;
  // The name's length matters only when it is used: with a "label" property the name may be as
  // long as it likes.
  if (!findProperty(props, "label") && label.size() > 49) {
    error(object.line, where + "the name, used as the person's label, has more than 49 characters");
    ok = false;
  }
  ok &= textProperty(props, "label", 49, label, where);
  if (!ok) return;
  std::size_t n = static_cast<std::size_t>(number);
  // 0 marks a number still free. The first object to claim a number keeps it, and a later one is
  // told which object that was.
  if (personObject_[n] != 0) {
    error(object.line, where + "person number " + std::to_string(number) + " is already object " +
                           std::to_string(personObject_[n]));
    return;
  }
  std::size_t index = static_cast<std::size_t>(cellX) * 256 + static_cast<std::size_t>(cellY);
  // 0 means nobody stands here, which is why persons are numbered from 1.
  if (map.occupancyLayer[index] != 0) {
    error(object.line, where + "person " + std::to_string(map.occupancyLayer[index]) +
                           " already stands on this cell");
    return;
  }
  // An object without an id would store 0 and leave the number looking free, so -1 is stored for
  // it.
  personObject_[n] = object.id ? object.id : -1;
  map.occupancyLayer[index] = static_cast<std::uint8_t>(number);
  map.personX[n] = cellX;
  map.personY[n] = cellY;
  map.personLook[n] = static_cast<std::uint8_t>(look);
  map.personFacing[n] = static_cast<std::uint8_t>(facing);
  map.personWanderChance[n] = static_cast<std::uint8_t>(wander);
  map.personAnimates[n] = static_cast<std::uint8_t>(animates);
  copyField(map.personLabels[n], sizeof map.personLabels[n], label);
}

// Writes an event's text into the cell, or cells, that its object covers. The text is the "text"
// property, or the object's name when there is none, and the name's length is checked only in that
// case.
void MapBuilder::placeEvent(const TiledObject& object, int cellX, int cellY,
                            mapfile::MapData& map) {
  std::string where = objectText(object) + " (event) at cell " + cellText(cellX, cellY) + ": ";
  std::string text = object.name;
  if (!findProperty(object.properties, "text") && text.size() > mapfile::kEventTextBytes - 1) {
    error(object.line, where + "the name, used as the event text, has more than 50 characters");
    return;
  }
  if (!textProperty(object.properties, "text", mapfile::kEventTextBytes - 1, text, where)) return;
  // This text is what cells without an event hold by default, so an event bearing it could not be
  // told from none.
  if (equalsNoCase(text, "No Event")) {
    error(object.line, where + "the event text \"No Event\" means the cell has no event");
    return;
  }
  // A rectangle marks every cell it covers; a point or a small shape marks one.
  int lastX = cellX, lastY = cellY;
  // Refused here, before the divisions below are turned into int, so that a huge size cannot
  // overflow.
  if (object.width > 4096 * 16 || object.height > 4096 * 16) {
    error(object.line, where + "the event reaches past the edge of the map");
    return;
  }
  // A width of 40 pixels from cell 4 covers ceil(2.5) = 3 cells, 4 to 6. The small subtraction
  // keeps a width a hair over 32 from taking a third cell. The count starts at the cell of the
  // corner, wherever in that cell the corner lies. Tile objects, which have a gid, mark one cell
  // whatever their size.
  if (object.gid == 0 && object.width >= 16)
    lastX = cellX + static_cast<int>(std::ceil(object.width / 16.0 - 1e-9)) - 1;
  if (object.gid == 0 && object.height >= 16)
    lastY = cellY + static_cast<int>(std::ceil(object.height / 16.0 - 1e-9)) - 1;
  // lastX and lastY include the offset, so the map's edge must include it too.
  if (lastX >= offsetX_ + tiled_.width || lastY >= offsetY_ + tiled_.height) {
    error(object.line, where + "the event reaches past the edge of the map");
    return;
  }
  for (int x = cellX; x <= lastX; ++x) {
    for (int y = cellY; y <= lastY; ++y) {
      std::size_t index = static_cast<std::size_t>(x) * 256 + static_cast<std::size_t>(y);
      // The text in the cell cannot tell whether it is taken, since each cell begins with the
      // default event; hence the separate marks. Cells filled before a clash keep the new text.
      if (eventPlaced_[index]) {
        error(object.line, where + "cell " + cellText(x, y) + " already has an event");
        return;
      }
      eventPlaced_[index] = true;
      copyField(map.cellEvents[index], mapfile::kEventTextBytes, text);
    }
  }
}

// Works out the cell an object stands on and passes it on by class, in any letter case. An object
// of another class brings only a warning, so notes drawn on the map do not make the build fail.
void MapBuilder::placeObject(const TiledObject& object, mapfile::MapData& map) {
  // Its template would have given the class, the tile and the properties: without it the
  // object is refused, whatever class it shows.
  if (object.hasTemplate) {
    error(object.line,
          objectText(object) + ": its template could not be read, so the object is left out");
    return;
  }
  bool person = equalsNoCase(object.className, "person");
  bool event = equalsNoCase(object.className, "event");
  if (!person && !event) {
    report_.warning(
        tiled_.file, object.line,
        objectText(object) +
            ": ignored; only the classes person and event mean something to the game" +
            (object.className.empty() ? std::string(" (it has no class)")
                                      : " (its class is \"" + object.className + "\")"));
    return;
  }
  // A tile object stands on its bottom-left corner, every other object on its top-left.
  double top = object.gid != 0 ? object.y - object.height : object.y;
  int x = cellOf(object.x), y = cellOf(top);
  if (x < 0 || y < 0 || x >= tiled_.width || y >= tiled_.height) {
    char at[64];
    // Printed without decimals; snprintf cuts a very long number to the buffer.
    std::snprintf(at, sizeof at, "(%.0f,%.0f)", object.x, top);
    error(object.line, objectText(object) + ": at pixel " + at + ", outside the map");
    return;
  }
  if (person) {
    // From here on the cell is counted in the game's grid, no longer from the map's corner.
    placePerson(object, x + offsetX_, y + offsetY_, map);
  } else {
    placeEvent(object, x + offsetX_, y + offsetY_, map);
  }
}

// Runs the steps in the order they depend on each other. A map of the wrong kind or size, or with
// bad properties, ends here at once, since the layers and objects need a valid size and offset.
bool MapBuilder::build(mapfile::MapData& map, const std::string& scriptName) {
  // The report may hold errors from earlier work, so only those added from here on count against
  // this map.
  int errorsBefore = report_.errorCount();
  if (tiled_.orientation != "orthogonal") {
    error(0, "the map is " + tiled_.orientation + "; the game's maps are orthogonal");
    return false;
  }
  if (tiled_.tileWidth != 16 || tiled_.tileHeight != 16) {
    error(0, "the tiles are " + std::to_string(tiled_.tileWidth) + "x" +
                 std::to_string(tiled_.tileHeight) + " pixels; the game's are 16x16");
    return false;
  }
  if (tiled_.width <= 0 || tiled_.height <= 0 || tiled_.width > 256 || tiled_.height > 256) {
    error(0, "the map is " + std::to_string(tiled_.width) + "x" + std::to_string(tiled_.height) +
                 " cells; the game's maps are at most 256x256");
    return false;
  }
  if (!readMapProperties(map, scriptName)) return false;

  // Ties each layer name to the cells it fills, the number of tiles the game has for it and its
  // blocking table. The same name is looked for among the tilesets and the tile layers.
  LayerTarget targets[] = {
      {"background", map.backgroundLayer, TileBank::kBackgroundTiles, map.backgroundBlocks},
      {"animated", map.animatedLayer, TileBank::kSetTiles, map.animatedBlocks},
      {"object", map.objectLayer, TileBank::kSetTiles, map.objectBlocks},
      {"foreground", map.foregroundLayer, TileBank::kSetTiles, nullptr}};
  for (const LayerTarget& target : targets) {
    const TiledTileset* tileset = nullptr;
    for (const TiledTileset& t : tiled_.tilesets) {
      if (!equalsNoCase(t.name, target.name)) continue;
      // The first tileset of a name is used. The loop still runs on, so that each further one is
      // reported, but their blocking is not read.
      if (tileset) {
        report_.error(t.file, t.line, "a second tileset named \"" + t.name + "\"");
        continue;
      }
      tileset = &t;
      readBlocking(t, target);
    }
    // The first layer of the name is built and later ones are errors. A layer that is missing
    // altogether is allowed, and its cells stay as they were; for the background that is the fill
    // tile.
    const TiledTileLayer* found = nullptr;
    for (const TiledTileLayer& layer : tiled_.tileLayers) {
      if (!equalsNoCase(layer.name, target.name)) continue;
      if (found) {
        error(layer.line, "a second tile layer named \"" + layer.name + "\"");
        continue;
      }
      found = &layer;
      buildLayer(layer, target, tileset);
    }
  }
  // A layer of another name may be the author's own, so it is only warned about, with the nearest
  // real name offered when there is one.
  for (const TiledTileLayer& layer : tiled_.tileLayers) {
    bool known = false;
    for (const LayerTarget& target : targets) known |= equalsNoCase(layer.name, target.name);
    if (!known) {
      std::string_view meant =
          nearestName(layer.name, {"background", "animated", "object", "foreground"});
      report_.warning(tiled_.file, layer.line,
                      "tile layer \"" + layer.name + "\" ignored" +
                          (meant.empty() ? "" : " (did you mean " + std::string(meant) + "?)") +
                          "; the game's layers are background, animated, object and foreground");
    }
  }
  for (const TiledObject& object : tiled_.objects) placeObject(object, map);
  // Warnings do not count, so a map with ignored layers or objects is still built.
  return report_.errorCount() == errorsBefore;
}

/*
 * Turns a game map in memory into the text of a Tiled JSON map. toJson() reads all event texts
 * first, because the commonest becomes a map property and only cells that differ from it get
 * objects; then it adds four tilesets with their tile layers and two object groups, for persons
 * and for events. Layer and object ids come from two running counters, whose final values become
 * the document's next free ids. The game's cell arrays run column by column, index x * 256 + y,
 * while Tiled's layer data runs row by row. Whatever cannot be carried over becomes a warning, not
 * a failure.
 */
#include "map_exporter.h"

#include <map>
#include <nlohmann/json.hpp>
#include <vector>

#include "base/ascii_case.h"
#include "base/fixed_field.h"
#include "layer_data.h"

using nlohmann::json;

namespace {

// The numbers depend on each other: 16-pixel tiles in 20 columns make 960 / 16 * 20 = 1200 tiles,
// and each firstGid is the previous one plus its tile count, so 1 + 1200 = 1201, then 1501 and
// 1801. A changed picture height shifts every later gid.
struct LayerSource {
  const char* name;
  const char* image;
  int imageHeight;
  int tileCount;
  std::uint32_t firstGid;
};

// One tileset per layer, in the order of the gids.
constexpr LayerSource kLayers[] = {{"background", "tiles.png", 960, 1200, 1},
                                   {"animated", "atiles.png", 240, 300, 1201},
                                   {"object", "otiles.png", 240, 300, 1501},
                                   {"foreground", "ftiles.png", 240, 300, 1801}};

// The Tiled type follows from the JSON type of the value, and every number is labelled "int", so
// callers must pass whole numbers only.
json property(const std::string& name, const json& value) {
  std::string type = value.is_boolean() ? "bool" : value.is_number() ? "int" : "string";
  return json{{"name", name}, {"type", type}, {"value", value}};
}

std::string cellText(int x, int y) {
  return "(" + std::to_string(x) + "," + std::to_string(y) + ")";
}

}  // namespace

// Reads a fixed-size field as text and warns of whatever is lost. One field can raise several
// warnings, and in quiet mode each of them is counted.
std::string MapExporter::text(const char* field, std::size_t size, const std::string& what) {
  std::string_view value = fieldText(field, size);
  // Event texts are many: their problems are counted and told once.
  bool quiet = quietCount_ != nullptr;
  auto warn = [&](const std::string& message) {
    if (!quiet) {
      report_.warning(mapPath_, 0, message);
    } else if ((*quietCount_)++ == 0) {
      quietFirst_ = message;
    }
  };
  // A value as long as the field has no terminator. Its last character is dropped to leave room
  // for one, so a full field of 8 bytes yields 7 characters.
  if (value.size() == size) {
    warn(what + " fills its whole field with no end; the export keeps its first " +
         std::to_string(size - 1) + " characters");
    value = value.substr(0, size - 1);
  }
  // The scan starts behind the terminator: with "abc" in 8 bytes it checks bytes 4 to 7. After the
  // cut above it starts at `size` and checks nothing, so the two warnings never come together.
  for (std::size_t i = value.size() + 1; i < size; ++i) {
    if (field[i] != 0) {
      warn(what + " has bytes after the end of its text, which the export does not keep");
      break;
    }
  }
  std::string result;
  bool replaced = false;
  for (char c : value) {
    // The JSON library throws on strings that are not valid UTF-8 when the document is dumped, so
    // a single raw high byte would stop the whole export. The cast matters where char is signed,
    // as such bytes would compare as negative.
    if (static_cast<unsigned char>(c) >= 0x80) {
      result += '?';
      replaced = true;
    } else {
      result += c;
    }
  }
  if (replaced) warn(what + " holds bytes above 127; the export shows each as '?'");
  return result;
}

std::string MapExporter::toJson(const std::string& imageFolder) {
  json properties = mapProperties();
  // The commonest event text becomes the default; every other cell gets an event object.
  std::vector<std::string> events = eventTexts();
  // Cells without an event object take this text on building, so eventObjects() must be given the
  // same value as the property.
  const std::string defaultEvent = commonest(events);
  properties.push_back(property("defaultEvent", defaultEvent));

  json tilesets = json::array();
  json layers = json::array();
  // Ids start at 1: the tile layers get 1 to 4, persons 5 and events 6, which leaves 7 for
  // "nextlayerid".
  int layerId = 1;
  for (std::size_t l = 0; l < std::size(kLayers); ++l) {
    tilesets.push_back(tileset(l, imageFolder));
    layers.push_back(tileLayer(l, layerId++));
  }

  int objectId = 1;
  // Both calls advance the one counter by reference, so object ids stay unique across the two
  // groups; "nextobjectid" must be read after both.
  json persons = personObjects(objectId);
  // The local variable hides the method of the same name even in its own initializer, hence
  // `this->`.
  json eventObjects = this->eventObjects(events, defaultEvent, objectId);
  layers.push_back(json{{"id", layerId++},
                        {"name", "persons"},
                        {"type", "objectgroup"},
                        {"x", 0},
                        {"y", 0},
                        {"opacity", 1},
                        {"visible", true},
                        {"draworder", "topdown"},
                        {"objects", persons}});
  layers.push_back(json{{"id", layerId++},
                        {"name", "events"},
                        {"type", "objectgroup"},
                        {"x", 0},
                        {"y", 0},
                        {"opacity", 1},
                        {"visible", true},
                        {"draworder", "topdown"},
                        {"objects", eventObjects}});

  json document{{"type", "map"},
                {"version", "1.8"},
                {"orientation", "orthogonal"},
                {"renderorder", "right-down"},
                {"width", 256},
                {"height", 256},
                {"tilewidth", 16},
                {"tileheight", 16},
                {"infinite", false},
                {"compressionlevel", -1},
                {"nextlayerid", layerId},
                {"nextobjectid", objectId},
                {"properties", properties},
                {"tilesets", tilesets},
                {"layers", layers}};
  return document.dump(1) + "\n";
}

json MapExporter::mapProperties() {
  const mapfile::MapData& m = map_;
  json properties = json::array();
  // The script name is always written out, so a rebuild under another file name does not fall back
  // on that name.
  properties.push_back(
      property("script", text(m.mapScriptName, sizeof m.mapScriptName, "the script name")));
  properties.push_back(
      property("headerTextA", text(m.headerTextA, sizeof m.headerTextA, "header text A")));
  properties.push_back(
      property("headerTextB", text(m.headerTextB, sizeof m.headerTextB, "header text B")));
  properties.push_back(property("backdropWrapX", m.backdropWrapX));
  properties.push_back(property("backdropWrapY", m.backdropWrapY));
  properties.push_back(property("backdropStepX", m.backdropStepX));
  properties.push_back(property("backdropStepY", m.backdropStepY));
  properties.push_back(property("backdropEnabled", m.backdropEnabled));
  properties.push_back(property("backdropTile", m.backdropTile));
  return properties;
}

std::vector<std::string> MapExporter::eventTexts() {
  std::vector<std::string> events(mapfile::kCells);
  int eventProblems = 0;
  // Points at a local variable and switches text() to counting. It must be reset before returning,
  // or later texts would count through a dangling pointer and their warnings would be lost.
  quietCount_ = &eventProblems;
  for (std::size_t i = 0; i < mapfile::kCells; ++i) {
    // Undoes index x * 256 + y: cell 515 is x 2, y 3.
    int x = static_cast<int>(i / 256), y = static_cast<int>(i % 256);
    events[i] = text(map_.cellEvents[i], mapfile::kEventTextBytes,
                     "the event text of cell " + cellText(x, y));
  }
  quietCount_ = nullptr;
  // The first problem is told in full and the rest as a number: five problems give the first
  // message and "and 4 more".
  if (eventProblems > 0) {
    warn(quietFirst_ + (eventProblems > 1 ? " (and " + std::to_string(eventProblems - 1) +
                                                " more event text problems)"
                                          : std::string()));
  }
  return events;
}

// The more cells share the default, the fewer event objects the export needs.
std::string MapExporter::commonest(const std::vector<std::string>& events) {
  std::map<std::string, int> counts;
  for (const std::string& event : events) ++counts[event];
  std::string defaultEvent = "No Event";
  int best = 0;
  for (const auto& [value, count] : counts) {
    // The map runs in sorted order, so of equally common texts the first in that order wins,
    // except that "No Event" beats any tie: with "Door" and "No Event" at 50 cells each, "No
    // Event" replaces "Door".
    if (count > best || (count == best && value == "No Event")) {
      best = count;
      defaultEvent = value;
    }
  }
  return defaultEvent;
}

json MapExporter::tileset(std::size_t layer, const std::string& imageFolder) {
  const mapfile::MapData& m = map_;
  // Same order as kLayers, since both are indexed by `layer`; the null marks the foreground, which
  // has no blocking table.
  const std::uint8_t* blockTables[] = {m.backgroundBlocks, m.animatedBlocks, m.objectBlocks,
                                       nullptr};
  const LayerSource& source = kLayers[layer];
  json tiles = json::array();
  if (blockTables[layer]) {
    for (std::size_t t = 0; t < mapfile::kBlockTableBytes; ++t) {
      std::uint8_t b = blockTables[layer][t];
      // Only blocking tiles are listed, so a tile without the property stands for 0. A 1 becomes
      // true, a checkbox in Tiled, and other values stay numbers so that they are not flattened to
      // 1.
      if (b == 0) continue;
      json value = b == 1 ? json(true) : json(static_cast<int>(b));
      tiles.push_back(json{{"id", t}, {"properties", json::array({property("blocks", value)})}});
    }
  }
  return json{{"firstgid", source.firstGid},
              {"name", source.name},
              {"tilewidth", 16},
              {"tileheight", 16},
              {"tilecount", source.tileCount},
              {"columns", 20},
              {"margin", 0},
              {"spacing", 0},
              {"image", imageFolder + source.image},
              {"imagewidth", 320},
              {"imageheight", source.imageHeight},
              {"tiles", tiles}};
}

json MapExporter::tileLayer(std::size_t layer, int layerId) {
  const mapfile::MapData& m = map_;
  const std::int16_t* cells[] = {m.backgroundLayer, m.animatedLayer, m.objectLayer,
                                 m.foregroundLayer};
  const LayerSource& source = kLayers[layer];
  std::vector<std::uint32_t> gids(mapfile::kCells);
  int outside = 0;
  for (int y = 0; y < 256; ++y) {
    for (int x = 0; x < 256; ++x) {
      // Source and target are transposed: cell x 2, y 3 is read from index 515 and written to
      // index 3 * 256 + 2 = 770.
      int tile = cells[layer][x * 256 + y];
      std::uint32_t gid = 0;
      if (tile < 0 || tile >= source.tileCount) {
        // Each layer names its first ten bad cells and then gives the number of the rest, so 13
        // bad cells make ten warnings and "3 more such cells".
        if (++outside <= 10) {
          warn(std::string(source.name) + " layer cell " + cellText(x, y) + ": tile " +
               std::to_string(tile) + " is outside the tileset (0 to " +
               std::to_string(source.tileCount - 1) + "); exported as empty");
        }
      } else if (tile != 0) {
        // Tile 5 of the object layer becomes gid 1501 + 5 = 1506. Tile 0 stays gid 0, Tiled's
        // empty cell, so a layer's firstGid itself is never written.
        gid = source.firstGid + static_cast<std::uint32_t>(tile);
      }
      gids[static_cast<std::size_t>(y) * 256 + static_cast<std::size_t>(x)] = gid;
    }
  }
  if (outside > 10)
    warn(std::string(source.name) + " layer: " + std::to_string(outside - 10) + " more such cells");
  return json{{"id", layerId},
              {"name", source.name},
              {"type", "tilelayer"},
              {"x", 0},
              {"y", 0},
              {"width", 256},
              {"height", 256},
              {"opacity", 1},
              {"visible", true},
              {"encoding", "base64"},
              {"compression", "zlib"},
              {"data", LayerData::encodeBase64Zlib(gids)}};
}

json MapExporter::personObjects(int& objectId) {
  const mapfile::MapData& m = map_;
  json persons = json::array();
  bool placed[mapfile::kPersons] = {};
  // Starts at 1 because 0 in the occupancy layer means a free cell and so cannot mark a person.
  for (std::size_t n = 1; n < mapfile::kPersons; ++n) {
    int x = m.personX[n], y = m.personY[n];
    // A person counts as placed only if the cell it names also carries its number. The range tests
    // come first, as they guard the index into the occupancy layer.
    bool onMap = x >= 0 && x < 256 && y >= 0 && y < 256 && m.occupancyLayer[x * 256 + y] == n;
    bool hasData = m.personX[n] || m.personY[n] || m.personLook[n] || m.personFacing[n] ||
                   m.personWanderChance[n] || m.personAnimates[n] || m.personLabels[n][0];
    if (!onMap) {
      // An unused slot, with every value zero, is skipped without a word; a warning comes only
      // when something would be lost.
      if (hasData)
        warn("person " + std::to_string(n) + " is not on the map at its cell " + cellText(x, y) +
             "; left out");
      continue;
    }
    placed[n] = true;
    std::string label = text(m.personLabels[n], sizeof m.personLabels[n],
                             "the label of person " + std::to_string(n));
    json props = json::array(
        {property("number", static_cast<int>(n)), property("look", m.personLook[n]),
         property("facing", m.personFacing[n]), property("wanderChance", m.personWanderChance[n]),
         property("animates", m.personAnimates[n]), property("label", label)});
    // Positions are in pixels, the cell's top left corner: cell 3 lies at 48, which the builder's
    // division by 16 turns back into 3.
    persons.push_back(json{{"id", objectId++},
                           {"name", label},
                           {"type", "person"},
                           {"x", x * 16},
                           {"y", y * 16},
                           {"width", 16},
                           {"height", 16},
                           {"rotation", 0},
                           {"visible", true},
                           {"properties", props}});
  }
  if (m.personX[0] || m.personY[0] || m.personLook[0] || m.personFacing[0] ||
      m.personLabels[0][0]) {
    warn("person 0 has values, but the game never places person 0; left out");
  }
  // The reverse check, from cells to persons. It needs `placed` complete, so it runs after the
  // loop above; a number whose person was left out there is reported here as well, with the cell
  // that holds it.
  for (std::size_t i = 0; i < mapfile::kCells; ++i) {
    std::uint8_t v = m.occupancyLayer[i];
    if (v == 0 || (v < mapfile::kPersons && placed[v])) continue;
    warn("cell " + cellText(static_cast<int>(i / 256), static_cast<int>(i % 256)) +
         ": the occupant " + std::to_string(v) + (v == 254 ? " (the party's mark)" : "") +
         " is no person of the map; left out");
  }
  return persons;
}

json MapExporter::eventObjects(const std::vector<std::string>& events,
                               const std::string& defaultEvent, int& objectId) {
  json objects = json::array();
  for (std::size_t i = 0; i < mapfile::kCells; ++i) {
    if (events[i] == defaultEvent) continue;
    int x = static_cast<int>(i / 256), y = static_cast<int>(i % 256);
    // Compares without regard to case, so "NO EVENT" is caught as well. This is reached only when
    // such a text differs from the default, for instance when another text is the commonest.
    if (equalsNoCase(events[i], "No Event")) {
      warn("cell " + cellText(x, y) + ": the event text \"" + events[i] +
           "\" means no event and cannot be an event object; exported with the default text");
      continue;
    }
    // One object per cell, even where neighbours share a text; at 16 by 16 pixels its rectangle
    // covers exactly that cell. The text is both the name, which Tiled shows, and the "text"
    // property, which the builder prefers.
    objects.push_back(json{{"id", objectId++},
                           {"name", events[i]},
                           {"type", "event"},
                           {"x", x * 16},
                           {"y", y * 16},
                           {"width", 16},
                           {"height", 16},
                           {"rotation", 0},
                           {"visible", true},
                           {"properties", json::array({property("text", events[i])})}});
  }
  return objects;
}
